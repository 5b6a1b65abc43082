#pragma once
// Shared set-up for tests that open real windows: a toolkit started once, private
// data folders, a private program folder, and ways to wait for the main loop.
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <glib.h>
#include <webkit/webkit.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zlv_test {

// Starts the toolkit and points the program's folder and the user's data folders at
// fresh temporary folders. Call once from main() before RUN_ALL_TESTS().
void InitGuiTests(int& argc, char**& argv);

// Runs the main loop until the condition holds or the time is up; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 10.0);
// Runs the main loop until the widget's window has drawn a whole frame begun after the
// call: what was changed before it is laid out and on screen. False when none came in time.
bool WaitForFrame(Gtk::Widget& widget, double seconds = 2.0);
// Runs the main loop for the given time: a settle, for what must not happen.
void Pump(double seconds);

// A new empty folder under the test run's temporary folder.
std::string MakeTempFolder(const std::string& name);
// A new empty download folder, named in the user's XDG settings as a desktop does;
// before anything asks where downloads go.
std::string MakeDownloadFolder();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// The names of the entries of a folder; empty when it cannot be read.
std::set<std::string> FileNames(const std::string& folder);
// How often a text holds another (overlapping ones counted).
size_t Occurrences(const std::string& text, const std::string& part);

// file:// address of a page in tests/fixtures/pages.
std::string FixtureURI(const std::string& page);
std::string FixturePath(const std::string& relative);

// Runs a program and waits for it; returns its exit status.
int RunProgram(const std::vector<std::string>& argv, std::string* out = nullptr);
// Waits for a child started without reaping; its exit status (128 + signal when it was
// killed), or -1 when it did not end in time.
int WaitForExit(GPid pid, double seconds);
// The first widget below and including `root` (shown or not, depth first) that passes
// the test.
Gtk::Widget* FindInTree(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& test);
// Presses the first button below the widget (a notice's close button), as a click does;
// false when it has none.
bool PressFirstButton(Gtk::Widget& root);
// Whether the window's keyboard focus is in the widget or inside it (an entry's text).
bool FocusWithin(Gtk::Window& window, Gtk::Widget& widget);
// The shown window of the program with that name, if any.
Gtk::Window* ShownWindowNamed(const std::string& name);
// The X window id of a shown toplevel.
unsigned long XWindowOf(const Gtk::Window& window);
// The X window id of a surface (a popover's, a menu's).
unsigned long XWindowOf(GdkSurface* surface);
// Runs a script in the view's page and waits for its result as text ("" when it gave
// none or failed); in the page's own world, or in the named one.
std::string RunScript(WebKitWebView* view, const std::string& script, const char* world = nullptr);
// The pixels of an area of an X window on the test's display, as the server shows them,
// 0xRRGGBB row by row; empty when they cannot be read.
std::vector<uint32_t> WindowPixels(unsigned long window, int x, int y, int width, int height);
// Runs xdotool with the arguments.
bool Xdo(const std::vector<std::string>& args);
// Moves the real pointer to a point of a widget (in its own pixels), through the X
// server, once the widget is laid out where it now belongs.
bool PointerTo(Gtk::Window& window, Gtk::Widget& widget, double x, double y);
// Clicks a point of a widget (in its own pixels) with the real pointer, through the X
// server, as a user would: pages see a user's click.
bool ClickAt(Gtk::Window& window, Gtk::Widget& widget, double x, double y);
// The light or the dark Adwaita theme for as long as it lives, and the light one again
// afterwards.
struct Theme {
  explicit Theme(bool dark);
  ~Theme();
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;
};

// Presses keys through the X server ("ctrl+l", "F5"), any modifier held let go first.
bool Key(const std::string& keys);

}  // namespace zlv_test

// Every window test file ends with this: the toolkit cannot run under gtest's own main.
#define ZLV_GUI_TEST_MAIN()                      \
  int main(int argc, char** argv) {              \
    zlv_test::InitGuiTests(argc, argv);          \
    ::testing::InitGoogleTest(&argc, argv);      \
    return RUN_ALL_TESTS();                      \
  }
