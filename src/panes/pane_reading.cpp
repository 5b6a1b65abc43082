// What a pane offers its reader beyond going places: links opened in the other pane,
// find in page, zoom remembered per site, and where the link under the pointer leads.
// The find bar and the link label are built when first needed.
#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "panes/security_mark.h"
#include "platform/theme.h"
#include "reading/reader_view.h"
#include "reading/zoom_levels.h"

namespace zlv {

void PaneView::ConnectReading() {
  const Pane other = id_ == Pane::Top ? Pane::Bottom : Pane::Top;
  browser_.SetLinkCommands({{"Open Link in Other Pane", [this, other](const std::string& uri) {
                               host_.OpenLinkIn(other, uri);
                             }}});
  browser_.SetNewWindowLinkCommands(
      {{"Open Link in Top Pane", [this](const std::string& uri) { host_.OpenLinkIn(Pane::Top, uri); }},
       {"Open Link in Bottom Pane", [this](const std::string& uri) { host_.OpenLinkIn(Pane::Bottom, uri); }}});
  browser_.signal_link_hover().connect([this](const std::string& uri) { ShowLink(uri); });
  browser_.signal_zoom_scroll().connect([this](int step) { step > 0 ? ZoomIn() : ZoomOut(); });
  browser_.signal_page_taken().connect([this](const std::string& gaveAway) { PageTaken(gaveAway); });
}

// The find bar and the navigate box are the pane's: they now serve the page it took.
void PaneView::PageTaken(const std::string& gaveAway) {
  if (findBar) findBar->Follow(browser_.view());
  if (!navigateBox_.get_visible()) return;
  // An address the user has not changed was the page's that left.
  if (std::string(address_.get_text()) == gaveAway) address_.set_text(browser_.LocationURL());
  ShowSecurityMark(address_, browser_);
}

void PaneView::Find() {
  if (!findBar) {
    findBar = std::make_unique<FindBar>(browser_.view());
    // Away from the separator, where the navigate box opens.
    findBar->add_css_class(id_ == Pane::Top ? "zlv-at-top" : "zlv-at-bottom");
    WatchFocus(findBar->Entry());
    PutOverPage(*findBar, id_ == Pane::Top ? OverPlace::TopRight : OverPlace::BottomRight);
  }
  findBar->Open();
}

void PaneView::ReaderView() {
  ToggleReaderView(browser_.view(), DarkTheme(browser_.widget()), [this, alive = std::weak_ptr<int>(alive_)](bool shown) {
    if (!shown && alive.lock()) host_.Tell("This page has no article for Reader View.");
  });
}

void PaneView::ZoomIn() { SetZoom(zlv::ZoomIn(browser_.Zoom())); }
void PaneView::ZoomOut() { SetZoom(zlv::ZoomOut(browser_.Zoom())); }
void PaneView::ZoomReset() { SetZoom(kZoomDefault); }

void PaneView::SetZoom(double level) {
  browser_.SetZoom(level);
  host_.SiteZooms().Remember(browser_.LocationURL(), level);
}

void PaneView::ShowLink(const std::string& uri) {
  if (!linkHover) {
    if (uri.empty()) return;
    linkHover = std::make_unique<LinkLabel>();
    PutOverPage(*linkHover, OverPlace::BottomLeft);
  }
  linkHover->Show(uri);
}

}  // namespace zlv
