// The pane's commands, each an action of the pane's own group: the strip buttons, the
// pane's menu and the keys of the focused pane all run these.
#include <functional>

#include "downloads/save_page.h"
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
  add("save", [this] { SavePageAs(browser_.view()); });
  add("inspect", [this] { browser_.ShowInspector(); });
  actions_->add_action_bool("following", [this] { SetFollowing(!browser_.Following()); }, false);
}

void PaneView::SetFollowing(bool on) {
  browser_.SetFollowing(on);
  Action("following")->set_state(Glib::Variant<bool>::create(on));
  ShowTitle();  // the title panel's mark
}

Glib::RefPtr<Gio::SimpleAction> PaneView::Action(const std::string& name) const {
  return std::dynamic_pointer_cast<Gio::SimpleAction>(actions_->lookup_action(name));
}

void PaneView::OpenSite() { browser_.Navigate(kSiteAddress); }
void PaneView::OpenForums() { browser_.Navigate(kForumsAddress); }

}  // namespace zlv
