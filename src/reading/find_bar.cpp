/*
 * Ties a search entry and its buttons to the find controller of one web view at a time. A change
 * of the text runs Search, which asks the engine for a search and, separately, for a count; its
 * answers come back as signals to the static handlers, which update the tally and redraw the
 * count. Watch and Leave take and give back the page's references and signal handlers as a pair,
 * and MarkInThemeColours and Unmark do the same for the selection style sheet.
 */
#include "reading/find_bar.h"

#include <gtkmm/eventcontrollerkey.h>

#include <string>

#include "platform/accessible.h"
#include "platform/theme.h"

namespace zlv {
namespace {

// Shared by the search and the count, so both treat case alike. Wrapping lets a step past the last
// match go on at the first.
constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

void Flat(Gtk::Button& b, const char* icon, const char* name, const char* tooltip) {
  b.set_icon_name(icon);
  SetAccessibleName(b, name);  // the picture alone would be read by its class
  b.set_tooltip_text(tooltip);
  b.set_has_frame(false);
  // A click leaves the focus in the entry, so typing and Enter go on working there.
  b.set_focus_on_click(false);
  b.set_valign(Gtk::Align::CENTER);
}

}  // namespace

FindBar::FindBar(WebKitWebView* view)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 2) {
  add_css_class("zlv-findbar");
  set_visible(false);
  entry_.property_placeholder_text() = "Find in page";
  entry_.set_width_chars(18);
  entry_.set_hexpand(true);
  count_.add_css_class("zlv-findcount");
  count_.set_width_chars(9);
  count_.set_xalign(1.0f);
  SetAccessibleName(count_, "No matches counted yet");
  SetAccessibleName(entry_, "Find in page");
  Flat(previous_, "go-up-symbolic", "Previous match", "Previous match (Shift+Enter)");
  Flat(next_, "go-down-symbolic", "Next match", "Next match (Enter)");
  Flat(close_, "window-close-symbolic", "Close find bar", "Close (Escape)");
  append(entry_);
  append(count_);
  append(previous_);
  append(next_);
  append(close_);

  entry_.signal_search_changed().connect([this] { Search(); });
  entry_.signal_next_match().connect([this] { FindNext(); });          // Ctrl+G
  entry_.signal_previous_match().connect([this] { FindPrevious(); });  // Shift+Ctrl+G
  previous_.signal_clicked().connect([this] { FindPrevious(); });
  next_.signal_clicked().connect([this] { FindNext(); });
  close_.signal_clicked().connect([this] { Close(); });
  // Before the entry's own handling, which takes Enter as one thing and Escape as
  // clearing the text.
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType state) {
        if (key == GDK_KEY_Escape) {
          Close();
          return true;
        }
        // The main Enter key, the keypad's and the ISO one come as different key values.
        if (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter) {
          if ((state & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK)
            FindPrevious();
          else
            FindNext();
          // True stops the key here, so the entry does not act on it as well.
          return true;
        }
        return false;
      },
      false);
  entry_.add_controller(keys);

  // Sets view_ and finder_, which the other methods use without a null check.
  Watch(view);
  OnThemeChange(*this, [this] {
    // A hidden bar has no sheet on the page; Open makes one in the colours of that moment.
    if (get_visible()) MarkInThemeColours();
  });
}

FindBar::~FindBar() { Leave(); }

// The engine selects the current match and draws the selection of a page without the
// focus (the focus is in our entry) in a faint grey of its own; a selection style of
// the user's overrides that, the page's own included.
void FindBar::MarkInThemeColours() {
  // There is room for one sheet only. On a theme change, or an Open while already open, the old
  // one must go before its pointers are overwritten.
  Unmark();
  const SelectionColours colours = ThemeSelection(*this);
  const std::string css = "::selection { background-color: " + colours.face + " !important; color: " + colours.text +
                          " !important; }";
  marking_ = webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  // The manager is held with its own reference, so Unmark takes the sheet off the same manager
  // that received it.
  marked_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view_)));
  webkit_user_content_manager_add_style_sheet(marked_, marking_);
}

void FindBar::Unmark() {
  // A null marking_ means no sheet is added, so this may be called at any time, also twice in a
  // row.
  if (!marking_) return;
  webkit_user_content_manager_remove_style_sheet(marked_, marking_);
  webkit_user_style_sheet_unref(marking_);
  g_object_unref(marked_);
  marking_ = nullptr;
  marked_ = nullptr;
}

void FindBar::Watch(WebKitWebView* view) {
  // The references keep both objects alive until Leave, which still has to disconnect from them.
  view_ = WEBKIT_WEB_VIEW(g_object_ref(view));
  finder_ = WEBKIT_FIND_CONTROLLER(g_object_ref(webkit_web_view_get_find_controller(view)));
  g_signal_connect(finder_, "found-text", G_CALLBACK(OnFound), this);
  g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(OnFailed), this);
  g_signal_connect(finder_, "counted-matches", G_CALLBACK(OnCounted), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

void FindBar::Leave() {
  Unmark();
  // The handlers hold this bar as a bare pointer, so they must be gone before the bar is. Matching
  // by that pointer removes them together, with no handler ids to keep.
  g_signal_handlers_disconnect_by_data(finder_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(finder_);
  g_object_unref(view_);
}

void FindBar::Follow(WebKitWebView* view) {
  // The same page again keeps its running search and count.
  if (view == view_) return;
  // Leave works on the old view_ and finder_, so it must come before Watch replaces them.
  Leave();
  Watch(view);
  if (!get_visible()) return;
  MarkInThemeColours();
  Search();
}

void FindBar::Open() {
  set_visible(true);
  MarkInThemeColours();
  entry_.grab_focus();
  entry_.select_region(0, -1);
  // Showing the bar does not change the text, so the entry sends no search signal and the search
  // is started here.
  if (!entry_.get_text().empty()) Search();
}

void FindBar::Close() {
  set_visible(false);
  Unmark();
  webkit_find_controller_search_finish(finder_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void FindBar::Search() {
  const std::string text = entry_.get_text();
  // The tally is reset before the engine is asked, so the answers that follow count for the new
  // text.
  tally_.Started(text.empty());
  ShowCount();
  if (text.empty()) {
    webkit_find_controller_search_finish(finder_);
    return;
  }
  // G_MAXUINT sets no practical limit on the matches, here and in the count.
  webkit_find_controller_search(finder_, text.c_str(), kFindOptions, G_MAXUINT);
  webkit_find_controller_count_matches(finder_, text.c_str(), kFindOptions, G_MAXUINT);
}

void FindBar::FindNext() {
  // Without text there is no search to step through, so the tally is not told of a step either.
  if (entry_.get_text().empty()) return;
  tally_.Next();
  webkit_find_controller_search_next(finder_);
}

void FindBar::FindPrevious() {
  if (entry_.get_text().empty()) return;
  tally_.Previous();
  webkit_find_controller_search_previous(finder_);
}

void FindBar::ShowCount() {
  const std::string text = tally_.Text();
  count_.set_text(text);
  SetAccessibleName(count_, text.empty() ? "No matches counted yet" : text);
  // The class is taken off for every other text, so the look of a failed search does not stay on a
  // later count.
  if (text == "Not found")
    count_.add_css_class("zlv-notfound");
  else
    count_.remove_css_class("zlv-notfound");
}

// The engine's number is not used here; the total comes through OnCounted.
void FindBar::OnFound(WebKitFindController*, guint, gpointer self) {
  auto* b = static_cast<FindBar*>(self);
  b->tally_.Found();
  b->ShowCount();
}

void FindBar::OnFailed(WebKitFindController*, gpointer self) {
  auto* b = static_cast<FindBar*>(self);
  b->tally_.Failed();
  b->ShowCount();
}

void FindBar::OnCounted(WebKitFindController*, guint matches, gpointer self) {
  auto* b = static_cast<FindBar*>(self);
  b->tally_.Counted(matches);
  b->ShowCount();
}

void FindBar::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new page under an open bar: what it says must be about this page.
  auto* b = static_cast<FindBar*>(self);
  if (event == WEBKIT_LOAD_FINISHED && b->get_visible()) b->Search();
}

}  // namespace zlv
