// The loopback web server of the long-session benchmarks: the same pages, the same way,
// for both programs. Prints "port N" once it listens, then serves until it is ended.
//
//   /page/K     a small page (K = 0..19), each with its own title, text and links
//   /big        a page of a few MB (kBigPageBytes), many paragraphs and a table
// Any query is ignored, so addresses can differ while the page stays the same.
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSmallPages = 20;
constexpr size_t kBigPageBytes = 4 * 1024 * 1024;

std::string SmallPage(int k) {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Soak page " +
                     std::to_string(k) + "</title><style>body{font-family:sans-serif;margin:1em}"
                     "p{max-width:40em}</style></head><body><h1>Page " + std::to_string(k) + "</h1>";
  for (int p = 0; p < 6 + k % 5; ++p) {
    html += "<p>Paragraph " + std::to_string(p) + " of page " + std::to_string(k) +
            ": plain words that wrap across the pane, with <a href=\"/page/" + std::to_string((k + p + 1) % kSmallPages) +
            "\">a link</a> and <b>some</b> <i>markup</i>.</p>";
  }
  html += "<ul>";
  for (int i = 0; i < 10; ++i) html += "<li>Item " + std::to_string(i) + "</li>";
  html += "</ul></body></html>";
  return html;
}

std::string BigPage() {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Big soak page</title></head><body>"
      "<h1>A page of a few megabytes</h1>";
  for (int n = 0; html.size() < kBigPageBytes; ++n) {
    if (n % 50 == 0) {
      html += "<table border=\"1\">";
      for (int r = 0; r < 10; ++r)
        html += "<tr><td>" + std::to_string(n) + "</td><td>row " + std::to_string(r) + "</td><td>cell</td></tr>";
      html += "</table>";
    }
    html += "<p id=\"p" + std::to_string(n) +
            "\">Paragraph " + std::to_string(n) +
            ". Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
            "labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco.</p>";
  }
  html += "</body></html>";
  return html;
}

struct Pages {
  std::vector<std::string> small;
  std::string big;
};

void Serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
  const Pages& pages = *static_cast<const Pages*>(data);
  const std::string p = path ? path : "";
  const std::string* body = nullptr;
  if (p == "/big") {
    body = &pages.big;
  } else if (p.rfind("/page/", 0) == 0) {
    const int k = atoi(p.c_str() + 6);
    if (k >= 0 && k < kSmallPages) body = &pages.small[k];
  }
  if (!body) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
  soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, body->data(), body->size());
}

}  // namespace

int main() {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the bench that started it
  Pages pages;
  for (int k = 0; k < kSmallPages; ++k) pages.small.push_back(SmallPage(k));
  pages.big = BigPage();

  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, Serve, &pages, nullptr);
  GError* error = nullptr;
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    fprintf(stderr, "soak_server: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  const int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  printf("port %d\n", port);
  fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGTERM, [](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  g_object_unref(server);
  return 0;
}
