#pragma once
// Modal message and input boxes that hand the answer back to their caller.
#include <gtkmm/window.h>

#include <optional>
#include <string>

namespace zlv {

// An information message with a single OK button; returns when it is closed.
void MsgBoxInformation(Gtk::Window* owner, const std::string& text, const std::string& caption);

// A prompt with a text offered; the accepted text (possibly empty), or nullopt when the
// user cancelled. The window is named "InputBox" and its entry "InputBoxText".
std::optional<std::string> InputBox(Gtk::Window* owner, const std::string& prompt,
                                    const std::string& title, const std::string& offered);

// Runs a window modally over its owner until it hides; the caller's answer is whatever
// the window's handlers stored before hiding it.
void RunModal(Gtk::Window& window, Gtk::Window* owner);

}  // namespace zlv
