// The pane's commands, each an action of the pane's own group: the strip buttons, the
// pane's menu and the keys of the focused pane all run these.
#include <functional>

#include "downloads/save_page.h"
#include "reading/print_preview.h"
#include "options/internet_options.h"
#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "panes/quick_links.h"

namespace zlv {

void PaneView::BuildActions() {
  struct Command {
    const char* name;
    void (PaneView::*run)();
  };
  static const Command kCommands[] = {
      {"back", &PaneView::Back},
      {"forward", &PaneView::Forward},
      {"stop", &PaneView::Stop},
      {"refresh", &PaneView::Refresh},
      {"home", &PaneView::Home},
      {"navigate", &PaneView::OpenNavigateBox},
      {"edit-address", &PaneView::EditAddress},
      {"go", &PaneView::Go},
      {"close-navigate", &PaneView::CloseNavigateBox},
      {"site", &PaneView::OpenSite},
      {"forums", &PaneView::OpenForums},
      {"find", &PaneView::Find},
      {"zoom-in", &PaneView::ZoomIn},
      {"zoom-out", &PaneView::ZoomOut},
      {"zoom-reset", &PaneView::ZoomReset},
      {"reader-view", &PaneView::ReaderView},
  };
  // Each acts on what the user sees: a pane that is not shown comes back first.
  auto add = [this](const char* name, std::function<void()> run) {
    actions_->add_action(name, [this, run = std::move(run)] {
      host_.BringIntoSight(id_);
      run();
    });
  };
  for (const Command& c : kCommands) add(c.name, [this, run = c.run] { (this->*run)(); });
  add("print", [this] { browser_.Print(); });
  add("print-preview", [this] { ShowPrintPreview(browser_.view()); });
  add("save", [this] { SavePageAs(browser_.view()); });
  add("inspect", [this] { browser_.ShowInspector(); });
  actions_->add_action_bool("following", [this] { SetFollowing(!browser_.Following()); }, false);
  actions_->add_action_bool("allow-ads", [this] { AllowAdsHere(); }, false);
  // The mark follows the site each page is on.
  browser_.signal_navigate_complete2().connect([this] { ShowAdsAllowed(); });
}

void PaneView::AllowAdsHere() {
  const std::string site = SiteOf(browser_.LocationURL());
  if (site.empty()) return;
  EngineOptions next = InternetOptions::Get().Values();
  const bool allowed = AdsAllowed(next, browser_.LocationURL());
  if (allowed) {
    // The site itself, and any domain above it that allows it.
    std::erase_if(next.adsAllowedOn, [&](const std::string& a) {
      return site == a || (site.size() > a.size() && site.compare(site.size() - a.size(), a.size(), a) == 0 &&
                           site[site.size() - a.size() - 1] == '.');
    });
  } else {
    next.adsAllowedOn.push_back(site);
  }
  InternetOptions::Get().Change(next);
  ShowAdsAllowed();
  browser_.Refresh();  // the page as the new choice has it
}

void PaneView::ShowAdsAllowed() {
  Action("allow-ads")->set_state(
      Glib::Variant<bool>::create(AdsAllowed(InternetOptions::Get().Values(), browser_.LocationURL())));
}

void PaneView::SetFollowing(bool on) {
  // The browser changes first because ShowTitle reads the flag back from it.
  browser_.SetFollowing(on);
  Action("following")->set_state(Glib::Variant<bool>::create(on));
  ShowTitle();  // the title panel's mark
}

Glib::RefPtr<Gio::SimpleAction> PaneView::Action(const std::string& name) const {
  // A name not in the group, or any name before BuildActions has run, gives an empty pointer.
  return std::dynamic_pointer_cast<Gio::SimpleAction>(actions_->lookup_action(name));
}

void PaneView::OpenSite() { browser_.Navigate(kSiteAddress); }
void PaneView::OpenForums() { browser_.Navigate(kForumsAddress); }

}  // namespace zlv
