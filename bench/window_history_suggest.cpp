// The suggestions on a real, shown main window with 100,000 stored pages: from each key
// the top navigate box gets (typed through the X server) to the frame that shows the
// list for it. Prints "history_suggest_ms" (the median over the typed prefixes), its
// 90th percentile, "history_suggest_list_ms" (the program's share: from the key to the
// list written, before the toolkit lays out and draws the frame) and "history_db_mb",
// the size of the file with those pages.
//
//   bench_suggest [--pages N] [--name FIGURE]
//     --pages N      the pages stored (default 100000)
//     --name FIGURE  the figures' name (default history_suggest)
#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm/application.h>
#include <gtkmm/eventcontrollerkey.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "history/address_suggestions.h"
#include "history/history.h"
#include "history_fill.h"
#include "shown_history.h"
#include "mainwindow/frm_main.h"
#include "platform/renderer_choice.h"
#include "views/web_views.h"
// After the toolkit's own headers, which the X library's names would upset.
#include <gdk/x11/gdkx.h>

namespace {

using Clock = std::chrono::steady_clock;
using zlv_bench::Percentile;
using zlv_bench::PumpUntil;

// One key through the X server, as a keyboard gives it.
bool TypeKey(const std::string& character) {
  const std::string text = character == " " ? "space" : character;
  gchar* argv[] = {const_cast<gchar*>("xdotool"), const_cast<gchar*>(character == " " ? "key" : "type"),
                   const_cast<gchar*>("--delay"), const_cast<gchar*>("0"), const_cast<gchar*>("--"),
                   const_cast<gchar*>(text.c_str()), nullptr};
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                    &error)) {
    std::fprintf(stderr, "bench_suggest: xdotool: %s\n", error->message);
    g_error_free(error);
    return false;
  }
  return g_spawn_check_wait_status(status, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  size_t pages = 100000;
  std::string name = "history_suggest";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--pages") pages = std::stoul(argv[i + 1]);
    if (std::string(argv[i]) == "--name") name = argv[i + 1];
  }

  const std::string path = zlv_bench::FilledHistory("suggest", pages);
  if (path.empty()) return 1;
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return 1;
  const double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);

  auto window = zlv_bench::ShownOverHistory("org.example.ZelvaneBenchSuggest", "bench_suggest");
  if (!window) return 1;
  PumpUntil([] { return false; }, 0.5);

  // The instant each key arrives, before anything of the program has seen it.
  Clock::time_point pressed{};
  bool waiting = false;
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [&](guint, guint, Gdk::ModifierType) {
        pressed = Clock::now();
        waiting = true;
        return false;
      },
      false);
  window->add_controller(keys);

  zlv::AddressSuggestions& suggestions = *window->suggestions[0];
  Gtk::Entry& entry = *window->Controls(zlv::Pane::Top).txtNavigate;
  // The frame after the list was made anew for the key.
  std::vector<double> ms, listMs;
  Clock::time_point written{};
  struct Paint {
    bool done = false;
    Clock::time_point at;
  } painted;
  gulong handler = 0;
  GdkFrameClock* clock = nullptr;
  // Connected after the suggestions' own handler, so it runs once the list is written.
  entry.signal_changed().connect([&] {
    if (!waiting || !suggestions.Shown()) return;
    if (written < pressed) written = Clock::now();
    GtkWidget* list = GTK_WIDGET(suggestions.List().gobj());
    clock = gtk_widget_get_frame_clock(gtk_widget_get_realized(list) ? list : GTK_WIDGET(entry.gobj()));
    if (!clock || handler) return;
    auto paint = +[](GdkFrameClock*, gpointer data) { *static_cast<Paint*>(data) = {true, Clock::now()}; };
    handler = g_signal_connect(clock, "after-paint", G_CALLBACK(paint), &painted);
  });

  gchar* xid = g_strdup_printf("%lu", static_cast<unsigned long>(gdk_x11_surface_get_xid(
                                          GDK_SURFACE(window->get_surface()->gobj()))));
  gchar* focus[] = {const_cast<gchar*>("xdotool"), const_cast<gchar*>("windowfocus"), const_cast<gchar*>("--sync"),
                    xid, nullptr};
  g_spawn_sync(nullptr, focus, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  g_free(xid);

  const std::vector<std::string> typed = zlv_bench::TypedPrefixes();
  size_t failed = 0;
  for (size_t i = 0; i < typed.size(); ++i) {
    const std::string& text = typed[i];
    if (text.size() == 1) {
      // A new search: the box opened afresh, its address chosen, to be typed over.
      suggestions.Hide();
      window->View(zlv::Pane::Top).EditAddress();
      PumpUntil([] { return false; }, 0.05);
    }
    painted = {};
    waiting = false;
    if (!TypeKey(text.substr(text.size() - 1))) return 1;
    const bool shown = PumpUntil([&] { return painted.done && std::string(entry.get_text()).rfind(text, 0) == 0; }, 5);
    if (handler) g_signal_handler_disconnect(clock, handler);
    handler = 0;
    if (!shown) {
      ++failed;
      std::fprintf(stderr, "bench_suggest: no list for \"%s\" (the box holds \"%s\")\n", text.c_str(),
                   entry.get_text().c_str());
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(painted.at - pressed).count());
    listMs.push_back(std::chrono::duration<double, std::milli>(written - pressed).count());
  }
  window->close();
  PumpUntil([] { return false; }, 0.1);
  if (ms.empty()) return 1;
  std::printf("%s_ms %.2f\n", name.c_str(), Percentile(ms, 0.5));
  std::printf("%s_p90_ms %.2f\n", name.c_str(), Percentile(ms, 0.9));
  std::printf("%s_list_ms %.2f\n", name.c_str(), Percentile(listMs, 0.5));
  if (pages >= 1000 && name == "history_suggest") std::printf("history_db_mb %.1f\n", mb);
  if (failed) std::printf("%s_failed_keys %zu\n", name.c_str(), failed);
  zlv::History::Reset();
  std::string why;
  zlv::HistoryStore::Remove(path, &why);
  return 0;
}
