// Compare Panes on two versions of a 3 MB documentation page (about 10,000 blocks a
// side), on a real shown main window: the time from the command to the marks standing in
// both pages, and the window's longest stall meanwhile. Prints "compare_ms" (the median
// of the runs) and "compare_stall_ms" (the longest stall of any run).
#include <glib.h>
#include <gtkmm/application.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "views/web_views.h"

namespace {

using Clock = std::chrono::steady_clock;

// Raised by every turn PumpUntil makes, including the nested waits for a script's reply, and
// zeroed at the start of each run.
double g_stall_ms = 0;

// Runs the main loop as the program does, noting the longest time one turn of it took.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    const auto before = Clock::now();
    // FALSE keeps the call from blocking when nothing is pending, so idle waiting is not counted
    // as a stall and the deadline is still checked.
    g_main_context_iteration(nullptr, FALSE);
    g_stall_ms = std::max(g_stall_ms, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    // Tested outside the timed span, since the test may itself pump the loop, as Marked does.
    if (done()) return true;
    g_usleep(200);
  }
  return false;
}

std::string Page(bool second) {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Manual</title></head><body>\n";
  for (int n = 0; n < 10000; ++n) {
    // The second page lacks blocks 6000 to 6019, headings 6000 and 6012 among them; later blocks
    // keep their numbers, so their text still matches.
    if (second && n >= 6000 && n < 6020) continue;
    if (n % 12 == 0) {
      html += "<h2>Section " + std::to_string(n / 12) + ": options of the command line</h2>\n";
      continue;
    }
    std::string text = "Paragraph " + std::to_string(n) +
                       " describes how the option behaves when it is given twice, what it writes to the log, "
                       "which files it reads at start-up and how it interacts with the other settings that the "
                       "program keeps in its configuration file; see also the examples below and the notes on "
                       "compatibility with older releases of the program, number " +
                       std::to_string(n * 31);
    // Changes one word in paragraphs 7, 107, 207 and so on; 6007 is already left out. These
    // numbers are odd, so none of them is a heading.
    if (second && n % 100 == 7) text.replace(text.find("twice"), 5, "three times");
    html += "<p>" + text + "</p>\n";
    if (second && n == 3000)
      for (int k = 0; k < 30; ++k) html += "<p>A new paragraph on colour themes, number " + std::to_string(k) + "</p>\n";
  }
  return html + "</body></html>\n";
}

// Makes the asynchronous script call synchronous by pumping the loop until its callback runs. A
// failed script or a 30-second timeout gives an empty string.
std::string RunInWorld(WebKitWebView* view, const std::string& script) {
  struct Call {
    std::string out;
    bool done = false;
  };
  // Shared with the callback, which holds its own reference: a reply that comes after the timeout
  // still has somewhere to write.
  auto call = std::make_shared<Call>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, "zelvane", nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Call>> held(static_cast<std::shared_ptr<Call>*>(data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        // Null when the script failed; done is set all the same, so the wait ends at once.
        if (value) {
          gchar* s = jsc_value_to_string(value);
          (*held)->out = s ? s : "";
          g_free(s);
          g_object_unref(value);
        }
        (*held)->done = true;
      },
      new std::shared_ptr<Call>(call));
  PumpUntil([&] { return call->done; }, 30);
  return call->out;
}

bool Marked(WebKitWebView* view) {
  // String() makes the result text that compares exactly; a failed call's empty string counts as
  // unmarked. Either highlight is enough.
  return RunInWorld(view,
                    "String(['zelvane-words', 'zelvane-words-dark'].some((n) => CSS.highlights.get(n) && "
                    "CSS.highlights.get(n).size > 0))") == "true";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  // At least one run, even for 0 or text that is no number, because the median needs an element.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  gchar* root = g_dir_make_tmp("zlv-bench-compare-XXXXXX", nullptr);
  const std::string folder = root;
  g_free(root);
  // Set before the toolkit and web views start, as GLib remembers the user folders once asked for
  // them.
  for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::string dir = folder + "/" + var;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(var, dir.c_str(), TRUE);
  }
  const std::string first = folder + "/first.html", second = folder + "/second.html";
  // The temporary stream closes at the end of the statement, so the page is fully written before
  // it is opened.
  std::ofstream(first) << Page(false);
  std::ofstream(second) << Page(true);

  auto app = Gtk::Application::create("org.example.ZelvaneBenchCompare", Gio::Application::Flags::NON_UNIQUE);
  app->register_application();
  gtk_init();
  zlv::InstallWebViews();
  auto none = [](zlv::frmMain&) {};
  auto window = std::make_unique<zlv::frmMain>(zlv::frmMain::Steps{none, none, none, none});
  window->set_default_size(1000, 800);
  window->present();
  zlv::frmMain& f = *window;
  if (!PumpUntil([&] { return f.get_mapped() && f.ClientWidth() > 0; }, 10)) return 1;
  f.WB1.Navigate("file://" + first);
  f.WB2.Navigate("file://" + second);
  auto loaded = [&](zlv::WebBrowser& b) {
    // A view that has not begun to load also reports that it is not loading, hence the check of
    // the address.
    return !webkit_web_view_is_loading(b.view()) && b.LocationURL().find(".html") != std::string::npos;
  };
  if (!PumpUntil([&] { return loaded(f.WB1) && loaded(f.WB2); }, 60)) {
    std::fprintf(stderr, "bench_compare: the pages did not load\n");
    return 1;
  }
  // The condition never holds, so this pumps for the full second and keeps leftover loading work
  // out of the first run.
  PumpUntil([] { return false; }, 1.0);

  std::vector<double> times;
  double stall = 0;
  for (int run = 0; run < runs; ++run) {
    g_stall_ms = 0;
    const auto start = Clock::now();
    f.ComparePanes_Click();
    // The views are asked for marks only once the state names differences, so no test script runs
    // before then.
    const bool done = PumpUntil(
        [&] {
          return f.Comparing().State().find("differences") != std::string::npos && Marked(f.WB1.view()) &&
                 Marked(f.WB2.view());
        },
        60);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!done) {
      std::fprintf(stderr, "bench_compare: no marks within a minute (%s)\n", f.Comparing().State().c_str());
      return 1;
    }
    times.push_back(ms);
    // Taken before the next click, so clearing the marks is not counted.
    stall = std::max(stall, g_stall_ms);
    // The second click takes the marks away again, so the next run cannot finish on old ones.
    f.ComparePanes_Click();
    PumpUntil([&] { return !Marked(f.WB1.view()); }, 10);
    PumpUntil([] { return false; }, 0.3);
  }
  std::sort(times.begin(), times.end());
  // Index size / 2 is the third of five sorted times; for an even count it is the upper of the
  // middle two.
  std::printf("compare_ms %.1f\ncompare_stall_ms %.1f\n", times[times.size() / 2], stall);
  window->close();
  PumpUntil([] { return false; }, 0.05);
  return 0;
}
