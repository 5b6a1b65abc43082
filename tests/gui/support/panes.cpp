/*
 * Sends a browser to a page and runs the main loop until it has arrived; Open and Load return
 * false when WaitUntil runs out of time.
 */
#include "support/panes.h"

#include "support/gui_test.h"

namespace zlv_test {

const char* Name(zlv::Pane p) { return p == zlv::Pane::Top ? "top" : "bottom"; }

zlv::Pane Other(zlv::Pane p) { return p == zlv::Pane::Top ? zlv::Pane::Bottom : zlv::Pane::Top; }

bool Idle(zlv::WebBrowser& wb) { return !webkit_web_view_is_loading(wb.view()); }

bool Open(zlv::WebBrowser& wb, const std::string& uri) {
  wb.Navigate(uri);
  // The address has to come back exactly as given, so a redirect to another one ends in a timeout.
  return WaitUntil([&] { return wb.LocationURL() == uri && Idle(wb); });
}

bool Load(zlv::WebBrowser& wb, const std::string& page, const std::string& title) {
  const std::string uri = FixtureURI(page);
  wb.Navigate(uri);
  return WaitUntil([&] { return wb.LocationURL() == uri && wb.LocationName() == title && Idle(wb); });
}

bool Load(zlv::frmMain& f, zlv::Pane p, const std::string& page, const std::string& title) {
  return Load(*f.Controls(p).WB, page, title);
}

}  // namespace zlv_test
