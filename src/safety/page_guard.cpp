#include "safety/page_guard.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/address.h"
#include "engine/page_gestures.h"
#include "engine/page_print.h"
#include "safety/page_questions.h"

namespace zlv {
namespace {

// A page's own print asks the user as the print command does.
gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  // A page printing by itself gets nothing, and one click gives one dialog.
  if (SpendGesture(view, GestureUse::Print)) RunPrintDialog(view, operation);
  return TRUE;
}

// What a permission lets the page do, as the prompt says it; nullptr for requests no
// page is ever given.
const char* PermissionWording(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return "know your location";
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return "show notifications";
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return "read your clipboard";
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const bool audio = webkit_user_media_permission_is_for_audio_device(media);
    const bool video = webkit_user_media_permission_is_for_video_device(media);
    if (webkit_user_media_permission_is_for_display_device(media)) return "see your screen";
    if (audio && video) return "use your camera and microphone";
    if (video) return "use your camera";
    if (audio) return "use your microphone";
  }
  return nullptr;
}

// Answers given in this run, by host and what was asked; never written anywhere.
std::map<std::pair<std::string, std::string>, bool>& Answers() {
  static std::map<std::pair<std::string, std::string>, bool> answers;
  return answers;
}

gboolean OnPermission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const char* what = PermissionWording(request);
  const std::string host = PageHost(view);
  if (!what || host.empty()) {
    webkit_permission_request_deny(request);
    return TRUE;
  }
  const auto key = std::make_pair(host, std::string(what));
  if (auto it = Answers().find(key); it != Answers().end()) {
    it->second ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
    return TRUE;
  }
  g_object_ref(request);
  AskForPageOnce(view, PageQuestion::Permission, "Permission", host + " wants to " + what + ".", "Allow",
                 "Don't Allow", [request, key](bool allow, bool byUser) {
                   // Only the user's own answer holds for the host.
                   if (byUser) Answers()[key] = allow;
                   allow ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
                   g_object_unref(request);
                 });
  return TRUE;
}

}  // namespace

void GuardPage(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
  WatchPageQuestions(view);
  g_signal_connect(view, "permission-request", G_CALLBACK(OnPermission), nullptr);
}

std::string PageHost(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri) return "";
  auto parts = SplitAddress(uri);
  if (!parts) return "";
  if (!parts->host.empty()) return parts->host;
  return parts->scheme == "file" ? "A local file" : "";
}

}  // namespace zlv
