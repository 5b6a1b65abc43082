/*
 * Shows recorded visits in a GTK window under day headings and lets the user open or delete them.
 * Refresh() copies the visits that match the search into listed_ and builds a row for each in the
 * same order, so a row's index is also its index in listed_; headings, opening, deleting and the
 * menu rely on that. Deletions are handed to History as jobs, then Deleted() waits for them and
 * reads the list again. A change reported by History also refreshes the window while it is
 * visible.
 */
#include "history/frm_history.h"

#include <glib.h>
#include <giomm/menu.h>
#include <glibmm/markup.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/shortcutcontroller.h>

#include <memory>

#include "history/history.h"
#include "platform/title_and_address.h"

namespace zlv {
namespace {

// More than a person reads through; a search finds the older ones.
constexpr size_t kListedVisits = 2000;

struct LocalTime {
  GDateTime* t;
  explicit LocalTime(int64_t usec) : t(FromUsec(usec)) {}
  static GDateTime* FromUsec(int64_t usec) {
    // GLib takes whole seconds here, so the rest is added apart: 1500000 becomes second 1 plus
    // 500000 microseconds. Adding gives a new object, hence the release of the first.
    GDateTime* seconds = g_date_time_new_from_unix_local(usec / 1000000);
    GDateTime* exact = g_date_time_add(seconds, usec % 1000000);
    g_date_time_unref(seconds);
    return exact;
  }
  ~LocalTime() { g_date_time_unref(t); }
  static int64_t Usec(GDateTime* d) { return g_date_time_to_unix(d) * 1000000 + g_date_time_get_microsecond(d); }
  std::string Format(const char* format) const {
    gchar* s = g_date_time_format(t, format);
    std::string out = s ? s : "";
    g_free(s);
    return out;
  }
  // The local midnight that begins the day, and the next one.
  std::pair<int64_t, int64_t> Day() const {
    // Built from calendar fields and moved on by a calendar day, not by 24 hours, so a day of 23
    // or 25 hours at a clock change still ends at the next local midnight.
    GDateTime* start = g_date_time_new_local(g_date_time_get_year(t), g_date_time_get_month(t),
                                             g_date_time_get_day_of_month(t), 0, 0, 0);
    GDateTime* next = g_date_time_add_days(start, 1);
    const std::pair<int64_t, int64_t> out{Usec(start), Usec(next)};
    g_date_time_unref(next);
    g_date_time_unref(start);
    return out;
  }
};

// Compares midnights, not elapsed time: a visit at 23:50 seen at 00:10 is "Yesterday", because the
// midnight that ends its day is the one that begins today.
std::string DayHeading(int64_t usec) {
  const LocalTime when(usec);
  const auto day = when.Day();
  const auto today = LocalTime(g_get_real_time()).Day();
  if (day.first == today.first) return "Today";
  if (day.second == today.first) return "Yesterday";
  return when.Format("%A, %e %B %Y");
}

Gtk::Widget& RowOf(const HistoryVisit& v) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
  box->set_margin(4);
  box->set_margin_start(12);
  auto* time = Gtk::make_managed<Gtk::Label>(LocalTime(v.time).Format("%H:%M"));
  time->add_css_class("dim-label");
  box->append(*time);
  AppendTitleAndAddress(*box, v.title.empty() ? v.url : v.title, v.url, 80);
  return *box;
}

}  // namespace

frmHistory::frmHistory(Gtk::Window& owner, std::function<void(Pane, const std::string&)> open,
                       std::function<Pane()> focused)
    : open_(std::move(open)), focused_(std::move(focused)) {
  set_title("History");
  set_name("frmHistory");
  set_transient_for(owner);
  set_modal(false);
  // Closing only hides the window, so the object, its rows and the search text stay for the next
  // showing.
  set_hide_on_close(true);
  set_default_size(640, 520);

  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
  frame->set_margin(12);
  g_object_set(txtSearch.gobj(), "placeholder-text", "Search history", nullptr);
  txtSearch.signal_search_changed().connect([this] { Refresh(); });
  frame->append(txtSearch);

  lstVisits.set_selection_mode(Gtk::SelectionMode::MULTIPLE);
  lstVisits.set_activate_on_single_click(false);
  // GTK calls this with a row and the one above it. Only the first row of a day gets a heading; a
  // row that had one loses it when the row above is of the same day.
  lstVisits.set_header_func([this](Gtk::ListBoxRow* row, Gtk::ListBoxRow* before) {
    const int i = row->get_index();
    // Refresh() replaces listed_ before it removes the old rows, so an old row's index can lie
    // beyond the new list.
    if (i < 0 || i >= static_cast<int>(listed_.size())) return;
    const std::string day = DayHeading(listed_[i].time);
    if (before && before->get_index() >= 0 && DayHeading(listed_[before->get_index()].time) == day) {
      row->unset_header();
      return;
    }
    auto* heading = Gtk::make_managed<Gtk::Label>();
    heading->set_markup("<b>" + Glib::Markup::escape_text(day) + "</b>");
    heading->set_xalign(0);
    heading->set_margin(6);
    heading->set_margin_top(10);
    row->set_header(*heading);
  });
  lstVisits.signal_row_activated().connect([this](Gtk::ListBoxRow* row) { Open(focused_(), row->get_index()); });
  // As for a link: the middle button opens it in the other pane, the right one offers both.
  auto click = Gtk::GestureClick::create();
  // Zero listens to all buttons; the handler then picks out the middle and the right one and
  // leaves the left to the list's own selection.
  click->set_button(0);
  click->signal_pressed().connect([this, click](int, double x, double y) {
    Gtk::ListBoxRow* row = lstVisits.get_row_at_y(static_cast<int>(y));
    if (!row) return;
    const unsigned button = click->get_current_button();
    if (button == GDK_BUTTON_MIDDLE) {
      Open(focused_() == Pane::Top ? Pane::Bottom : Pane::Top, row->get_index());
    } else if (button == GDK_BUTTON_SECONDARY) {
      // A right click outside the selection makes that row the whole selection. Inside it the
      // selection stays, so the menu can delete several rows at once.
      if (!row->is_selected()) {
        lstVisits.unselect_all();
        lstVisits.select_row(*row);
      }
      ShowMenu(row->get_index(), x, y);
    }
  });
  lstVisits.add_controller(click);
  lstVisits.signal_selected_rows_changed().connect([this] {
    const bool any = !ChosenRows().empty();
    for (Gtk::Button* b : {&cmdDelete, &cmdDeleteSite, &cmdDeleteDay}) b->set_sensitive(any);
  });
  auto keys = Gtk::EventControllerKey::create();
  // The false at the end connects this ahead of the default handler, so returning true keeps the
  // key from going further.
  keys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Delete && key != GDK_KEY_KP_Delete) return false;
        DeleteChosen();
        return true;
      },
      false);
  lstVisits.add_controller(keys);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_vexpand(true);
  scroll->set_child(lstVisits);
  lblEmpty.set_text("No pages visited.");
  lblEmpty.add_css_class("dim-label");
  lblEmpty.set_vexpand(true);
  frame->append(lblEmpty);
  frame->append(*scroll);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
  const std::pair<Gtk::Button*, const char*> captions[] = {{&cmdDelete, "_Delete"},
                                                          {&cmdDeleteSite, "Delete This _Site"},
                                                          {&cmdDeleteDay, "Delete This D_ay"},
                                                          {&cmdClose, "_Close"}};
  for (auto [button, caption] : captions) {
    button->set_label(caption);
    button->set_use_underline(true);
    buttons->append(*button);
  }
  cmdDelete.signal_clicked().connect([this] { DeleteChosen(); });
  cmdDeleteSite.signal_clicked().connect([this] { DeleteSite(); });
  cmdDeleteDay.signal_clicked().connect([this] { DeleteDay(); });
  cmdClose.signal_clicked().connect([this] { close(); });
  cmdClose.set_hexpand(true);
  cmdClose.set_halign(Gtk::Align::END);
  frame->append(*buttons);
  set_child(*frame);

  actions_ = Gio::SimpleActionGroup::create();
  // Opening goes by the row the menu was called up on, while the delete actions go by the
  // selection.
  actions_->add_action("open-top", [this] { Open(Pane::Top, menu_row_); });
  actions_->add_action("open-bottom", [this] { Open(Pane::Bottom, menu_row_); });
  actions_->add_action("delete", [this] { DeleteChosen(); });
  actions_->add_action("delete-site", [this] { DeleteSite(); });
  actions_->add_action("delete-day", [this] { DeleteDay(); });
  insert_action_group("history", actions_);
  auto model = Gio::Menu::create();
  auto opening = Gio::Menu::create();
  opening->append("Open in _Top Pane", "history.open-top");
  opening->append("Open in _Bottom Pane", "history.open-bottom");
  auto deleting = Gio::Menu::create();
  deleting->append("_Delete", "history.delete");
  deleting->append("Delete This _Site", "history.delete-site");
  deleting->append("Delete This D_ay", "history.delete-day");
  model->append_section(opening);
  model->append_section(deleting);
  menu_.set_menu_model(model);
  menu_.set_has_arrow(false);
  // The popover is attached by hand rather than as a child of a container, so the destructor has
  // to detach it.
  menu_.set_parent(lstVisits);

  auto shortcuts = Gtk::ShortcutController::create();
  shortcuts->add_shortcut(Gtk::Shortcut::create(
      Gtk::KeyvalTrigger::create(GDK_KEY_Escape), Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
        close();
        return true;
      })));
  add_controller(shortcuts);

  // A hidden window skips the work; the show handler below catches up.
  changed_ = History::Get().signal_changed().connect([this] {
    if (get_visible()) Refresh();
  });
  signal_show().connect([this] { Refresh(); });
  Refresh();
}

frmHistory::~frmHistory() {
  // The History object can outlive this window, and the connected lambda holds a plain this that
  // sigc++ cannot track.
  changed_.disconnect();
  menu_.unparent();
}

// listed_ is filled before the rows are added because the heading function reads it. Rebuilding
// the rows drops the selection, so the delete buttons are switched off at the end.
void frmHistory::Refresh() {
  listed_ = History::Get().Visits(txtSearch.get_text(), kListedVisits);
  while (Gtk::ListBoxRow* row = lstVisits.get_row_at_index(0)) lstVisits.remove(*row);
  for (const HistoryVisit& v : listed_) lstVisits.append(RowOf(v));
  lstVisits.invalidate_headers();
  History& history = History::Get();
  // A private copy is not keeping history either but has no reason to give, so it falls through to
  // the ordinary texts.
  lblEmpty.set_text(!history.Kept() && !history.WhyNot().empty() ? "History is not being kept: " + history.WhyNot() + "."
                    : txtSearch.get_text().empty()                 ? "No pages visited."
                                                                   : "No visited page matches.");
  lblEmpty.set_visible(listed_.empty());
  lstVisits.get_parent()->set_visible(!listed_.empty());
  for (Gtk::Button* b : {&cmdDelete, &cmdDeleteSite, &cmdDeleteDay}) b->set_sensitive(false);
}

std::vector<int> frmHistory::ChosenRows() const {
  std::vector<int> rows;
  for (const Gtk::ListBoxRow* row : const_cast<Gtk::ListBox&>(lstVisits).get_selected_rows())
    if (row->get_index() >= 0 && row->get_index() < static_cast<int>(listed_.size())) rows.push_back(row->get_index());
  return rows;
}

// The check matters for the menu: menu_row_ starts at -1, and a refresh may shorten the list while
// the menu is open.
void frmHistory::Open(Pane pane, int row) {
  if (row < 0 || row >= static_cast<int>(listed_.size())) return;
  open_(pane, listed_[row].url);
}

void frmHistory::DeleteChosen() {
  std::vector<int64_t> ids;
  // Rows are turned into visit ids at once, since positions hold only until the next refresh.
  for (int row : ChosenRows()) ids.push_back(listed_[row].id);
  if (ids.empty()) return;
  History::Get().DeleteVisits(ids);
  Deleted();
}

void frmHistory::DeleteSite() {
  const std::vector<int> rows = ChosenRows();
  if (rows.empty()) return;
  for (int row : rows) History::Get().DeleteHost(HistoryStore::HostOf(listed_[row].url));
  Deleted();
}

void frmHistory::DeleteDay() {
  const std::vector<int> rows = ChosenRows();
  if (rows.empty()) return;
  for (int row : rows) {
    // The range includes from and excludes to, so a visit at exactly the next midnight stays. The
    // whole day goes, not just the visits the search shows.
    const auto [from, to] = LocalTime(listed_[row].time).Day();
    History::Get().DeleteBetween(from, to);
  }
  Deleted();
}

void frmHistory::Deleted() {
  // The list shows what the file holds: the deletion is written before it is read again.
  History::Get().Flush();
  Refresh();
}

void frmHistory::ShowMenu(int row, double x, double y) {
  // Stored before the popup, because the open actions run later and read it. The click's
  // coordinates are relative to lstVisits, which is also the menu's parent, so they need no
  // conversion.
  menu_row_ = row;
  Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
  menu_.set_pointing_to(at);
  menu_.popup();
}

}  // namespace zlv
