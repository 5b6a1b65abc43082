/*
 * Hands a script to the engine and returns at once; a callback later collects the outcome only to
 * release it.
 */
#include "engine/own_world.h"

namespace zlv {

void RunInOwnWorld(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, kOwnWorld, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // The finish call gives a reference that is ours to drop, or null with the error set.
        if (value) g_object_unref(value);
        if (error) {
          g_debug("webkit_web_view_evaluate_javascript in the program's world: %s", error->message);
          g_error_free(error);
        }
      },
      nullptr);
}

}  // namespace zlv
