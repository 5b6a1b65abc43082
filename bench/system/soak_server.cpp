// The loopback web server of the long-session benchmarks: the same pages, the same way,
// for both programs. Prints "port N" once it listens, then serves until it is ended.
//
//   /page/K     a small page (K = 0..19), each with its own title, text and links; the odd
//               ones run a small script of their own, as most real pages do
//   /big        a page of a few MB (kBigPageBytes), many paragraphs and a table
//   /docs       a page of a few MB built as real reference documentation is: a style
//               sheet, a side index of links, sections of text with links and inline code,
//               tables of parameters, highlighted code blocks, and a small script
// Any query is ignored, so addresses can differ while the page stays the same.
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Bounds the page numbers in three places that must agree: how many pages main builds, where the
// links between them wrap round, and which numbers Serve accepts.
constexpr int kSmallPages = 20;
// A floor, not an exact size: BigPage tests it before adding a paragraph, so the finished page
// runs over it by the last paragraph, perhaps a table, and the closing tags.
constexpr size_t kBigPageBytes = 4 * 1024 * 1024;
constexpr int kDocsSections = 800;  // about 3 MB

// What a page's own script typically does as it loads: reads the document, adds to it,
// and listens on its links.
constexpr const char* kSmallScript =
    "<script>(function(){var n=document.querySelectorAll('p').length;"
    "var s=document.createElement('p');s.id='stamp';"
    "s.textContent='Script: '+n+' paragraphs at '+new Date().toISOString();"
    "document.body.appendChild(s);"
    "document.querySelectorAll('a').forEach(function(a){a.addEventListener('click',function(){"
    "a.dataset.clicked='1';});});})();</script>";

// Builds the page from k alone, so a given number yields the same bytes on each run and for both
// programs.
std::string SmallPage(int k) {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Soak page " +
                     std::to_string(k) + "</title><style>body{font-family:sans-serif;margin:1em}"
                     "p{max-width:40em}</style></head><body><h1>Page " + std::to_string(k) + "</h1>";
  // Varies the length with k: page 0 gets 6 paragraphs, page 19 gets 6 + 4 = 10. A link points p +
  // 1 pages ahead, wrapping at the end (page 19, p = 0 leads to page 0). As p + 1 stays at 10 or
  // less, a page never links to itself.
  for (int p = 0; p < 6 + k % 5; ++p) {
    html += "<p>Paragraph " + std::to_string(p) + " of page " + std::to_string(k) +
            ": plain words that wrap across the pane, with <a href=\"/page/" + std::to_string((k + p + 1) % kSmallPages) +
            "\">a link</a> and <b>some</b> <i>markup</i>.</p>";
  }
  html += "<ul>";
  for (int i = 0; i < 10; ++i) html += "<li>Item " + std::to_string(i) + "</li>";
  html += "</ul>";
  // Placed after the content because the script runs as soon as it is parsed and sees only what
  // precedes it. It counts before adding its own paragraph, so page 1 reports 7.
  if (k % 2) html += kSmallScript;
  html += "</body></html>";
  return html;
}

// One section of the reference: a heading with its anchor, prose with links and inline
// code, a table of parameters, and a highlighted example.
void AppendDocsSection(std::string& html, int n) {
  // The index and the cross links of DocsPage aim at this id, so its "fn-" form has to stay the
  // same in the places that write it.
  const std::string id = "fn-" + std::to_string(n);
  const std::string name = "widget_part_" + std::to_string(n);
  html += "<section class=\"api\" id=\"" + id + "\"><h2><a class=\"anchor\" href=\"#" + id + "\">&sect;</a> <code>" +
          name + "()</code></h2>";
  for (int p = 0; p < 3; ++p) {
    // The modulo keeps the target among the sections that exist: section 795 with p = 0 links to
    // 802 % 800 = 2.
    html += "<p>Returns the part of the widget that <a href=\"#fn-" + std::to_string((n + p + 7) % kDocsSections) +
            "\"><code>widget_part_" + std::to_string((n + p + 7) % kDocsSections) +
            "()</code></a> lays out, or <code>NULL</code> when the widget has none. The value is owned by the "
            "widget; see <a href=\"#fn-" + std::to_string((n + 31) % kDocsSections) +
            "\">the ownership rules</a> and <em>Since 4." + std::to_string(n % 14) + "</em>.</p>";
  }
  html += "<table class=\"params\"><thead><tr><th>Parameter</th><th>Type</th><th>Direction</th><th>Description</th>"
          "</tr></thead><tbody>";
  for (int r = 0; r < 5; ++r) {
    // The type names repeat after 97, so section 96 uses GtkType96 in its first row and GtkType0
    // in its second. The direction alternates, starting and ending with "in".
    html += "<tr><td><code>arg" + std::to_string(r) + "</code></td><td><a href=\"#type-" + std::to_string((n + r) % 97) +
            "\"><code>GtkType" + std::to_string((n + r) % 97) + "*</code></a></td><td>" + (r % 2 ? "out" : "in") +
            "</td><td>The " + std::to_string(r) + "th value the call reads, nullable.</td></tr>";
  }
  html += "</tbody></table><div class=\"example\"><pre><code class=\"lang-c\">";
  for (int l = 0; l < 8; ++l) {
    // The newline at the end matters, since a pre element shows line breaks as written. The number
    // is section times step, for example 6 for section 3, step 2, so the examples differ from one
    // another.
    html += "<span class=\"kw\">static</span> <span class=\"ty\">int</span> <span class=\"fn\">" + name +
            "_step" + std::to_string(l) + "</span>(<span class=\"ty\">GtkWidget</span> *w) { " +
            "<span class=\"kw\">return</span> <span class=\"nu\">" + std::to_string(n * l) +
            "</span>; <span class=\"co\">/* step " + std::to_string(l) + " */</span> }\n";
  }
  html += "</code></pre></div></section>";
}

// Writes the index first and the sections after it, both counting over kDocsSections, so each
// index entry has its section.
std::string DocsPage() {
  std::string html =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Widget parts: reference</title>"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>"
      ":root{--fg:#1f2328;--bg:#fff;--link:#0969da;--code-bg:#f6f8fa;--border:#d0d7de}"
      "*{box-sizing:border-box}body{margin:0;font:16px/1.5 system-ui,sans-serif;color:var(--fg);background:var(--bg)}"
      "header{position:sticky;top:0;background:#24292f;color:#fff;padding:.5em 1em;z-index:2}"
      "header input{width:20em;padding:.2em .5em;border-radius:6px;border:1px solid #57606a}"
      ".layout{display:flex}nav.index{flex:0 0 16em;height:calc(100vh - 3em);overflow:auto;position:sticky;top:3em;"
      "border-right:1px solid var(--border);padding:1em;font-size:.9em}nav.index ul{list-style:none;margin:0;padding:0 0 0 .8em}"
      "nav.index a{display:block;padding:.1em .3em;border-radius:4px}nav.index a:hover{background:var(--code-bg)}"
      "main{flex:1;min-width:0;padding:1em 2em;max-width:60em}a{color:var(--link);text-decoration:none}a:hover{text-decoration:underline}"
      "h2{border-bottom:1px solid var(--border);padding-bottom:.3em;margin-top:2em}h2 .anchor{opacity:.3;font-size:.8em}"
      "code{font-family:ui-monospace,monospace;font-size:.9em;background:var(--code-bg);padding:.1em .3em;border-radius:4px}"
      "pre{background:var(--code-bg);padding:1em;overflow:auto;border-radius:6px;line-height:1.4}pre code{background:none;padding:0}"
      "table{border-collapse:collapse;margin:1em 0;width:100%}th,td{border:1px solid var(--border);padding:.3em .6em;text-align:left}"
      "thead th{background:var(--code-bg)}tbody tr:nth-child(2n){background:#fbfcfd}"
      ".kw{color:#cf222e}.ty{color:#8250df}.fn{color:#6639ba}.nu{color:#0550ae}.co{color:#6e7781;font-style:italic}"
      "footer{border-top:1px solid var(--border);padding:1em 2em;color:#57606a}"
      "</style></head><body><header><strong>Widget parts</strong> <input type=\"search\" placeholder=\"Search\"></header>"
      "<div class=\"layout\"><nav class=\"index\"><ul>";
  for (int n = 0; n < kDocsSections; ++n) {
    if (n % 50 == 0) html += "<li><strong>Group " + std::to_string(n / 50) + "</strong><ul>";
    html += "<li><a href=\"#fn-" + std::to_string(n) + "\">widget_part_" + std::to_string(n) + "</a></li>";
    // Closes a group after its 50th entry or after the last entry. The second test keeps the lists
    // balanced when the section count is no multiple of 50; with 800, entry 799 meets both tests
    // and the group still closes once.
    if (n % 50 == 49 || n + 1 == kDocsSections) html += "</ul></li>";
  }
  html += "</ul></nav><main><h1>Widget parts</h1><p>Every call of the widget-part interface, with its parameters "
          "and an example.</p>";
  for (int n = 0; n < kDocsSections; ++n) AppendDocsSection(html, n);
  // The script comes last so that its queries find the index links and code blocks already parsed.
  // Typing hides the list items whose text lacks the query; an empty query matches at position 0
  // and so shows them again.
  html +=
      "</main></div><footer>Generated reference.</footer>"
      "<script>(function(){var links=document.querySelectorAll('nav.index a');"
      "var q=document.querySelector('header input');q.addEventListener('input',function(){"
      "var t=q.value.toLowerCase();links.forEach(function(a){a.parentNode.style.display="
      "a.textContent.indexOf(t)<0?'none':'';});});"
      "document.querySelectorAll('pre').forEach(function(p){p.setAttribute('tabindex','0');});})();</script>"
      "</body></html>";
  return html;
}

std::string BigPage() {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Big soak page</title></head><body>"
      "<h1>A page of a few megabytes</h1>";
  // The size includes the head written above, and n only numbers the paragraphs.
  for (int n = 0; html.size() < kBigPageBytes; ++n) {
    // A ten-row table goes in before paragraphs 0, 50, 100 and so on, which mixes table layout
    // into the long run of text.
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

// Filled before the server listens and left unchanged afterwards, because responses point straight
// into these strings. The position in small is the page number.
struct Pages {
  std::vector<std::string> small;
  std::string big;
  std::string docs;
};

// Picks a prepared body by path alone and builds nothing per request, so the cost of making a page
// stays out of the measured load.
void Serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
  const Pages& pages = *static_cast<const Pages*>(data);
  const std::string p = path ? path : "";
  // Stays null unless a route matches, which is what leads to the 404 below.
  const std::string* body = nullptr;
  if (p == "/big") {
    body = &pages.big;
  } else if (p == "/docs") {
    body = &pages.docs;
  } else if (p.rfind("/page/", 0) == 0) {
    // Skips the six characters of "/page/", so "/page/7" gives 7. Text without a leading number
    // gives 0.
    const int k = atoi(p.c_str() + 6);
    // The range test guards the vector index: "/page/20" and "/page/-1" leave body null.
    if (k >= 0 && k < kSmallPages) body = &pages.small[k];
  }
  if (!body) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  // Keeps the response out of the HTTP cache, so returning to a page asks the server again.
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
  // Static memory means libsoup neither copies nor frees the bytes; the strings must therefore
  // outlive the server.
  soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, body->data(), body->size());
}

}  // namespace

int main() {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the bench that started it
  // Lives on main's stack for as long as the loop runs, which the pointer given to the handler and
  // the static responses rely on.
  Pages pages;
  for (int k = 0; k < kSmallPages; ++k) pages.small.push_back(SmallPage(k));
  pages.big = BigPage();
  pages.docs = DocsPage();

  SoupServer* server = soup_server_new(nullptr, nullptr);
  // A null path registers Serve for requests of whatever path, so unknown addresses get its 404
  // too.
  soup_server_add_handler(server, nullptr, Serve, &pages, nullptr);
  GError* error = nullptr;
  // Port 0 lets the system choose a free port, so a run needs no fixed one; the choice has to be
  // read back afterwards.
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    fprintf(stderr, "soak_server: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  const int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  printf("port %d\n", port);
  // Needed because stdout is block-buffered when it is a pipe: the line would otherwise sit in the
  // buffer while the loop runs and the reader waits.
  fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // GLib delivers the signal as a main loop source rather than in signal context, so the callback
  // may call g_main_loop_quit. The run then returns and the cleanup below takes place.
  g_unix_signal_add(SIGTERM, [](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  // Released while pages still exists, as that is destroyed only when main returns.
  g_object_unref(server);
  return 0;
}
