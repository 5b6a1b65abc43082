#include "engine/web_session.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "platform/resources.h"

namespace zlv {
namespace {

bool g_ephemeral = false;
unsigned g_memory_limit_mib = 0;  // 0: from the machine's memory
// The engine's figure for a page's process is its own private memory (the dirty
// anonymous mappings in /proc/self/smaps), read at most once a second and kept between
// reads; each read of a page process's ~1 MB smaps costs it some 20 ms. A check only
// every 2 s reads fresh each time, at half the cost of checking every 0.1 s (which reads
// every second and wakes the process ten times a second for a figure it already has); a
// page taking memory as fast as it can (some 1.2 GB a second) is still ended within a
// few seconds of the limit.
constexpr double kMemoryPollSeconds = 2.0;

// The engine ends a process on the first reading over the limit, without reading again
// after it has given back what it could: the limit has to clear an ordinary page's
// passing peaks on a busy machine by far, and still leave the machine room for what a
// runaway page takes before it is read again.
unsigned DefaultMemoryLimitMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  const unsigned long long total_mib = pages > 0 && page > 0 ? (1ULL * pages * page) >> 20 : 4096;
  return static_cast<unsigned>(std::min<unsigned long long>(total_mib / 3, 8192));
}

WebKitWebContext* MakeContext() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, g_memory_limit_mib ? g_memory_limit_mib
                                                                              : DefaultMemoryLimitMiB());
  // Past the limit the page's process is ended; the pane then says so.
  webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
  // The engine checks the limit only this often; at its default a page that grows fast
  // passes it by gigabytes first.
  webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryPollSeconds);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

std::string FolderIn(const char* base) {
  gchar* p = g_build_filename(base, "zelvane", nullptr);
  std::string out = p;
  g_free(p);
  g_mkdir_with_parents(out.c_str(), 0700);
  return out;
}

// WebKit keeps cookies and storage in databases that two network processes must not
// share; the first copy keeps the folders for as long as it runs.
bool TakeDataFolders(const std::string& data_dir) {
  const std::string lock = data_dir + "/.in-use";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  return true;  // held until the process ends
}

void ServeBuiltIn(WebKitURISchemeRequest* request, gpointer) {
  const std::string path = webkit_uri_scheme_request_get_path(request) ? webkit_uri_scheme_request_get_path(request) : "";
  std::string resource = "start.html";
  if (!path.empty() && path != "/" && path.find("..") == std::string::npos) resource = path.substr(1);
  GBytes* bytes = g_resources_lookup_data((std::string(kResourcePrefix) + "/" + resource).c_str(),
                                          G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const char* type = g_str_has_suffix(resource.c_str(), ".html") ? "text/html"
                     : g_str_has_suffix(resource.c_str(), ".svg") ? "image/svg+xml"
                                                                   : "application/octet-stream";
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), type);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// The reader pages made last, newest at the back.
constexpr size_t kKeptReaderPages = 16;
std::deque<std::pair<std::string, std::string>>& ReaderPages() {
  static std::deque<std::pair<std::string, std::string>> pages;
  return pages;
}

std::string AttributeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

void ServeReader(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const std::string page = uri.substr(std::string(kReaderScheme).size() + 1);
  std::string html;
  for (const auto& [address, kept] : ReaderPages())
    if (address == page) html = kept;
  if (html.empty()) {
    const bool web = page.rfind("https://", 0) == 0 || page.rfind("http://", 0) == 0 || page.rfind("file://", 0) == 0;
    if (!web) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such page");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    html = "<!DOCTYPE html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" +
           AttributeText(page) + "\">";
  }
  GBytes* bytes = g_bytes_new(html.data(), html.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(html.size()), "text/html");
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

std::string KeepReaderPage(const std::string& pageAddress, std::string html) {
  auto& pages = ReaderPages();
  std::erase_if(pages, [&](const auto& p) { return p.first == pageAddress; });
  pages.emplace_back(pageAddress, std::move(html));
  while (pages.size() > kKeptReaderPages) pages.pop_front();
  return std::string(kReaderScheme) + ":" + pageAddress;
}

void PrepareWebContext() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterResources();
  WebKitWebContext* context = ProgramWebContext();
  webkit_web_context_register_uri_scheme(context, "zelvane", ServeBuiltIn, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "zelvane");
  webkit_security_manager_register_uri_scheme_as_local(security, "zelvane");
  webkit_web_context_register_uri_scheme(context, kReaderScheme, ServeReader, nullptr, nullptr);
}

WebKitWebContext* ProgramWebContext() {
  static WebKitWebContext* context = MakeContext();
  return context;
}

void SetWebProcessMemoryLimit(unsigned mib) { g_memory_limit_mib = mib; }

WebKitNetworkSession* SharedNetworkSession() {
  static WebKitNetworkSession* session = [] {
    const std::string data = FolderIn(g_get_user_data_dir());
    const std::string cache = FolderIn(g_get_user_cache_dir());
    if (TakeDataFolders(data)) return webkit_network_session_new(data.c_str(), cache.c_str());
    g_ephemeral = true;
    return webkit_network_session_new_ephemeral();
  }();
  return session;
}

WebKitSettings* SharedWebSettings() {
  static WebKitSettings* settings = [] {
    WebKitSettings* s = webkit_settings_new();
    // A page opens a window only from a user's click; the panes then decide whether it may.
    webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
    // The engine's inspector, for people who build pages.
    webkit_settings_set_enable_developer_extras(s, TRUE);
    return s;
  }();
  return settings;
}

bool SessionIsEphemeral() {
  SharedNetworkSession();
  return g_ephemeral;
}

}  // namespace zlv
