#include "history/address_suggestions.h"

#include <glib.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/root.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "history/history.h"
#include "platform/caption_text.h"
#include "search/host_span.h"
#include "search/inline_completion.h"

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

void WriteRow(Gtk::Label& label, const std::string& markup) {
  if (std::string(label.get_label()) != markup) label.set_markup(markup);
  label.set_visible(!markup.empty());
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
    if (!setting_) Changed();
  });
  entry_.signal_unmap().connect([this] { Hide(); });
  // A click in the box puts the cursor where the user wants it: a completion there
  // becomes part of the text.
  auto click = Gtk::GestureClick::create();
  click->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  click->signal_pressed().connect([this](int, double, double) { completion_.clear(); }, false);
  entry_.add_controller(click);
  // The box opened: what the first key needs is read while the user starts typing.
  auto focus = Gtk::EventControllerFocus::create();
  focus->signal_leave().connect([this] { completion_.clear(); });
  focus->signal_enter().connect([this] {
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
  controller->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  controller->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType state) {
        const Gtk::Widget* focus = entry_.get_root() ? entry_.get_root()->get_focus() : nullptr;
        if (!focus || !(focus == &entry_ || focus->is_ancestor(entry_))) return false;
        return OnKey(key, state);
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

// Every change of the box's text that was not made here: typed, pasted, dropped, or the
// pane's address put in.
void AddressSuggestions::Changed() {
  const std::string before = lastText_;
  std::string text = entry_.get_text();
  // A completion ends with any edit, and the edit counts for the typed text alone: had the
  // toolkit lost the completed rest's selection, the key would have landed beside it, and
  // that rest would have gone with Enter as if typed.
  if (!completion_.empty()) {
    const TypedEdit edit = TypedAfterEdit(typed_, completion_, text);
    completion_.clear();
    completedURL_.clear();
    if (edit.text != text) {
      setting_ = true;
      entry_.set_text(edit.text);
      entry_.set_position(static_cast<int>(g_utf8_strlen(edit.text.c_str(), static_cast<gssize>(edit.cursor))));
      setting_ = false;
      text = edit.text;
    }
  }
  lastText_ = text;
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
  Update(text.size() > before.size());
}

void AddressSuggestions::Update(bool grew) {
  const std::string text = entry_.get_text();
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

  WriteRow(*rows_[0].title, Glib::Markup::escape_text(hooks_.describeTyped ? hooks_.describeTyped(text) : text));
  WriteRow(*rows_[0].address, "");
  for (size_t i = 1; i < rows_.size(); ++i) {
    const bool used = i <= listed_.size();
    rows_[i].row->set_visible(used);
    if (!used) continue;
    const Suggestion& s = listed_[i - 1];
    // Page text set apart, so that none of it can reorder the row around it.
    WriteRow(*rows_[i].title, Marked(Isolated(s.title.empty() ? s.url : s.title), words));
    WriteRow(*rows_[i].address, "<small>" + Marked(Isolated(s.url), words) + "</small>");
  }
  // The first row is what Enter opens, and chosen as such.
  list_.select_row(*rows_[0].row);
  const int width = std::max(entry_.get_width(), 300);
  int requested = -1, height = -1;
  popover_.get_size_request(requested, height);
  if (requested != width) popover_.set_size_request(width, -1);
  if (!popover_.get_visible()) popover_.popup();
  // Completed after the change is done with: the box's text cannot change inside it.
  // Only while the user types at the end, with nothing selected, and only the text it
  // was computed for.
  idle_.disconnect();
  if (grew) {
    idle_ = Glib::signal_idle().connect([this, text] {
      int start = 0, end = 0;
      if (std::string(entry_.get_text()) == text && !entry_.get_selection_bounds(start, end) &&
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
  const std::string whole = typed + address.substr(typed.size());
  if (!g_utf8_validate(whole.data(), static_cast<gssize>(whole.size()), nullptr)) return;
  setting_ = true;
  entry_.set_text(whole);
  // The completed rest selected, after what was typed.
  entry_.select_region(static_cast<int>(g_utf8_strlen(typed.c_str(), -1)), -1);
  setting_ = false;
  lastText_ = whole;
  completion_ = whole;
  completedURL_ = listed_[0].url;
  // The first row reads as what Enter now opens.
  WriteRow(*rows_[0].title, Glib::Markup::escape_text(hooks_.describeTyped ? hooks_.describeTyped(whole) : whole));
}

void AddressSuggestions::DropCompletedRest() {
  const std::string typed = typed_;
  completion_.clear();
  completedURL_.clear();
  setting_ = true;
  entry_.set_text(typed);
  entry_.set_position(-1);
  setting_ = false;
  lastText_ = typed;
  Update(false);
}

namespace {

bool IsModifierKey(guint key) {
  return (key >= GDK_KEY_Shift_L && key <= GDK_KEY_Hyper_R) || (key >= GDK_KEY_ISO_Lock && key <= GDK_KEY_ISO_Level5_Lock) ||
         key == GDK_KEY_Mode_switch || key == GDK_KEY_Num_Lock;
}

// A key that types a character (Enter, Escape and Tab type none).
bool Prints(guint key) {
  const gunichar c = gdk_keyval_to_unicode(key);
  return c >= 0x20 && c != 0x7f;
}

bool MovesTheCursor(guint key) {
  switch (key) {
    case GDK_KEY_Left: case GDK_KEY_KP_Left: case GDK_KEY_Right: case GDK_KEY_KP_Right:
    case GDK_KEY_Home: case GDK_KEY_KP_Home: case GDK_KEY_End: case GDK_KEY_KP_End:
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: case GDK_KEY_KP_Tab:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool AddressSuggestions::OnKey(guint key, Gdk::ModifierType state) {
  // While a completion stands, the keys that edit act here, on what the user typed: the
  // completed rest goes first, whether or not the toolkit still has it selected.
  if (!completion_.empty() && std::string(entry_.get_text()) == completion_ && !IsModifierKey(key)) {
    const bool shortcut = (state & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK |
                                    Gdk::ModifierType::SUPER_MASK)) != Gdk::ModifierType{};
    const bool paste = (shortcut && (key == GDK_KEY_v || key == GDK_KEY_V)) ||
                       ((state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType{} && key == GDK_KEY_Insert);
    if (key == GDK_KEY_BackSpace || key == GDK_KEY_Delete || key == GDK_KEY_KP_Delete) {
      if (!shortcut) {
        DropCompletedRest();
        return true;
      }
    } else if (paste || (!shortcut && Prints(key))) {
      DropCompletedRest();
      return false;  // the box takes the key after what was typed
    } else if (MovesTheCursor(key) || shortcut) {
      completion_.clear();  // the completed address becomes the user's text
      completedURL_.clear();
    }
  }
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
      int at = chosen ? chosen->get_index() : 0;
      at = down ? std::min(at + 1, rows - 1) : std::max(at - 1, 0);
      list_.select_row(*list_.get_row_at_index(at));
      return true;
    }
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      Open(chosen ? chosen->get_index() : 0);
      return true;
    default:
      return false;
  }
}

// The first row opens what the box shows: the completed page while a completion stands,
// else the text exactly as it is.
void AddressSuggestions::Open(int row) {
  std::string text = entry_.get_text();
  if (row > 0 && static_cast<size_t>(row) <= listed_.size())
    text = listed_[static_cast<size_t>(row - 1)].url;
  else if (!completion_.empty() && text == completion_)
    text = completedURL_;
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
