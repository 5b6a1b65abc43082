#include "engine/page_gestures.h"

#include <array>
#include <set>

namespace zlv {
namespace {

constexpr const char kUserKey[] = "zelvane-user";
// What a page does this soon after a click is taken as the click's doing.
constexpr gint64 kGestureWindowUs = 2 * G_USEC_PER_SEC;

// Kept on the view itself: the download rules and the guards know only the view.
struct UserActs {
  gint64 last = 0;  // monotonic time of the last gesture, 0 before any
  unsigned serial = 0;
  std::array<unsigned, 2> spent{};  // the serial each use last spent
  std::set<std::string> asked, savesAs;
};

UserActs& Of(WebKitWebView* view) {
  auto* g = static_cast<UserActs*>(g_object_get_data(G_OBJECT(view), kUserKey));
  if (!g) {
    g = new UserActs();
    g_object_set_data_full(G_OBJECT(view), kUserKey, g, [](gpointer p) { delete static_cast<UserActs*>(p); });
  }
  return *g;
}

}  // namespace

void NoteGesture(WebKitWebView* view) {
  UserActs& g = Of(view);
  g.last = g_get_monotonic_time();
  ++g.serial;
}

bool RecentGesture(WebKitWebView* view) {
  const UserActs& g = Of(view);
  return g.serial > 0 && g_get_monotonic_time() - g.last < kGestureWindowUs;
}

bool SpendGesture(WebKitWebView* view, GestureUse use) {
  UserActs& g = Of(view);
  unsigned& spent = g.spent[static_cast<size_t>(use)];
  if (!RecentGesture(view) || spent == g.serial) return false;
  spent = g.serial;
  return true;
}

void NoteUserAsked(WebKitWebView* view, const std::string& uri) { Of(view).asked.insert(uri); }
bool UserAsked(WebKitWebView* view, const std::string& uri) { return Of(view).asked.count(uri) > 0; }
void NoteUserSavesAs(WebKitWebView* view, const std::string& uri) { Of(view).savesAs.insert(uri); }
bool TakeUserSavesAs(WebKitWebView* view, const std::string& uri) { return Of(view).savesAs.erase(uri) > 0; }

}  // namespace zlv
