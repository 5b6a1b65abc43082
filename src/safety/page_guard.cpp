#include "safety/page_guard.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <utility>

#include "engine/address.h"
#include "downloads/downloads.h"
#include "engine/page_gestures.h"
#include "engine/page_print.h"
#include "safety/page_questions.h"

namespace zlv {
namespace {

void NoteInput(GtkEventController* controller) {
  NoteGesture(WEBKIT_WEB_VIEW(gtk_event_controller_get_widget(controller)));
}

void WatchUserInput(WebKitWebView* view) {
  GtkGesture* click = gtk_gesture_click_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
  g_signal_connect(click, "pressed", G_CALLBACK(+[](GtkGestureClick* g, int, double, double) {
                     NoteInput(GTK_EVENT_CONTROLLER(g));
                   }),
                   nullptr);
  gtk_widget_add_controller(GTK_WIDGET(view), GTK_EVENT_CONTROLLER(click));
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(+[](GtkEventControllerKey* k, guint, guint, GdkModifierType) {
                     NoteInput(GTK_EVENT_CONTROLLER(k));
                     return FALSE;
                   }),
                   nullptr);
  gtk_widget_add_controller(GTK_WIDGET(view), keys);
}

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
  // A request refused at once, because another waits, is not the user's answer.
  auto refusedAtOnce = std::make_shared<bool>(true);
  AskForPageOnce(view, PageQuestion::Permission, "Permission", host + " wants to " + what + ".", "Allow",
                 "Don't Allow", [request, key, refusedAtOnce](bool allow) {
                   if (!*refusedAtOnce) Answers()[key] = allow;
                   allow ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
                   g_object_unref(request);
                 });
  *refusedAtOnce = false;
  return TRUE;
}

// What a user's click loads is what the user asked for, a download included.
gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (webkit_navigation_action_is_user_gesture(action))
    NoteUserAsked(view, webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  return FALSE;
}

}  // namespace

void GuardPage(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  WatchUserInput(view);
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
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
