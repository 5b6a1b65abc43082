#pragma once
// The two panes as window tests name them and send them to pages.
#include <string>

#include "engine/web_browser.h"
#include "mainwindow/frm_main.h"
#include "panes/pane.h"

namespace zlv_test {

// "top" or "bottom", for traces and file names.
const char* Name(zlv::Pane p);
zlv::Pane Other(zlv::Pane p);
// Whether the browser has no load going on.
bool Idle(zlv::WebBrowser& wb);
// Sends the browser to the address and waits until it is there and done loading.
bool Open(zlv::WebBrowser& wb, const std::string& uri);
// Loads a page of tests/fixtures/pages and waits until it is shown, title and all.
bool Load(zlv::WebBrowser& wb, const std::string& page, const std::string& title);
bool Load(zlv::frmMain& f, zlv::Pane p, const std::string& page, const std::string& title);

}  // namespace zlv_test
