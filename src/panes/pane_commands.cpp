// The commands of each pane's menu that go to fixed places.
#include "panes/pane_view.h"
#include "panes/quick_links.h"

namespace zlv {

void PaneView::OpenSite() { browser_.Navigate(kSiteAddress); }
void PaneView::OpenForums() { browser_.Navigate(kForumsAddress); }

}  // namespace zlv
