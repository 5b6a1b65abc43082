/*
 * Turns typing in an address entry into a ranked popup list and an inline completion. A change to
 * the focused entry runs Update(), which gathers history pages and favorites, ranks them and
 * rewrites a fixed set of rows; when the text grew, an idle callback then runs Complete(). Keys
 * reach OnKey() before the entry, and a chosen row or an accepted completion leaves through Go().
 * The flag setting_ marks text changes made from here, so that they do not start another round.
 * Row 0 is the typed text, so row i shows listed_[i - 1].
 */
#include "history/address_suggestions.h"

#include <glib.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/root.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "history/history.h"
#include "search/host_span.h"

namespace zlv {
namespace {

constexpr size_t kShownSuggestions = 8;
// Pages the store gives for the ranking to choose from.
constexpr size_t kCandidates = 100;

// The text with each typed word where it begins a word (or the text) in bold.
std::string Marked(const std::string& text, const std::vector<std::string>& words) {
  // Words are looked for in the lowercased copy but marked in the original. If lowercasing changed
  // the byte length, the offsets would not fit, and the text stays unmarked.
  const std::string lower = LowerCase(text);
  std::vector<bool> bold(text.size(), false);
  if (lower.size() == text.size()) {  // the marks can be placed by byte
    for (const std::string& w : words) {
      for (size_t at = lower.find(w); at != std::string::npos; at = lower.find(w, at + 1)) {
        // Only the first match at the start of a word is marked. For "art" in "smart art", the
        // match at 2 follows an "m" and is passed over; the one at 6 follows a space, so bytes 6
        // to 8 become bold.
        if (at == 0 || !g_ascii_isalnum(lower[at - 1])) {
          std::fill(bold.begin() + static_cast<long>(at), bold.begin() + static_cast<long>(at + w.size()), true);
          break;
        }
      }
    }
  }
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && bold[j] == bold[i]) ++j;
    // Never split a character: extend a run to the end of the character it ends in.
    while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    // Each run is escaped after it is cut: escaping the whole text first would shift the byte
    // offsets of the marks, and escaping afterwards would spoil the bold tags.
    const std::string part = Glib::Markup::escape_text(text.substr(i, j - i));
    out += bold[i] ? "<b>" + part + "</b>" : part;
    i = j;
  }
  return out;
}

Gtk::Label& RowLabel() {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_xalign(0);
  l->set_ellipsize(Pango::EllipsizeMode::END);
  l->set_max_width_chars(60);
  return *l;
}

}  // namespace

AddressSuggestions::AddressSuggestions(Gtk::Entry& entry, Gtk::Widget& keys, bool below, Hooks hooks)
    : entry_(entry), hooks_(std::move(hooks)) {
  popover_.set_parent(entry_);
  popover_.set_position(below ? Gtk::PositionType::BOTTOM : Gtk::PositionType::TOP);
  // Without autohide or focus of its own, the popup leaves the keyboard to the entry while it is
  // open; closing it is up to Hide().
  popover_.set_autohide(false);
  popover_.set_has_arrow(false);
  popover_.set_can_focus(false);
  popover_.add_css_class("zlv-suggestions");
  list_.set_can_focus(false);
  list_.set_selection_mode(Gtk::SelectionMode::SINGLE);
  list_.set_activate_on_single_click(true);
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) { Open(row->get_index()); });
  // The rows are made once and written anew at each key: new widgets for each would
  // cost the key's frame their styling and layout.
  for (size_t i = 0; i <= kShownSuggestions; ++i) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    box->set_margin(3);
    Row row{Gtk::make_managed<Gtk::ListBoxRow>(), &RowLabel(), &RowLabel()};
    row.address->add_css_class("dim-label");
    box->append(*row.title);
    box->append(*row.address);
    row.row->set_child(*box);
    list_.append(*row.row);
    rows_.push_back(row);
  }
  popover_.set_child(list_);

  entry_.signal_changed().connect([this] {
    if (setting_) return;
    // The focus normally sits on the text widget inside the entry, not on the entry itself, so
    // descendants count as well.
    const Gtk::Widget* focus = entry_.get_root() ? entry_.get_root()->get_focus() : nullptr;
    const bool typed = focus && (focus == &entry_ || focus->is_ancestor(entry_));
    // The box filled with the pane's address shows whose page it is; what the user
    // types is plain, and gets suggestions.
    if (!typed) {
      StressHost();
      return;
    }
    if (stressed_) {
      Pango::AttrList plain;
      entry_.set_attributes(plain);
      stressed_ = false;
    }
    Update();
  });
  entry_.signal_unmap().connect([this] { Hide(); });
  // The box opened: what the first key needs is read while the user starts typing.
  auto focus = Gtk::EventControllerFocus::create();
  focus->signal_enter().connect([this] {
    // Dropping the earlier callback keeps repeated focus changes from queueing several reads. The
    // low priority lets more urgent work in the main loop go first.
    prepare_.disconnect();
    prepare_ = Glib::signal_idle().connect(
        [] {
          History::Get().PrepareSuggestions();
          return false;
        },
        Glib::PRIORITY_LOW);
  });
  entry_.add_controller(focus);
  auto controller = Gtk::EventControllerKey::create();
  // In the capture phase the ancestor gets the key before the entry can use it for cursor movement
  // or activation. It also sees keys meant for its other children, hence the focus test below.
  controller->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  controller->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        const Gtk::Widget* focus = entry_.get_root() ? entry_.get_root()->get_focus() : nullptr;
        if (!focus || !(focus == &entry_ || focus->is_ancestor(entry_))) return false;
        return OnKey(key);
      },
      false);
  keys.add_controller(controller);
}

AddressSuggestions::~AddressSuggestions() {
  // A waiting idle callback would use this object after it is gone. The popover was attached with
  // set_parent, so it has to be detached by hand.
  idle_.disconnect();
  prepare_.disconnect();
  popover_.unparent();
}

void AddressSuggestions::StressHost() {
  const std::string text = entry_.get_text();
  const auto [from, to] = HostSpan(text);
  Pango::AttrList attributes;
  if (to > from) {
    auto bold = Pango::Attribute::create_attr_weight(Pango::Weight::BOLD);
    // Pango counts these indexes in bytes, not characters. With an empty span the attribute list
    // stays empty, which also removes an earlier bold host.
    bold.set_start_index(static_cast<unsigned>(from));
    bold.set_end_index(static_cast<unsigned>(to));
    attributes.insert(bold);
  }
  entry_.set_attributes(attributes);
  stressed_ = to > from;
}

void AddressSuggestions::Hide() {
  // A completion still waiting must not change the text once the list is closed.
  idle_.disconnect();
  popover_.popdown();
  completion_.clear();
  completedURL_.clear();
}

void AddressSuggestions::Update() {
  const std::string text = entry_.get_text();
  const bool grew = text.size() > lastLength_;
  lastLength_ = text.size();
  typed_ = text;
  completion_.clear();
  completedURL_.clear();
  const std::vector<std::string> words = TypedWordsOf(text);
  if (words.empty()) {
    Hide();
    return;
  }
  std::vector<HistoryPage> pages = History::Get().PagesWith(words, kCandidates);
  if (hooks_.favorites) {
    const std::vector<HistoryPage> favorites = hooks_.favorites();
    pages.insert(pages.end(), favorites.begin(), favorites.end());
  }
  listed_ = RankSuggestions(pages, text, g_get_real_time(), kShownSuggestions);

  auto write = [](Gtk::Label& label, const std::string& markup) {
    // Unchanged labels are left alone to spare their layout, and an empty one is hidden so that it
    // takes no height.
    if (std::string(label.get_label()) != markup) label.set_markup(markup);
    label.set_visible(!markup.empty());
  };
  write(*rows_[0].title, Glib::Markup::escape_text(hooks_.describeTyped ? hooks_.describeTyped(text) : text));
  write(*rows_[0].address, "");
  for (size_t i = 1; i < rows_.size(); ++i) {
    // With three suggestions, rows 1 to 3 are shown and the rest are hidden but kept for the next
    // key.
    const bool used = i <= listed_.size();
    rows_[i].row->set_visible(used);
    if (!used) continue;
    const Suggestion& s = listed_[i - 1];
    write(*rows_[i].title, Marked(s.title.empty() ? s.url : s.title, words));
    write(*rows_[i].address, "<small>" + Marked(s.url, words) + "</small>");
  }
  // A row chosen for the earlier text must not decide what Enter opens now.
  list_.unselect_all();
  const int width = std::max(entry_.get_width(), 300);
  int requested = -1, height = -1;
  popover_.get_size_request(requested, height);
  if (requested != width) popover_.set_size_request(width, -1);
  if (!popover_.get_visible()) popover_.popup();
  // Completed after the change is done with: the box's text cannot change inside it.
  // (and only when the user typed at the end, which is where the cursor then stands).
  idle_.disconnect();
  if (grew) {
    idle_ = Glib::signal_idle().connect([this, text] {
      // The text or cursor may have moved on before the callback runs. Cursor positions count
      // characters while size() counts bytes: "é" is two bytes but one position.
      if (std::string(entry_.get_text()) == text &&
          entry_.get_position() == static_cast<int>(g_utf8_strlen(text.c_str(), -1)))
        Complete(text);
      return false;
    });
  }
}

void AddressSuggestions::Complete(const std::string& typed) {
  if (listed_.empty() || !listed_[0].beginsAddress) return;
  const std::string address = AddressForMatching(listed_[0].url);
  if (address.size() <= typed.size() || LowerCase(address.substr(0, typed.size())) != LowerCase(typed)) return;
  // The user's own letters are kept as typed and only the rest is added: "Exa" with example.org
  // becomes "Example.org".
  const std::string whole = typed + address.substr(typed.size());
  setting_ = true;
  entry_.set_text(whole);
  setting_ = false;
  // Recorded so that shortening the completion does not look like growth. If "ex" became
  // example.org, one Backspace at the end leaves 10 bytes against 11; measured against the typed
  // 2, it would be completed again.
  lastLength_ = whole.size();
  entry_.select_region(static_cast<int>(g_utf8_strlen(typed.c_str(), -1)), -1);
  completion_ = whole;
  completedURL_ = listed_[0].url;
}

bool AddressSuggestions::OnKey(guint key) {
  if (!Shown()) return false;
  Gtk::ListBoxRow* chosen = list_.get_selected_row();
  const int rows = static_cast<int>(listed_.size()) + 1;
  switch (key) {
    case GDK_KEY_Escape:
      Hide();
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: {
      const bool down = key == GDK_KEY_Down || key == GDK_KEY_KP_Down;
      int at = chosen ? chosen->get_index() : -1;
      // The choice stops at both ends. With nothing chosen at is -1, so Down and Up both go to row
      // 0; with three suggestions Down stops at row 3, short of the hidden rows.
      at = down ? std::min(at + 1, rows - 1) : std::max(at - 1, 0);
      list_.select_row(*list_.get_row_at_index(at));
      return true;
    }
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      if (chosen) {
        Open(chosen->get_index());
        return true;
      }
      // An untouched completion opens the suggestion's full address rather than the form shown in
      // the box. It is copied first because Hide() clears completedURL_.
      if (!completion_.empty() && std::string(entry_.get_text()) == completion_) {
        const std::string url = completedURL_;
        Hide();
        Go(url);
        return true;
      }
      Hide();
      return false;  // the box's own Go, with the text as typed
    default:
      return false;
  }
}

void AddressSuggestions::Open(int row) {
  // Row 0 uses typed_, which leaves out any completion now in the box.
  const std::string text = row <= 0 ? typed_ : listed_[static_cast<size_t>(row - 1)].url;
  Hide();
  if (!text.empty()) Go(text);
}

void AddressSuggestions::Go(const std::string& text) {
  // Text that go puts in the box while it runs would otherwise count as typing when the box has
  // the focus, and open the list again. Unlike the other two hooks, go is called without a test
  // and must be set.
  setting_ = true;
  hooks_.go(text);
  setting_ = false;
}

}  // namespace zlv
