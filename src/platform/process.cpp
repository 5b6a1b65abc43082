/*
 * Spawns a child directly from an argument list through GLib and leaves a child watch on the
 * default main context to collect it, so the reaping happens only while that main loop runs.
 */
#include "platform/process.h"

#include <glib.h>

namespace zlv {

bool LaunchProcess(const std::vector<std::string>& argv, const std::string& working_folder, std::string* why) {
  if (argv.empty()) {
    if (why) *why = "no program named";
    return false;
  }
  std::vector<gchar*> args;
  // The pointers lead into the strings of `argv`, which must stay unchanged until the spawn
  // returns.
  for (auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  GError* error = nullptr;
  GPid pid = 0;
  const gboolean ok = g_spawn_async(working_folder.empty() ? nullptr : working_folder.c_str(), args.data(),
                                    nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, &error);
  if (!ok) {
    if (why) *why = error->message;
    g_error_free(error);
    return false;
  }
  // Reap the child whenever it ends, so it never lingers as a zombie.
  g_child_watch_add(pid, [](GPid p, gint, gpointer) { g_spawn_close_pid(p); }, nullptr);
  return true;
}

}  // namespace zlv
