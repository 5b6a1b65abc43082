#include "engine/page_gestures.h"

#include <array>

namespace zlv {
namespace {

constexpr const char kGesturesKey[] = "zelvane-gestures";
// What a page does this soon after a click is taken as the click's doing.
constexpr gint64 kGestureWindowUs = 2 * G_USEC_PER_SEC;

struct Gestures {
  gint64 last = 0;  // monotonic time of the last gesture, 0 before any
  unsigned serial = 0;
  std::array<unsigned, 2> spent{};  // the serial each use last spent
};

Gestures& Of(WebKitWebView* view) {
  auto* g = static_cast<Gestures*>(g_object_get_data(G_OBJECT(view), kGesturesKey));
  if (!g) {
    g = new Gestures();
    g_object_set_data_full(G_OBJECT(view), kGesturesKey, g, [](gpointer p) { delete static_cast<Gestures*>(p); });
  }
  return *g;
}

}  // namespace

void NoteGesture(WebKitWebView* view) {
  Gestures& g = Of(view);
  g.last = g_get_monotonic_time();
  ++g.serial;
}

bool RecentGesture(WebKitWebView* view) {
  const Gestures& g = Of(view);
  return g.serial > 0 && g_get_monotonic_time() - g.last < kGestureWindowUs;
}

bool SpendGesture(WebKitWebView* view, GestureUse use) {
  Gestures& g = Of(view);
  unsigned& spent = g.spent[static_cast<size_t>(use)];
  if (!RecentGesture(view) || spent == g.serial) return false;
  spent = g.serial;
  return true;
}

}  // namespace zlv
