#pragma once
// A question asked for a page (may it download, use the camera, print...): a small
// window over the page's window that leaves the rest of the program running.
#include <gtkmm/widget.h>

#include <functional>
#include <string>

namespace zlv {

// `answer` runs exactly once: true for the first button, false for the second, for
// Escape, for a close and when the window goes with the program. The window is named
// "PagePrompt", its buttons "PagePromptYes" and "PagePromptNo".
void AskForPage(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                const std::string& no, std::function<void(bool)> answer);

}  // namespace zlv
