/*
 * Passes the control's commands on to the page it currently owns, and keeps for itself what must
 * outlast that page: link commands, the following flag and input controllers. Setters store such a
 * value and then apply it to the page; TradePages swaps the pages and applies each control's
 * stored values to the one it received. Link commands are wrapped so that they do nothing once the
 * browser is gone.
 */
#include "engine/web_browser.h"

#include <utility>

#include "engine/page_print.h"

namespace zlv {

WebBrowser::WebBrowser(WebKitWebView* related) : page_(std::make_unique<WebPage>(*this, related)) {}

WebBrowser::~WebBrowser() {
  *alive_ = false;
  // As the first member declared, page_ would otherwise be destroyed last, after the signals and
  // lists below it.
  page_.reset();
}

void WebBrowser::GoHome() { page_->GoHome(); }
void WebBrowser::GoBack() { page_->GoBack(); }
void WebBrowser::GoForward() { page_->GoForward(); }
void WebBrowser::Refresh() { page_->Refresh(); }
void WebBrowser::Stop() { page_->Stop(); }
void WebBrowser::Navigate(const std::string& text) { page_->Navigate(text); }
std::string WebBrowser::LocationURL() const { return page_->LocationURL(); }
std::string WebBrowser::LocationName() const { return page_->LocationName(); }
void WebBrowser::ReadSource(std::function<void(std::optional<std::string>)> done) {
  page_->ReadSource(std::move(done));
}
void WebBrowser::SetFocus() { widget().grab_focus(); }

void WebBrowser::Print() { PrintPage(view()); }

void WebBrowser::ShowInspector() {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view());
  if (!inspector) {
    g_warning("web_browser: the engine offers no inspector for this page");
    return;
  }
  webkit_web_inspector_show(inspector);
}

// The inspector has a view of its own while it is open.
bool WebBrowser::InspectorShown() const {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view());
  return inspector && webkit_web_inspector_get_web_view(inspector);
}
bool WebBrowser::IsNotSecure() const { return page_->IsNotSecure(); }
double WebBrowser::Zoom() const { return page_->Zoom(); }
void WebBrowser::SetZoom(double level) { page_->SetZoom(level); }

// The wrapper holds the flag weakly, so a copy kept elsewhere does not prolong it. Both checks
// count: during the destructor the flag still exists but is already false.
std::vector<LinkCommand> WebBrowser::Guarded(std::vector<LinkCommand> commands) const {
  for (LinkCommand& c : commands) {
    c.run = [alive = std::weak_ptr<bool>(alive_), run = std::move(c.run)](const std::string& uri) {
      const auto living = alive.lock();
      if (living && *living && run) run(uri);
    };
  }
  return commands;
}

// The page takes commands and flag together, so changing either one sends both.
void WebBrowser::SetFollowing(bool on) {
  following_ = on;
  page_->SetLinkCommands(link_commands_, following_);
}

void WebBrowser::SetLinkCommands(std::vector<LinkCommand> commands) {
  link_commands_ = Guarded(std::move(commands));
  page_->SetLinkCommands(link_commands_, following_);
}

void WebBrowser::SetNewWindowLinkCommands(std::vector<LinkCommand> commands) {
  new_window_commands_ = Guarded(std::move(commands));
  page_->SetNewWindowLinkCommands(new_window_commands_);
}

void WebBrowser::AddPageController(const Glib::RefPtr<Gtk::EventController>& controller) {
  page_controllers_.push_back(controller);
  widget().add_controller(controller);
}

void WebBrowser::TradePages(WebBrowser& other) {
  if (&other == this) return;
  for (WebBrowser* b : {this, &other}) {
    // Must come before the swap: afterwards widget() is the other page's, which never had these
    // controllers.
    for (const auto& c : b->page_controllers_) b->widget().remove_controller(c);
    // What a pane's find bar marked on its page is the bar's, and the bar stays.
    webkit_find_controller_search_finish(webkit_web_view_get_find_controller(b->view()));
  }
  std::swap(page_, other.page_);
  // Read after the swap, hence crosswise: if this control showed A and the other B,
  // other.LocationURL() is now A, and the array {A, B} matches the loop's order.
  const std::string gaveAway[] = {other.LocationURL(), LocationURL()};
  int i = 0;
  for (WebBrowser* b : {this, &other}) {
    b->page_->SetOwner(*b);
    for (const auto& c : b->page_controllers_) b->widget().add_controller(c);
    // The page's link commands were its old pane's: "the other pane" would now be the
    // pane it is in.
    b->page_->SetLinkCommands(b->link_commands_, b->following_);
    b->page_->SetNewWindowLinkCommands(b->new_window_commands_);
    b->page_taken_.emit(gaveAway[i++]);
  }
  // A loop of its own, so neither page reports before both controls are fully set up.
  for (WebBrowser* b : {this, &other}) b->page_->ReportState();
}

}  // namespace zlv
