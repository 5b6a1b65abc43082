// What everyday pages need of the machine, looked at on the screen: videos that play with
// a picture, emoji and CJK text drawn with glyphs, misspelled words marked in text fields.
#include <gtkmm/native.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "options/internet_options.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"

using zlv::EngineOptions;
using zlv::InternetOptions;
using zlv_test::Answer;
using zlv_test::BrowserWindow;
using zlv_test::FixturePath;
using zlv_test::FixtureURI;
using zlv_test::LoopbackServer;
using zlv_test::ReadFile;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::WindowPixels;
using zlv_test::XWindowOf;

namespace {

int Red(uint32_t p) { return (p >> 16) & 0xff; }
int Green(uint32_t p) { return (p >> 8) & 0xff; }
int Blue(uint32_t p) { return p & 0xff; }
// Far from grey: a colour a black-and-white glyph or a box never has.
bool Colourful(uint32_t p) {
  return std::max({Red(p), Green(p), Blue(p)}) - std::min({Red(p), Green(p), Blue(p)}) > 80;
}
bool Dark(uint32_t p) { return Red(p) + Green(p) + Blue(p) < 3 * 128; }

template <typename Test>
double Share(const std::vector<uint32_t>& pixels, Test test) {
  if (pixels.empty()) return 0;
  return static_cast<double>(std::count_if(pixels.begin(), pixels.end(), test)) / pixels.size();
}

// The share of pixels in which two areas of one size differ.
double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return static_cast<double>(n) / a.size();
}

// An area of the page, in the page's CSS pixels (its zoom is 1), as the screen shows it.
std::vector<uint32_t> PagePixels(BrowserWindow& b, int x, int y, int width, int height) {
  Pump(0.2);  // the last frame reaches the screen
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out;
  if (!gtk_widget_compute_point(b.wb.widget().gobj(), GTK_WIDGET(b.window.gobj()), &in, &out)) return {};
  double dx = 0, dy = 0;  // the window's own shadow, drawn inside its surface
  gtk_native_get_surface_transform(GTK_NATIVE(b.window.gobj()), &dx, &dy);
  return WindowPixels(XWindowOf(b.window), static_cast<int>(out.x + dx), static_cast<int>(out.y + dy), width,
                      height);
}

// What the video element says of itself.
std::string VideoState(BrowserWindow& b) {
  return b.Eval(
      "(() => { const v = document.getElementById('v');"
      "  return (v.error ? 'error ' + v.error.code : '') + (v.paused ? ' paused' : ' playing') +"
      "    ' at ' + v.currentTime.toFixed(2) + ', ' + v.videoWidth + 'x' + v.videoHeight; })()");
}

}  // namespace

// Both kinds of video the web uses most play, and show their colour bars, not black.
TEST(RealPages, VideosPlayWithAPicture) {
  // Served as the web serves them: the web process's media player reads no file itself.
  LoopbackServer server;
  server.Serve("/video.html", Answer{ReadFile(FixturePath("pages/video.html"))});
  server.Serve("/video.mp4", Answer{ReadFile(FixturePath("pages/video.mp4")), "video/mp4"});
  server.Serve("/video.webm", Answer{ReadFile(FixturePath("pages/video.webm")), "video/webm"});
  for (const char* file : {"video.mp4", "video.webm"}) {
    SCOPED_TRACE(file);
    BrowserWindow b;
    b.wb.Navigate(server.URI("/video.html") + "?" + file);
    ASSERT_TRUE(b.WaitForTitle("Video"));
    std::string state;
    const bool playing = WaitUntil(
        [&] {
          state = VideoState(b);
          return state.find("error") == std::string::npos && state.find(" playing") != std::string::npos &&
                 state.find(" at 0.00") == std::string::npos && state.find("160x120") != std::string::npos;
        },
        20);
    ASSERT_TRUE(playing) << state;
    // The video fills 320 x 240 at the page's top left, on a black page.
    std::vector<uint32_t> frame;
    const bool pictured = WaitUntil(
        [&] {
          frame = PagePixels(b, 0, 0, 320, 240);
          return Share(frame, Colourful) > 0.3;
        },
        10);
    EXPECT_TRUE(pictured) << "colourful share " << Share(frame, Colourful) << ", state " << state;
    EXPECT_LT(Share(frame, [](uint32_t p) { return p == 0; }), 0.5);
  }
}

// Each character stands in a 64-pixel cell of its own: two emoji, three CJK characters
// (two Chinese, one Korean) and two private-use characters, which no font draws, so
// they show what a missing glyph looks like.
TEST(RealPages, EmojiAndCjkTextAreDrawnWithGlyphs) {
  BrowserWindow b;
  b.wb.Navigate(FixtureURI("glyphs.html"));
  ASSERT_TRUE(b.WaitForTitle("Glyphs"));
  // What is wrong with the cells as drawn, "" when nothing is.
  auto faults = [](const std::vector<std::vector<uint32_t>>& cells) {
    std::string out;
    for (const auto& c : cells)
      if (c.size() != 64u * 64u) return std::string("the page could not be read from the screen");
    const auto& missing = cells[5];
    if (Difference(cells[5], cells[6]) > 0.01) out += "two missing glyphs look unlike; ";
    for (int i : {0, 1}) {
      if (Share(cells[i], Colourful) < 0.1) out += "emoji " + std::to_string(i) + " is not in colour; ";
      if (Difference(cells[i], missing) < 0.1) out += "emoji " + std::to_string(i) + " looks like a box; ";
    }
    for (int i : {2, 3, 4}) {
      if (Share(cells[i], Dark) < 0.03) out += "CJK " + std::to_string(i) + " has no strokes; ";
      if (Difference(cells[i], missing) < 0.05) out += "CJK " + std::to_string(i) + " looks like a box; ";
      for (int j = 2; j < i; ++j)
        if (Difference(cells[i], cells[j]) < 0.05) out += "CJK " + std::to_string(i) + " looks like " + std::to_string(j) + "; ";
    }
    return out;
  };
  std::vector<std::vector<uint32_t>> cells;
  // Fallback fonts are found and drawn a moment after the page has loaded.
  WaitUntil(
      [&] {
        cells.clear();
        for (int i = 0; i < 7; ++i) cells.push_back(PagePixels(b, i * 64, 0, 64, 64));
        return faults(cells).empty();
      },
      15);
  EXPECT_EQ(faults(cells), "");
}

// Words typed into a text field are checked against the dictionary of the user's
// language, and the option turns the check off and on for every page at once.
TEST(RealPages, MisspelledWordsInATextFieldAreMarked) {
  const EngineOptions saved = InternetOptions::Get().Values();
  auto marked = [](std::vector<uint32_t> pixels) {
    return std::count_if(pixels.begin(), pixels.end(),
                         [](uint32_t p) { return Red(p) > 160 && Green(p) < 110 && Blue(p) < 110; });
  };
  auto typed = [&](BrowserWindow& b, const std::string& text) {
    b.Eval("const t = document.getElementById('t'); t.focus();"
           "document.execCommand('insertText', false, '" + text + "'); 'ok'");
    Pump(1);
    return PagePixels(b, 0, 0, 468, 108);
  };
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on ? "spell checking on" : "off");
    EngineOptions o = InternetOptions::Get().Values();
    o.spellChecking = on;
    InternetOptions::Get().Change(o);
    BrowserWindow b;
    b.wb.Navigate(FixtureURI("spelling.html"));
    ASSERT_TRUE(b.WaitForTitle("Spelling"));
    b.wb.SetFocus();
    if (on) {
      std::vector<uint32_t> shown = typed(b, "Thiss sentense has mispeled wurds. ");
      EXPECT_TRUE(WaitUntil([&] { return marked(shown = PagePixels(b, 0, 0, 468, 108)) > 20; }, 10))
          << marked(shown) << " red pixels";
      b.Eval("document.getElementById('t').value = ''; 'ok'");
      shown = typed(b, "This sentence has no mistakes. ");
      Pump(1);
      EXPECT_LT(marked(PagePixels(b, 0, 0, 468, 108)), 5) << "words spelled right are left alone";
    } else {
      const std::vector<uint32_t> shown = typed(b, "Thiss sentense has mispeled wurds. ");
      Pump(1);
      EXPECT_LT(marked(PagePixels(b, 0, 0, 468, 108)), 5);
      EXPECT_GT(std::count_if(shown.begin(), shown.end(), Dark), 100) << "the text itself is there";
    }
  }
  InternetOptions::Get().Change(saved);
}

ZLV_GUI_TEST_MAIN()
