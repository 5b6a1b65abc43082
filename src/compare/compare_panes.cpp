/*
 * Runs each comparison as a chain: a script lists the text blocks of both pages, the answers are
 * parsed and, once both are in, matched on a worker thread, and the result returns to the main
 * context, which marks the pages and sets the state. Switching on, a page load or a pane taking
 * another page starts the chain. Each start raises a generation number, so that answers to an
 * earlier one are dropped. The script leaves an object with its block list in each page, and
 * marking and stepping address blocks by their index in that list.
 */
#include "compare/compare_panes.h"

#include <glib.h>
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/own_world.h"
#include "engine/web_browser.h"
#include "reading/linked_scroll.h"

namespace zlv {
namespace {

constexpr gint64 kReadEvery = G_USEC_PER_SEC;  // a page that keeps changing is read again at most this often
// The reference line that matching blocks share: a third down the view, where a reader's
// eyes are, rather than the view's top edge.
constexpr double kReadingLine = 1.0 / 3;

// Reads the page's text blocks, in reading order, as one text: per block its kind, top,
// height and text, fields divided by U+001F and blocks by U+001E. The blocks and their
// text nodes stay in the world for marking.
constexpr char kReader[] = R"JS((() => {
  const BLOCKS = 'h1,h2,h3,h4,h5,h6,p,li,dt,dd,tr,pre,blockquote,figcaption,caption';
  const LOOSE = 'td,th,div,section,article,main,aside,header,footer,nav,form,body';
  const SKIP = new Set(['script', 'style', 'noscript', 'template', 'textarea', 'select', 'option', 'head']);
  const kindOf = (el) => {
    const t = el.localName;
    if (/^h[1-6]$/.test(t)) return 0;
    if (t === 'li') return 2;
    if (t === 'tr') return 3;
    if (t === 'pre') return 4;
    if (BLOCKS.split(',').includes(t)) return 1;
    return 5;
  };
  if (window.__zelvaneCompare) window.__zelvaneCompare.clear();
  const root = document.body || document.documentElement;
  const blocks = [];
  if (root) {
    const byElement = new Map();
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const parent = n.parentElement;
      if (!parent || SKIP.has(parent.localName)) continue;
      const el = parent.closest(BLOCKS) || parent.closest(LOOSE) || root;
      let b = byElement.get(el);
      if (!b) {
        if (!n.data.trim()) continue;
        b = {el, nodes: [], starts: [], text: '', cell: null};
        byElement.set(el, b);
        blocks.push(b);
      }
      const cell = parent.closest('td,th');
      if (b.nodes.length && cell !== b.cell) b.text += '\n';
      b.cell = cell;
      b.starts.push(b.text.length);
      b.nodes.push(n);
      b.text += n.data;
    }
  }
  const shown = blocks.filter((b) => { const r = b.el.getBoundingClientRect(); return r.width > 0 || r.height > 0; });
  const FACES = ['zelvane-only', 'zelvane-changed', 'zelvane-moved', 'zelvane-words'];
  const NAMES = [...FACES, ...FACES.map((n) => n + '-dark'), 'zelvane-gap', 'zelvane-gap-end'];
  // The luminance of a computed colour; a text reads on a light face below this.
  const luminance = (css) => {
    const m = /rgba?\(([\d.]+), ([\d.]+), ([\d.]+)/.exec(css);
    if (!m) return 0;
    const c = [m[1], m[2], m[3]].map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  };
  const onDark = (node) => { const el = node.parentElement; return !!el && luminance(getComputedStyle(el).color) > 0.18; };
  window.__zelvaneCompare = {
    blocks: shown,
    clear() { for (const name of NAMES) CSS.highlights.delete(name); },
    mark(spec) {
      this.clear();
      const made = {};
      for (const name of NAMES) {
        const h = new Highlight();
        h.priority = name.startsWith('zelvane-words') ? 2 : name.startsWith('zelvane-gap') ? 3 : 1;
        made[name] = h;
      }
      const add = (name, node, r) => made[onDark(node) ? name + '-dark' : name].add(r);
      const whole = (name, i) => {
        const b = this.blocks[i];
        if (!b) return;
        for (const n of b.nodes) { const r = document.createRange(); r.selectNodeContents(n); add(name, n, r); }
      };
      spec.only.forEach((i) => whole('zelvane-only', i));
      spec.changed.forEach((i) => whole('zelvane-changed', i));
      spec.moved.forEach((i) => whole('zelvane-moved', i));
      for (const [i, from, to] of spec.words) {
        const b = this.blocks[i];
        if (!b) continue;
        b.nodes.forEach((n, k) => {
          const s = Math.max(from, b.starts[k]), e = Math.min(to, b.starts[k] + n.data.length);
          if (s >= e) return;
          const r = document.createRange();
          r.setStart(n, s - b.starts[k]);
          r.setEnd(n, e - b.starts[k]);
          add('zelvane-words', n, r);
        });
      }
      for (const [i, atEnd] of spec.gaps) {
        const b = this.blocks[i];
        if (!b) continue;
        const r = document.createRange();
        r.selectNodeContents(atEnd ? b.nodes[b.nodes.length - 1] : b.nodes[0]);
        made[atEnd ? 'zelvane-gap-end' : 'zelvane-gap'].add(r);
      }
      for (const name of NAMES) CSS.highlights.set(name, made[name]);
    },
    go(i, line) {
      const b = this.blocks[i];
      const y = b ? b.el.getBoundingClientRect().top + window.scrollY : document.documentElement.scrollHeight;
      const top = Math.max(0, y - line);
      if (window.__zelvaneLink) window.__zelvaneLink.go(top);
      else window.scrollTo({top, left: window.scrollX, behavior: 'instant'});
    },
    off() { this.clear(); delete window.__zelvaneCompare; },
  };
  return shown.map((b) => {
    const r = b.el.getBoundingClientRect();
    return [kindOf(b.el), r.top + window.scrollY, r.height, b.text.replace(/[\u001e\u001f]/g, ' ')].join('\u001f');
  }).join('\u001e');
})();)JS";

// The marks' faces. The engine draws a marked text in the page's own colour, so each
// mark has a light face for dark text and a dark one for light text (each 6:1 or more
// against black or white), and the page's script takes the one its text reads on best.
std::string MarkSheet() {
  struct Mark {
    const char* name;
    const char* face;
  };
  // These names have to match the ones the page's script registers: its four faces, and each of
  // them again with "-dark" for light text.
  const Mark marks[] = {{"zelvane-only", "#c9f2c9"},         {"zelvane-only-dark", "#124a1f"},
                        {"zelvane-changed", "#fff0b3"},      {"zelvane-changed-dark", "#4a3b00"},
                        {"zelvane-moved", "#dbe4ff"},        {"zelvane-moved-dark", "#1f2f5c"},
                        {"zelvane-words", "#ffc266"},        {"zelvane-words-dark", "#7a4a00"}};
  std::string css;
  // The sheet is added at user level, where an !important declaration wins even over an !important
  // one of the page.
  for (const Mark& m : marks)
    css += std::string("::highlight(") + m.name + ") { background-color: " + m.face + " !important; }\n";
  // A gap is drawn as a line, not a background, because the block that carries it can have a mark
  // of its own: an overline above the block that follows the gap, an underline below the last
  // block.
  for (const char* name : {"zelvane-gap", "zelvane-gap-end"})
    css += std::string("::highlight(") + name + ") { text-decoration-line: " +
           (std::string(name) == "zelvane-gap" ? "overline" : "underline") +
           " !important; text-decoration-color: #d00000 !important; text-decoration-thickness: 3px !important; }\n";
  return css;
}

// Takes apart what the reader script joined: U+001E between blocks, U+001F between the four fields
// kind, top, height and text. The order is kept, since a block's position in this list is later
// sent back to the script as its index.
std::vector<TextBlock> ParseBlocks(const std::string& text) {
  std::vector<TextBlock> blocks;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\x1e', at);
    // No separator follows the last block, so it runs to the end of the text; `at` then lies past
    // the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string_view one(text.data() + at, end - at);
    at = end + 1;
    // A missing separator carries npos on to the later ones, so testing f3 alone tells whether all
    // three were found.
    size_t f1 = one.find('\x1f'), f2 = f1 == std::string_view::npos ? f1 : one.find('\x1f', f1 + 1),
           f3 = f2 == std::string_view::npos ? f2 : one.find('\x1f', f2 + 1);
    if (f3 == std::string_view::npos) continue;
    TextBlock b;
    const int kind = std::atoi(std::string(one.substr(0, f1)).c_str());
    // The script's kindOf numbers the kinds in the order of BlockKind, 0 for Heading to 5 for
    // Other, so the two have to change together. A number outside that range becomes Other.
    b.kind = kind >= 0 && kind <= static_cast<int>(BlockKind::Other) ? static_cast<BlockKind>(kind) : BlockKind::Other;
    // The script writes numbers with a decimal point whatever the locale, and g_ascii_strtod reads
    // them the same way where plain strtod might expect a comma.
    b.top = g_ascii_strtod(std::string(one.substr(f1 + 1, f2 - f1 - 1)).c_str(), nullptr);
    b.height = g_ascii_strtod(std::string(one.substr(f2 + 1, f3 - f2 - 1)).c_str(), nullptr);
    if (!std::isfinite(b.top) || !std::isfinite(b.height)) continue;
    b.text = std::string(one.substr(f3 + 1));
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// The page's script counts text in UTF-16 units; the comparison in UTF-8 bytes.
size_t Utf16Units(const std::string& text, size_t bytes) {
  // Counts characters by their lead bytes. For an "a", a euro sign and an emoji (1 + 3 + 4 = 8
  // bytes) the result is 1 + 1 + 2 = 4 units, as a four-byte character takes a surrogate pair in
  // UTF-16.
  size_t units = 0;
  for (size_t i = 0; i < bytes && i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Writes a script array: 3 and 7 give "[3,7]", no items give "[]".
std::string List(const std::vector<size_t>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + std::to_string(items[i]);
  return out + "]";
}

// The marks of one page, as the script's mark() takes them.
std::string MarkSpec(const std::vector<BlockResult>& mine, const std::vector<TextBlock>& blocks,
                     const std::vector<Difference>& differences, bool isA) {
  std::vector<size_t> only, changed, moved;
  // Both start as a lone bracket, so a size above 1 means that an entry is already there and a
  // comma has to come first.
  std::string words = "[", gaps = "[";
  for (size_t i = 0; i < mine.size(); ++i) {
    switch (mine[i].mark) {
      case BlockMark::OnlyHere: only.push_back(i); break;
      case BlockMark::Moved: moved.push_back(i); break;
      case BlockMark::Changed:
        changed.push_back(i);
        // Each span becomes [block, from, to] with both ends converted. In pure ASCII text, bytes
        // 6 to 11 of block 4 give [4,6,11]; every two-byte character before the span lowers both
        // numbers by one.
        for (const TextSpan& s : mine[i].changedWords) {
          if (words.size() > 1) words += ',';
          words += "[" + std::to_string(i) + "," + std::to_string(Utf16Units(blocks[i].text, s.begin)) + "," +
                   std::to_string(Utf16Units(blocks[i].text, s.end)) + "]";
        }
        break;
      case BlockMark::Same: break;
    }
  }
  // Where the other page has blocks this one lacks: over the block that follows, or under
  // the last one when they come at the end.
  for (const Difference& d : differences) {
    // A Difference holds the runs of both pages; isA selects which is this page's own and which
    // the other's.
    const size_t begin = isA ? d.aBegin : d.bBegin, end = isA ? d.aEnd : d.bEnd;
    const size_t otherBegin = isA ? d.bBegin : d.aBegin, otherEnd = isA ? d.bEnd : d.aEnd;
    // Only an empty run here against a filled one there is a gap; blocks of this page's own run
    // get their marks in the loop above. With no blocks at all there is nothing to hang a line on,
    // and size() - 1 below would wrap around.
    if (begin != end || otherBegin == otherEnd || blocks.empty()) continue;
    if (gaps.size() > 1) gaps += ',';
    // With 5 blocks, a gap before block 2 gives [2,false], and one at the end, where begin is 5,
    // gives [4,true].
    gaps += begin < blocks.size() ? "[" + std::to_string(begin) + ",false]"
                                  : "[" + std::to_string(blocks.size() - 1) + ",true]";
  }
  // The keys are the ones mark() reads. All values are numbers or booleans, so the text can go
  // into a script call without escaping.
  return "{\"only\":" + List(only) + ",\"changed\":" + List(changed) + ",\"moved\":" + List(moved) +
         ",\"words\":" + words + "],\"gaps\":" + gaps + "]}";
}

}  // namespace

ComparePanes::ComparePanes(WebBrowser& first, WebBrowser& second, LinkedScroll& link)
    : panes_{&first, &second}, link_(link) {
  // Pages trade panes, and a pane takes a page of another: what is compared changes.
  for (WebBrowser* b : panes_)
    b->signal_page_taken().connect([this](const std::string&) {
      // The load handlers sit on the views themselves, so they are taken off the old ones and put
      // on whatever views the panes hold now before a new reading is asked for.
      if (!on_) return;
      UnwatchPages();
      WatchPages();
      Again();
    });
}

// Late callbacks test whether alive_ still exists, not the value it holds. It therefore must have
// no other lasting owner, or they would go on to use a destroyed object.
ComparePanes::~ComparePanes() {
  *alive_ = false;
  state_changed_.clear();  // whoever listened may be gone already
  // Switching off also clears the placer, the timer and the load handlers, all of which hold a
  // pointer to this object.
  if (on_) SetOn(false);
}

void ComparePanes::SetOn(bool on) {
  // A repeated call must do nothing: a second switching on would connect the load handlers twice.
  if (on == on_) return;
  on_ = on;
  // Matching that is still running on its thread is checked only against this number when it
  // returns, so raising it is what keeps it from marking pages after switching off.
  ++generation_;
  if (on) {
    WatchPages();
    link_.SetPlacer([this](int from, double top, double view, double otherView) {
      return Place(from, top, view, otherView);
    });
    Read();
    return;
  }
  // A reading still waiting on the timer would otherwise start after the switch.
  again_.disconnect();
  link_.SetPlacer({});
  Unmark();
  // Unmark removes the sheet and the highlights; off() also deletes the object holding the block
  // list from the page.
  for (WebBrowser* b : panes_) RunInOwnWorld(b->view(), "if (window.__zelvaneCompare) window.__zelvaneCompare.off();");
  UnwatchPages();
  result_ = {};
  have_result_ = false;
  blocks_ = {};
  shown_ = -1;
  SetState("");
}

void ComparePanes::WatchPages() {
  for (WebBrowser* b : panes_) {
    // The reference keeps the view alive until UnwatchPages has disconnected the handler, even if
    // the pane has let go of it by then.
    WebKitWebView* view = WEBKIT_WEB_VIEW(g_object_ref(b->view()));
    watched_.push_back({view, g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this)});
  }
}

void ComparePanes::UnwatchPages() {
  for (const Watched& w : watched_) {
    g_signal_handler_disconnect(w.view, w.handler);
    g_object_unref(w.view);
  }
  watched_.clear();
}

void ComparePanes::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* compare = static_cast<ComparePanes*>(self);
  // Committed means a new document has replaced the one that was compared, finished that the rest
  // of its text has arrived; both call for a new reading.
  if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) compare->Again();
}

void ComparePanes::Again() {
  // While a reading is waiting, further requests join it, so a burst of load events costs one
  // reading.
  if (!on_ || again_.connected()) return;
  // In microseconds. If the last reading began 300 ms ago, 700 ms remain; if it is more than a
  // second old, the value is negative and the clamp makes it 0, which runs on the next turn of the
  // main loop.
  const gint64 wait = last_read_ + kReadEvery - g_get_monotonic_time();
  again_ = Glib::signal_timeout().connect(
      [this] {
        Read();
        return false;
      },
      static_cast<unsigned>(std::clamp<gint64>(wait / 1000, 0, kReadEvery / 1000)));
}

void ComparePanes::Read() {
  last_read_ = g_get_monotonic_time();
  // From here on, answers to earlier readings and matchings no longer count; clearing read_ as
  // well makes sure that both lists come from this reading.
  const unsigned generation = ++generation_;
  read_ = {};
  // A repeated reading leaves the earlier count showing until the new one is known.
  if (!have_result_) SetState("Comparing...");
  for (int pane = 0; pane < 2; ++pane) {
    struct Asked {
      ComparePanes* self;
      std::weak_ptr<bool> alive;
      int pane;
      unsigned generation;
    };
    // One request per pane, owned by its callback, which frees it on every path. It carries the
    // generation and a weak pointer, because this object may be gone when the page answers.
    auto* asked = new Asked{this, alive_, pane, generation};
    webkit_web_view_evaluate_javascript(
        panes_[pane]->view(), kReader, -1, kOwnWorld, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
          std::optional<std::vector<TextBlock>> blocks;
          if (value && jsc_value_is_string(value)) {
            gchar* text = jsc_value_to_string(value);
            blocks = ParseBlocks(text ? text : "");
            g_free(text);
          } else if (error) {
            // A page with no document (still loading, or its process gone) has nothing to compare yet.
            g_debug("compare_panes.cpp: reading the blocks: %s", error->message);
          }
          if (value) g_object_unref(value);
          if (error) g_error_free(error);
          // The weak pointer is tested before self is touched. A failed reading is passed on as an
          // empty optional, so that its pane still counts as having answered.
          if (asked->alive.lock()) asked->self->GotBlocks(asked->pane, asked->generation, std::move(blocks));
        },
        asked);
  }
}

void ComparePanes::GotBlocks(int pane, unsigned generation, std::optional<std::vector<TextBlock>> blocks) {
  if (!on_ || generation != generation_) return;
  // A failed reading is stored as an empty list, since an empty optional means "not answered yet"
  // on the next line and the state would stay at "Comparing...".
  read_[pane] = blocks ? std::move(blocks) : std::vector<TextBlock>{};
  if (!read_[0] || !read_[1]) return;
  if (read_[0]->empty() || read_[1]->empty()) {
    Unmark();
    have_result_ = false;
    result_ = {};
    SetState("Nothing to compare");
    return;
  }
  // The matching runs on a thread of its own; its answer comes back to this one, and is
  // dropped if another reading or the end of Compare came first.
  auto a = std::make_shared<std::vector<TextBlock>>(std::move(*read_[0]));
  auto b = std::make_shared<std::vector<TextBlock>>(std::move(*read_[1]));
  read_ = {};
  std::weak_ptr<bool> alive = alive_;
  // The thread works only on the two shared lists and merely passes `this` along. Members are used
  // again only in the main context, after the checks for life and generation.
  std::thread([this, alive, generation, a, b] {
    auto result = std::make_shared<Comparison>(CompareBlocks(*a, *b));
    Glib::MainContext::get_default()->invoke([this, alive, generation, a, b, result] {
      if (alive.lock() && generation == generation_) {
        // The blocks are replaced together with the result made from them, because Place and
        // MarkSpec use the same index for both.
        blocks_ = {std::move(*a), std::move(*b)};
        Compared(generation, std::move(*result));
      }
      return false;
    });
  }).detach();
}

void ComparePanes::Compared(unsigned, Comparison result) {
  result_ = std::move(result);
  have_result_ = true;
  // The place reached by stepping survives a new comparison as long as it still exists: with
  // shown_ at 4 and only 3 differences left, stepping starts afresh.
  if (shown_ >= static_cast<int>(result_.differences.size())) shown_ = -1;
  Mark();
  const size_t n = result_.differences.size();
  SetState(n == 0 ? "No differences" : n == 1 ? "1 difference" : std::to_string(n) + " differences");
}

void ComparePanes::Mark() {
  // A style sheet belongs to a view's content manager, and a pane can come to show a view with
  // another one. If either differs from the one the sheet was added to, it is taken out of both
  // and made anew.
  if (!sheet_ || sheet_in_[0] != webkit_web_view_get_user_content_manager(panes_[0]->view()) ||
      sheet_in_[1] != webkit_web_view_get_user_content_manager(panes_[1]->view())) {
    Unmark();
    sheet_ = webkit_user_style_sheet_new(MarkSheet().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
      // The reference lets Unmark remove the sheet from this very manager later, whatever the pane
      // shows by then.
      sheet_in_[i] = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(panes_[i]->view())));
      webkit_user_content_manager_add_style_sheet(sheet_in_[i], sheet_);
    }
  }
  for (int i = 0; i < 2; ++i) {
    const std::string spec = MarkSpec(i == 0 ? result_.a : result_.b, blocks_[i], result_.differences, i == 0);
    // mark() drops the page's earlier highlights before setting new ones. A page without the
    // object, such as one loaded since the reading, is left alone.
    RunInOwnWorld(panes_[i]->view(), "if (window.__zelvaneCompare) window.__zelvaneCompare.mark(" + spec + ");");
  }
}

void ComparePanes::Unmark() {
  // Without a sheet nothing has been marked by this object, so calling this twice does no harm.
  if (!sheet_) return;
  for (WebKitUserContentManager*& manager : sheet_in_) {
    if (!manager) continue;
    webkit_user_content_manager_remove_style_sheet(manager, sheet_);
    g_object_unref(manager);
    manager = nullptr;
  }
  webkit_user_style_sheet_unref(sheet_);
  sheet_ = nullptr;
  // This clears the highlights but leaves the block list in the page, so that Mark can call this
  // first and then mark the same blocks.
  for (WebBrowser* b : panes_) RunInOwnWorld(b->view(), "if (window.__zelvaneCompare) window.__zelvaneCompare.clear();");
}

void ComparePanes::Next() { Go(+1); }
void ComparePanes::Previous() { Go(-1); }

void ComparePanes::Go(int step) {
  const int n = static_cast<int>(result_.differences.size());
  if (!on_ || n == 0) return;
  // Wraps at both ends. With 5 differences, Next from 4 gives 5 % 5 = 0. Previous from 0 gives -1,
  // which % leaves negative, so 5 is added to reach 4. With none shown yet, Next takes 0 and
  // Previous 4.
  shown_ = shown_ < 0 ? (step > 0 ? 0 : n - 1) : ((shown_ + step) % n + n) % n;
  const Difference& d = result_.differences[static_cast<size_t>(shown_)];
  // Both at one height from the views' tops, so the two stand side by side. A side with
  // nothing of its own there goes to the block the other side's blocks stand before.
  const double line =
      std::min(panes_[0]->widget().get_height(), panes_[1]->widget().get_height()) * kReadingLine;
  // With views 900 and 600 high, the line lies 200 down in both. An index equal to the number of
  // blocks finds none in the script, which then aims for the end of the page.
  RunInOwnWorld(panes_[0]->view(), "if (window.__zelvaneCompare) window.__zelvaneCompare.go(" +
                                       std::to_string(d.aBegin) + "," + std::to_string(line) + ");");
  RunInOwnWorld(panes_[1]->view(), "if (window.__zelvaneCompare) window.__zelvaneCompare.go(" +
                                       std::to_string(d.bBegin) + "," + std::to_string(line) + ");");
  SetState(std::to_string(shown_ + 1) + " of " + std::to_string(n) + " differences");
}

std::optional<double> ComparePanes::Place(int from, double top, double view, double otherView) const {
  // The result holds one entry per block, and a mismatch would pair entries with the wrong blocks.
  // While a new reading is under way, the earlier result goes on placing the panes.
  if (!have_result_ || result_.a.size() != blocks_[0].size() || result_.b.size() != blocks_[1].size())
    return std::nullopt;
  // One line at one height from both views' tops.
  const double offset = std::min(view, otherView) * kReadingLine;
  // The mapping works on the reading line, not the view's top. With an offset of 200 and the
  // leader at 1000, place 1200 is looked up, and 200 is taken off the answer to get the follower's
  // top.
  return FollowerPlace(result_, blocks_[0], blocks_[1], from == 0, top + offset) - offset;
}

void ComparePanes::SetState(std::string state) {
  // Listeners hear only of real changes, so setting the same text again emits nothing.
  if (state == state_) return;
  state_ = std::move(state);
  state_changed_.emit(state_);
}

}  // namespace zlv
