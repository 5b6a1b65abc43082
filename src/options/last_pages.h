#pragma once
// Each pane's page and back/forward history (the engine's session state), kept at a
// close beside the engine's options and opened again at the next start when the options
// ask for it. A copy that runs beside another neither opens nor keeps them: the first
// copy's pages are its own.
#include <functional>
#include <string>

namespace zlv {

class WebBrowser;

// Opens the pane's kept page, with its history, or else the home page. `pane` names
// what was kept ("top", "bottom"). `open`, when given, opens a page of its own in place
// of either; the kept history stays behind it, for Back.
void StartBrowser(WebBrowser& browser, const std::string& pane, const std::function<void()>& open = nullptr);
// At a close: keeps the pane's page and history when the options ask for them, and
// forgets what an earlier close kept when they do not.
void KeepBrowserSession(WebBrowser& browser, const std::string& pane);
// Forgets every pane's kept pages.
void ForgetBrowserSessions();

}  // namespace zlv
