/*
 * Runs real GTK windows inside the tests and works them from outside. InitGuiTests must come
 * first: it makes the temporary root that MakeTempFolder builds on and installs the program's web
 * view set-up. No application loop runs, so the tests advance GTK and WebKit through WaitUntil or
 * a helper built on it, such as WaitForFrame, Pump or RunScript. Input goes through xdotool and
 * the X server instead, and widgets see it when the main loop next turns.
 */
#include "support/gui_test.h"

#include <glib.h>
#include <gdk/x11/gdkx.h>
#include <gtkmm/application.h>
#include <gtkmm/button.h>
#include <gtkmm/settings.h>

#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/program_folder.h"
#include "views/web_views.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xutil.h>

namespace zlv_test {
namespace {

std::string g_root;
Glib::RefPtr<Gtk::Application> g_app;

}  // namespace

void InitGuiTests(int& argc, char**& argv) {
  (void)argc;
  (void)argv;
  gchar* root = g_dir_make_tmp("zlv-gui-XXXXXX", nullptr);
  g_root = root;
  g_free(root);
  // Keep the user's own browsing data and settings out of every test.
  for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::string dir = g_root + "/" + var;
    g_mkdir_with_parents(dir.c_str(), 0700);
    // Has to happen before GTK starts, since GLib looks up the user's folders once and keeps the
    // answer.
    g_setenv(var, dir.c_str(), TRUE);
  }
  // Creating the application starts gtkmm; it is registered but never run, and the
  // tests drive the main loop themselves.
  g_app = Gtk::Application::create("org.example.ZelvaneTests", Gio::Application::Flags::NON_UNIQUE);
  // NON_UNIQUE lets several test programs run side by side under the same id, none handing its
  // start over to another.
  g_app->register_application();
  gtk_init();
  zlv::OverrideProgramFolder(MakeTempFolder("program"));
  zlv::InstallWebViews();
}

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    // Asks once more after the deadline, so a condition met by the last turn of the loop still
    // counts.
    if (std::chrono::steady_clock::now() > end) return condition();
    // Does not block when no event is pending; otherwise a quiet program would never get back to
    // the deadline. The short sleep after it keeps the wait from using a whole processor.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

bool WaitForFrame(Gtk::Widget& widget, double seconds) {
  // A tick callback keeps the frame clock running. The second tick comes after a whole
  // frame (layout and paint) begun after this call; the third after one more, for what
  // that frame's layout set going.
  struct Ticks {
    int seen = 0;
  };
  // The count has two owners: this function and a heap copy held by the callback, which the
  // destroy notify deletes when the callback is removed.
  auto ticks = std::make_shared<Ticks>();
  const guint id = gtk_widget_add_tick_callback(
      widget.gobj(),
      [](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
        ++static_cast<std::shared_ptr<Ticks>*>(data)->get()->seen;
        return G_SOURCE_CONTINUE;
      },
      new std::shared_ptr<Ticks>(ticks), [](gpointer data) { delete static_cast<std::shared_ptr<Ticks>*>(data); });
  const bool drawn = WaitUntil([&] { return ticks->seen >= 3; }, seconds);
  gtk_widget_remove_tick_callback(widget.gobj(), id);
  return drawn;
}

void Pump(double seconds) {
  // The condition never holds, so the full time passes; the false result means nothing here.
  WaitUntil([] { return false; }, seconds);
}

std::string MakeTempFolder(const std::string& name) {
  static int counter = 0;
  // One counter serves all names, so "a" and then "b" might give "a-4" and "b-5", and asking for
  // the same name twice gives two folders.
  const std::string dir = g_root + "/" + name + "-" + std::to_string(++counter);
  g_mkdir_with_parents(dir.c_str(), 0700);
  return dir;
}

std::string MakeDownloadFolder() {
  const std::string folder = MakeTempFolder("Downloads");
  // GLib loads this file when a special folder is first asked for and keeps what it read, so a
  // later rewrite would go unnoticed.
  WriteFile(std::string(g_getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + folder + "\"\n");
  return folder;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that cannot be opened gives the same empty text as an empty file; FileExists tells them
  // apart.
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool FileExists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  // GLib leaves out "." and "..". Each name is copied into the set because its text belongs to the
  // open folder.
  if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const char* n = g_dir_read_name(dir)) names.insert(n);
    g_dir_close(dir);
  }
  return names;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Moves on by one character, not by the length of the part: "aa" is found twice in "aaa". An
  // empty part matches at every position and at the end, so "ab" gives 3.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

int WaitForExit(GPid pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  // Sleeps without turning the main loop, so a child that needs an answer from this process would
  // wait until the time is up.
  while (std::chrono::steady_clock::now() < end) {
    // An exit code of 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    g_usleep(20000);
  }
  return -1;
}

Gtk::Widget* FindInTree(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& test) {
  if (test(root)) return &root;
  // A parent is tested before its children, and one child's whole subtree before the next sibling.
  // The walk also enters the inner widgets that composite widgets are made of.
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling())
    if (Gtk::Widget* found = FindInTree(*c, test)) return found;
  return nullptr;
}

bool PressFirstButton(Gtk::Widget& root) {
  // Asks for the C type, so subclasses such as toggle buttons count too; the cast below relies on
  // this check.
  Gtk::Widget* button = FindInTree(root, [](Gtk::Widget& w) { return GTK_IS_BUTTON(w.gobj()); });
  if (button) static_cast<Gtk::Button*>(button)->activate();
  // Tells that a button was found, not that it reacted to the activation.
  return button != nullptr;
}

Gtk::Window* ShownWindowNamed(const std::string& name) {
  // The toolkit's list also holds hidden windows, such as one closed but not yet deleted, hence
  // the test for visibility.
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && std::string(w->get_name()) == name) return w;
  return nullptr;
}

std::string FixturePath(const std::string& relative) { return std::string(ZLV_FIXTURES) + "/" + relative; }

std::string FixtureURI(const std::string& page) {
  // Escapes what an address cannot hold, so "a b.html" ends in "a%20b.html". The conversion takes
  // absolute paths only, so ZLV_FIXTURES must be one.
  gchar* uri = g_filename_to_uri(FixturePath("pages/" + page).c_str(), nullptr, nullptr);
  std::string out = uri;
  g_free(uri);
  return out;
}

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
  std::vector<gchar*> args;
  for (auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  // The spawn call finds the end of the arguments by this null.
  args.push_back(nullptr);
  gchar* stdout_text = nullptr;
  gint status = -1;
  // Blocks this thread until the program ends, with the main loop standing still, so the program
  // must not depend on an answer from this process.
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &stdout_text, nullptr,
                    &status, nullptr))
    return -1;
  if (out) *out = stdout_text ? stdout_text : "";
  g_free(stdout_text);
  // A program killed by a signal gives -1, as does one that could not be started; WaitForExit
  // reports the signal instead.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned long XWindowOf(const Gtk::Window& window) {
  auto surface = const_cast<Gtk::Window&>(window).get_surface();
  // A window not yet realized has no surface and gives 0, which WindowPixels answers with an empty
  // result.
  return surface ? XWindowOf(surface->gobj()) : 0;
}

unsigned long XWindowOf(GdkSurface* surface) {
  if (!surface || !GDK_IS_X11_SURFACE(surface)) return 0;
  return gdk_x11_surface_get_xid(surface);
}

std::string RunScript(WebKitWebView* view, const std::string& script, const char* world) {
  struct Call {
    std::string out;
    bool done = false;
  };
  // Shared with the callback because the wait below can give up after 10 seconds: a late result
  // then lands in the callback's own share, not in a dead stack frame.
  auto call = std::make_shared<Call>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, world, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes over the heap copy of the pointer, so it is freed on leaving the callback.
        std::unique_ptr<std::shared_ptr<Call>> held(static_cast<std::shared_ptr<Call>*>(data));
        Call& c = **held;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        // A script that throws gives no value; the text stays empty, but done is still set, so the
        // caller need not sit out the time limit.
        if (value) {
          gchar* s = jsc_value_to_string(value);
          c.out = s ? s : "";
          g_free(s);
          g_object_unref(value);
        }
        c.done = true;
      },
      new std::shared_ptr<Call>(call));
  WaitUntil([&] { return call->done; }, 10);
  return call->out;
}

std::vector<uint32_t> WindowPixels(unsigned long window, int x, int y, int width, int height) {
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display) || !window || width <= 0 || height <= 0) return {};
  ::Display* dpy = gdk_x11_display_get_xdisplay(display);
  // Makes the server carry out the drawing requests already queued before the picture is taken.
  XSync(dpy, False);
  // Without the trap, GDK's handler for X errors would end the test program; with it, the failed
  // read just gives a null image.
  gdk_x11_display_error_trap_push(display);  // a window gone or an area outside it
  XImage* image = XGetImage(dpy, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (!image) return {};
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  // The pixel at column 5 of row 2 in an area 100 wide lands at index 205. The mask drops the top
  // byte, so 0xff3584e4 becomes 0x3584e4.
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) pixels.push_back(XGetPixel(image, col, row) & 0xffffff);
  XDestroyImage(image);
  return pixels;
}

bool Xdo(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // True means that xdotool ended with status 0, not that a widget has seen the input: the main
  // loop did not turn meanwhile, so wait for the effect with WaitUntil.
  return RunProgram(argv) == 0;
}

bool FocusWithin(Gtk::Window& window, Gtk::Widget& widget) {
  Gtk::Widget* focus = window.get_focus();
  // An entry gives the focus to the text widget inside it, so comparing with the entry alone would
  // miss it.
  return focus && (focus == &widget || focus->is_ancestor(widget));
}

namespace {

// The xdotool words that move the pointer there, once the widget is laid out; empty when
// the point cannot be placed in the window.
std::vector<std::string> MoveWords(Gtk::Window& window, Gtk::Widget& widget, double x, double y) {
  WaitForFrame(window);  // a widget just moved is placed at the next layout
  // Converts from the widget's coordinates to the window's, which the words below pass on as whole
  // pixels: 40.7 becomes 40.
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out;
  if (!gtk_widget_compute_point(widget.gobj(), GTK_WIDGET(window.gobj()), &in, &out)) return {};
  return {"mousemove", "--window", std::to_string(XWindowOf(window)), std::to_string(static_cast<int>(out.x)),
          std::to_string(static_cast<int>(out.y))};
}

}  // namespace

bool PointerTo(Gtk::Window& window, Gtk::Widget& widget, double x, double y) {
  const std::vector<std::string> move = MoveWords(window, widget, x, y);
  return !move.empty() && Xdo(move);
}

bool ClickAt(Gtk::Window& window, Gtk::Widget& widget, double x, double y) {
  std::vector<std::string> words = MoveWords(window, widget, x, y);
  if (words.empty()) return false;
  // Move and click go in one xdotool command, such as "mousemove --window 123 60 80 click 1",
  // where 1 is the left button.
  words.insert(words.end(), {"click", "1"});
  return Xdo(words);
}

bool Key(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }

Theme::Theme(bool dark) {
  auto s = Gtk::Settings::get_default();
  s->property_gtk_theme_name() = "Adwaita";
  s->property_gtk_application_prefer_dark_theme() = dark;
  // Gives the open windows time to take on the new style before a test looks at them.
  Pump(0.3);
}

// Only the dark preference is reset; the theme name stays Adwaita. Nothing is pumped here, so open
// windows change at the next turn of the main loop.
Theme::~Theme() { Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false; }

}  // namespace zlv_test
