#pragma once
// A question asked for a page (may it download, use the camera, print...): a small
// window over the page's window that leaves the rest of the program running.
#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>

namespace zlv {

// `answer` runs exactly once: true for the first button, false for the second, for
// Escape, for a close and when the window goes with the program. The window is named
// "PagePrompt", its buttons "PagePromptYes" and "PagePromptNo".
void AskForPage(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                const std::string& no, std::function<void(bool)> answer);

// The same question about something the user asked for (a key of the program's): Yes
// has the keyboard and is the answer Enter gives.
void AskYesFirst(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                 const std::string& no, std::function<void(bool)> answer);

// What a page's own question adds: the check box "Don't allow more from this page"
// ("PagePromptNoMore"), whose state the answer gets, and a note under the question
// ("PagePromptNote") that can change while it waits. It sits on the page's window
// without taking the keyboard from what the user is typing.
struct PagePromptNote {
  // Sets the note's text; does nothing once the question is answered.
  std::function<void(const std::string&)> set;
  // Takes the question away, answered no, as when its page is gone; does nothing once
  // it is answered.
  std::function<void()> close;
};
PagePromptNote AskForPageQuietly(Gtk::Widget* near, const std::string& title, const std::string& question,
                                 const std::string& yes, const std::string& no,
                                 std::function<void(bool yes, bool noMore)> answer);

}  // namespace zlv

namespace zlv {

// A site or proxy asks the user to sign in: the question with a user name (given
// first as `user`) and a password field ("SignInUser", "SignInPassword"); Enter in
// either signs in. `answer` runs once: with what was typed for "Sign In", with nothing
// for Cancel, Escape, a close and PagePromptNote::close. `takeKeyboard`: the user
// asked for the page, so the window takes the keyboard; otherwise it waits without it.
struct SignIn {
  std::string user, password;
};
PagePromptNote AskToSignIn(Gtk::Widget* near, const std::string& question, const std::string& user,
                           bool takeKeyboard, std::function<void(std::optional<SignIn>)> answer);

}  // namespace zlv
