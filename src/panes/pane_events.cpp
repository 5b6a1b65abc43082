// What the pane's browser reports, answered by the pane itself: the title in its status
// bar panel, the zoom of the new page, back and forward as they become possible, the
// progress of a load, and the new windows a page asks for.
#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "platform/accessible.h"
#include "platform/caption_text.h"
#include "reading/zoom_levels.h"

namespace zlv {
namespace {

const std::string kTitleGap(27, ' ');

}  // namespace

void PaneView::ConnectBrowser() {
  browser_.signal_navigate_complete2().connect([this] { PageComplete(); });
  // Set once, on the action: its button and menu item follow it.
  browser_.signal_command_state_change().connect(
      [forward = Action("forward"), back = Action("back")](int command, bool enable) {
        if (command == WebBrowser::kCommandForward)
          forward->set_enabled(enable);
        else if (command == WebBrowser::kCommandBack)
          back->set_enabled(enable);
      });
  browser_.signal_progress_change().connect([this](int progress, int max) { ShowProgress(progress, max); });
  // Both panes ask the one answer: a user who turns pop-ups off expects none from either.
  browser_.signal_new_window2().connect([this](bool& cancel) {
    if (!host_.PopUpsAllowed()) cancel = true;
  });
}

void PaneView::ShowTitle() {
  // The gap and the marker are what a click goes by; the eye gets the title alone, cut
  // short only where the title itself does not fit.
  const std::string title = browser_.LocationName();
  // A pane whose links open in the other says so ahead of its title, where a title cut
  // short still shows it.
  const bool following = browser_.Following();
  const std::string shown = following ? "\u21AA " + title : title;
  StatusBar::Panel& panel = host_.TitlePanel(id_);
  // What the eye gets holds the title set apart, so that no direction mark in it can turn
  // the panel's own words around; the text a click goes by is the plain one, and so is
  // what a screen reader speaks, which has no order on a line to keep.
  const std::string isolated = title.empty() ? title : Isolated(title);
  panel.SetText(shown + kTitleGap + marker_, following ? "\u21AA " + isolated : isolated);
  // Read without the gap and the marker too.
  panel.SetAccessibleName(name_ + (following ? " (links open in the other pane): " : ": ") + title);
  // The page itself says which pane it is in and what it shows.
  const std::string page = id_ == Pane::Top ? "Top page" : "Bottom page";
  SetAccessibleName(browser_.widget(), title.empty() ? page : page + ": " + title);
}

void PaneView::PageComplete() {
  ShowTitle();
  // Each page opens at the level its site was last given.
  browser_.SetZoom(host_.SiteZooms().LevelFor(browser_.LocationURL()));
}

void PaneView::ShowProgress(int progress, int progressMax) {
  // Each store stands alone: one the bar refuses does not keep the next from running.
  progress_.SetMin(0.0f);
  progress_.SetMax(static_cast<float>(progressMax));
  progress_.SetValue(static_cast<float>(progress));
}

}  // namespace zlv
