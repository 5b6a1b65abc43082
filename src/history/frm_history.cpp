#include "history/frm_history.h"

#include <glib.h>
#include <giomm/menu.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/listitem.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/signallistitemfactory.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

#include "history/history.h"
#include "platform/accessible.h"
#include "platform/caption_text.h"
#include "platform/twips.h"
#include "platform/window_frame.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

// Visits read at a time: a few screens' worth, read again as the list is scrolled on.
constexpr size_t kPage = 100;
// Visits written since the last read beyond which the list is read again from the top.
constexpr size_t kMostNew = 1000;
// A search step reads no longer than this before the window draws again.
constexpr auto kStepTime = std::chrono::milliseconds(8);
// Walking back in time for longer than this without a page found, a search goes through
// the pages instead.
constexpr auto kWalkTime = std::chrono::milliseconds(120);
// What fills the window's first screen.
constexpr size_t kScreenful = 12;
// The pages a step of that pass begins with.
constexpr int64_t kFirstPages = 2000;
constexpr int64_t kHour = int64_t{3600} * 1000000;
constexpr int64_t kLongest = kHour * 24 * 366 * 100;
// The window's least size, grown to its content.
constexpr float kWidth = 9600, kHeight = 7800;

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

bool Before(const HistoryVisit& a, const HistoryVisit& b) {
  return a.time != b.time ? a.time > b.time : a.id > b.id;
}

// Whether the visit comes after the place in the newest-first order.
bool After(const HistoryVisit& v, const HistoryStore::VisitKey& k) {
  return v.time != k.time ? v.time < k.time : v.id < k.id;
}

}  // namespace

// One listed visit, with its day and whether it is the first of that day.
class VisitItem : public Glib::Object {
 public:
  static Glib::RefPtr<VisitItem> create(HistoryVisit v) {
    return Glib::make_refptr_for_instance<VisitItem>(new VisitItem(std::move(v)));
  }
  HistoryVisit visit;
  int64_t day;
  bool heading = false;
  // The heading came or went.
  sigc::signal<void()> changed;

 private:
  explicit VisitItem(HistoryVisit v)
      : Glib::ObjectBase(typeid(VisitItem)), visit(std::move(v)), day(LocalTime(visit.time).Day().first) {}
};

// The widget of a shown row: its day's heading when it begins one, the time, the title
// and under it the address. Made for the rows in view only, and given other visits as
// the list scrolls.
class VisitRow : public Gtk::Box {
 public:
  VisitRow(frmHistory& owner, GtkListItem* item) : Gtk::Box(Gtk::Orientation::VERTICAL, 0), item_(item) {
    heading_.set_xalign(0);
    heading_.set_margin(6);
    heading_.set_margin_top(10);
    append(heading_);
    line_.set_margin(4);
    line_.set_margin_start(12);
    time_.add_css_class("dim-label");
    line_.append(time_);
    for (Gtk::Label* l : {&title_, &address_}) {
      l->set_xalign(0);
      l->set_ellipsize(Pango::EllipsizeMode::END);
      l->set_max_width_chars(80);
      text_.append(*l);
    }
    address_.add_css_class("dim-label");
    text_.set_hexpand(true);
    line_.append(text_);
    append(line_);
    // As for a link: the middle button opens it in the other pane, the right one offers both.
    auto click = Gtk::GestureClick::create();
    click->set_button(0);
    click->signal_pressed().connect([this, &owner, click](int, double x, double y) {
      const guint at = Position();
      if (at == GTK_INVALID_LIST_POSITION) return;
      const unsigned button = click->get_current_button();
      if (button == GDK_BUTTON_MIDDLE) {
        owner.Open(owner.focused_() == Pane::Top ? Pane::Bottom : Pane::Top, at);
      } else if (button == GDK_BUTTON_SECONDARY) {
        if (!owner.selection_->is_selected(at)) owner.selection_->select_item(at, true);
        owner.ShowMenu(at, *this, x, y);
      }
    });
    add_controller(click);
  }

  guint Position() const { return item_data_ ? gtk_list_item_get_position(item_) : GTK_INVALID_LIST_POSITION; }

  void Bind(const Glib::RefPtr<VisitItem>& item) {
    item_data_ = item;
    const HistoryVisit& v = item->visit;
    const std::string title = v.title.empty() ? v.url : v.title;
    const std::string time = LocalTime(v.time).Format("%H:%M");
    const std::string day = DayHeading(v.time);
    time_.set_text(time);
    // Page text is set apart, so that no direction mark in it reorders the row.
    title_.set_text(Isolated(title));
    address_.set_text(Isolated(v.url));
    set_tooltip_text(v.url);
    heading_.set_markup("<b>" + Glib::Markup::escape_text(day) + "</b>");
    heading_.set_visible(item->heading);
    changed_ = item->changed.connect([this] {
      if (item_data_) heading_.set_visible(item_data_->heading);
    });
    // The row the keyboard is on is the list item around this widget.
    if (Gtk::Widget* row = get_parent()) SetAccessibleName(*row, title + ", " + v.url + ", " + day + " " + time);
  }

  void Unbind() {
    changed_.disconnect();
    item_data_.reset();
  }

 private:
  GtkListItem* item_;
  Glib::RefPtr<VisitItem> item_data_;
  sigc::connection changed_;
  Gtk::Box line_{Gtk::Orientation::HORIZONTAL, 12}, text_{Gtk::Orientation::VERTICAL, 0};
  Gtk::Label heading_, time_, title_, address_;
};

frmHistory::frmHistory(Gtk::Window& owner, std::function<void(Pane, const std::string&)> open,
                       std::function<Pane()> focused)
    : open_(std::move(open)), focused_(std::move(focused)), walkTime_(kWalkTime) {
  set_title("History");
  set_name("frmHistory");
  set_transient_for(owner);
  set_modal(false);
  set_hide_on_close(true);

  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
  frame->set_margin(12);
  g_object_set(txtSearch.gobj(), "placeholder-text", "Search history", nullptr);
  SetAccessibleName(txtSearch, "Search history");
  // Each key searches at once: a search reads only what the list shows.
  txtSearch.set_search_delay(0);
  txtSearch.signal_search_changed().connect([this] {
    // Also said once as the entry is first shown, with nothing changed.
    if (std::string(txtSearch.get_text()) != searched_) Refresh();
  });
  txtSearch.signal_activate().connect([this] { OpenChosen(); });
  auto searchKeys = Gtk::EventControllerKey::create();
  searchKeys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  searchKeys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType state) {
        // Down goes to the chosen row (the first one, chosen, when none is), Tab to the
        // list as the next control, which the list would not take after its rows changed.
        const bool down = key == GDK_KEY_Down || key == GDK_KEY_KP_Down;
        const bool tab = key == GDK_KEY_Tab && (state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType::SHIFT_MASK;
        if (!down && !tab) return false;
        if (visits_->get_n_items() == 0) return down;
        const std::vector<guint> chosen = ChosenRows();
        const guint at = chosen.empty() ? 0 : chosen.front();
        if (down && chosen.empty()) selection_->select_item(at, true);
        FocusRow(at);
        return true;
      },
      false);
  txtSearch.add_controller(searchKeys);
  frame->append(txtSearch);

  visits_ = Gio::ListStore<VisitItem>::create();
  selection_ = Gtk::MultiSelection::create(visits_);
  auto factory = Gtk::SignalListItemFactory::create();
  factory->signal_setup().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
    item->set_child(*Gtk::make_managed<VisitRow>(*this, item->gobj()));
  });
  factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
    static_cast<VisitRow*>(item->get_child())->Bind(std::dynamic_pointer_cast<VisitItem>(item->get_item()));
  });
  factory->signal_unbind().connect(
      [](const Glib::RefPtr<Gtk::ListItem>& item) { static_cast<VisitRow*>(item->get_child())->Unbind(); });
  lstVisits.set_factory(factory);
  lstVisits.set_model(selection_);
  lstVisits.set_single_click_activate(false);
  SetAccessibleName(lstVisits, "Visited pages");
  lstVisits.signal_activate().connect([this](guint at) { Open(focused_(), at); });
  selection_->signal_selection_changed().connect([this](guint, guint) {
    const bool any = !ChosenRows().empty();
    for (Gtk::Button* b : {&cmdDelete, &cmdDeleteSite, &cmdDeleteDay}) b->set_sensitive(any);
  });
  auto keys = Gtk::EventControllerKey::create();
  keys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Delete && key != GDK_KEY_KP_Delete) return false;
        DeleteChosen();
        return true;
      },
      false);
  lstVisits.add_controller(keys);

  scroll_.set_vexpand(true);
  scroll_.set_child(lstVisits);
  // More is read as the end of what was read comes near.
  scroll_.get_vadjustment()->signal_value_changed().connect([this] { WantMore(); });
  scroll_.get_vadjustment()->signal_changed().connect([this] { WantMore(); });
  lblEmpty.set_text("No pages visited.");
  lblEmpty.add_css_class("dim-label");
  lblEmpty.set_vexpand(true);
  frame->append(lblEmpty);
  frame->append(scroll_);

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
  // Back from the first button to the list, as Tab came.
  auto backKeys = Gtk::EventControllerKey::create();
  backKeys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  backKeys->signal_key_pressed().connect(
      [this, buttons](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_ISO_Left_Tab || visits_->get_n_items() == 0) return false;
        Gtk::Widget* first = buttons->get_first_child();
        while (first && !first->get_sensitive()) first = first->get_next_sibling();
        if (!first || !first->has_focus()) return false;
        const std::vector<guint> chosen = ChosenRows();
        return FocusRow(chosen.empty() ? 0 : chosen.front());
      },
      false);
  buttons->add_controller(backKeys);
  // Tab leaves the list, which would otherwise go from row to row: the search and the
  // buttons are one Tab away each.
  auto listTabs = Gtk::EventControllerKey::create();
  listTabs->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  listTabs->signal_key_pressed().connect(
      [this, buttons](guint key, guint, Gdk::ModifierType) {
        if (key == GDK_KEY_ISO_Left_Tab) return txtSearch.grab_focus();
        if (key == GDK_KEY_Tab) return buttons->child_focus(Gtk::DirectionType::TAB_FORWARD);
        return false;
      },
      false);
  lstVisits.add_controller(listTabs);

  actions_ = Gio::SimpleActionGroup::create();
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
  menu_.set_parent(lstVisits);

  OurWindow(*this);

  // While hidden the window follows no change; it reads the history again when shown.
  changed_ = History::Get().signal_changed().connect([this] {
    if (get_visible()) Changed();
  });
  signal_hide().connect([this] { stale_ = true; });
  signal_show().connect([this] {
    if (stale_) Refresh();
    // Opened to find a page: the keyboard is in the search.
    txtSearch.grab_focus();
  });
  Refresh();
  Sized();
}

frmHistory::~frmHistory() {
  changed_.disconnect();
  reading_.disconnect();
  menu_.unparent();
  // The rows go while the window they call is whole.
  lstVisits.set_model({});
  lstVisits.set_factory({});
}

void frmHistory::Sized() {
  // As wide and tall as the search, the buttons and a few rows need at the font in use,
  // and never larger than the work area.
  int minimum = 0, natural = 0, b1 = 0, b2 = 0;
  get_child()->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, b1, b2);
  float width = std::max(kWidth, PixelsToTwips(natural));
  float height = kHeight;
  if (auto* row = gtk_widget_get_first_child(GTK_WIDGET(lstVisits.gobj()))) {
    int rowMin = 0, rowNat = 0;
    gtk_widget_measure(row, GTK_ORIENTATION_VERTICAL, -1, &rowMin, &rowNat, nullptr, nullptr);
    height = std::max(height, PixelsToTwips(rowNat * 8));
  }
  if (Gtk::Window* owner = get_transient_for())
    if (const auto area = WorkAreaAt(*owner, std::nullopt)) {
      width = std::min(width, area->width);
      height = std::min(height, area->height);
    }
  set_default_size(TwipsToPixels(width), TwipsToPixels(height));
}

Glib::RefPtr<Gio::ListModel> frmHistory::Model() const { return visits_; }

std::vector<HistoryVisit> frmHistory::Listed() const {
  std::vector<HistoryVisit> out;
  for (guint i = 0; i < visits_->get_n_items(); ++i) out.push_back(visits_->get_item(i)->visit);
  return out;
}

HistoryVisit frmHistory::VisitAt(guint position) const {
  auto item = visits_->get_item(position);
  return item ? item->visit : HistoryVisit{};
}

Gtk::Widget* frmHistory::RowWidget(guint position) const {
  for (auto* c = gtk_widget_get_first_child(GTK_WIDGET(lstVisits.gobj())); c; c = gtk_widget_get_next_sibling(c)) {
    auto* row = dynamic_cast<VisitRow*>(Glib::wrap(gtk_widget_get_first_child(c)));
    if (row && row->get_mapped() && row->Position() == position) return row;
  }
  return nullptr;
}

bool frmHistory::FocusRow(guint position) {
  Gtk::Widget* row = RowWidget(position);
  if (row && row->get_parent() && row->get_parent()->grab_focus()) return true;
  // Not made yet: brought into view, where the list gives it the keyboard.
  gtk_widget_activate_action(GTK_WIDGET(lstVisits.gobj()), "list.scroll-to-item", "u", position);
  return lstVisits.grab_focus();
}

void frmHistory::Refresh() {
  reading_.disconnect();
  stale_ = false;
  searched_ = txtSearch.get_text();
  const HistoryStore::VisitSpan span = History::Get().Span();
  firstTime_ = span.firstTime;
  lastId_ = span.lastId;
  lastPage_ = span.lastPage;
  walked_ = {};
  passing_ = passed_ = false;
  walkFound_ = 0;
  found_.clear();
  foundAt_ = 0;
  next_ = {};
  end_ = span.lastId == 0;
  slice_ = kHour;
  wanted_ = kPage;
  std::vector<Glib::RefPtr<VisitItem>> read;
  if (!end_ && !searched_.empty()) {
    // A search walks back from the newest visit.
    const std::vector<HistoryVisit> newest = History::Get().VisitsAfter("", {}, INT64_MIN, 1);
    if (newest.empty()) end_ = true;
    else next_ = {newest.front().time + 1, INT64_MIN};
  }
  if (!end_)
    for (HistoryVisit& v : ReadStep()) read.push_back(VisitItem::create(std::move(v)));
  visits_->splice(0, visits_->get_n_items(), read);
  Headings(0, visits_->get_n_items());
  ShowEmpty();
  ReadOn();
}

std::vector<HistoryVisit> frmHistory::ReadStep() {
  History& history = History::Get();
  std::vector<HistoryVisit> out;
  auto keep = [&](std::vector<HistoryVisit> got) {
    for (HistoryVisit& v : got)
      if (!IsGone(v)) out.push_back(std::move(v));
  };
  if (searched_.empty()) {
    std::vector<HistoryVisit> got = history.VisitsAfter("", next_, INT64_MIN, wanted_);
    end_ = got.size() < wanted_;
    wanted_ -= got.size();
    if (!got.empty()) next_ = {got.back().time, got.back().id};
    keep(std::move(got));
    return out;
  }
  if (passing_) return PassStep();
  // A search reads back one slice of time after another, each sized to take about a
  // step's time, until it has a page of visits or reached the oldest.
  const auto start = std::chrono::steady_clock::now();
  while (!end_ && wanted_ > 0 && std::chrono::steady_clock::now() - start < kStepTime) {
    const bool last = next_.time - slice_ <= firstTime_;
    const int64_t since = last ? INT64_MIN : next_.time - slice_;
    const auto before = std::chrono::steady_clock::now();
    std::vector<HistoryVisit> got = history.VisitsAfter(searched_, next_, since, wanted_);
    const auto took = std::chrono::steady_clock::now() - before;
    wanted_ -= got.size();
    if (wanted_ == 0 && !got.empty()) {
      next_ = {got.back().time, got.back().id};
    } else if (last) {
      end_ = true;
    } else {
      next_ = {since, INT64_MIN};
      if (took < kStepTime / 4) slice_ = std::min(slice_ * 2, kLongest);
      else if (took > kStepTime && slice_ > 1) slice_ /= 2;
    }
    keep(std::move(got));
  }
  walked_ += std::chrono::steady_clock::now() - start;
  walkFound_ += out.size();
  // Once a screenful is found the walk goes on, as the rest is read only when scrolled to.
  if (!end_ && wanted_ > 0 && walked_ >= walkTime_ && walkFound_ < kScreenful) {
    passing_ = true;
    nextPage_ = 0;
    pages_ = kFirstPages;
  }
  return out;
}

std::vector<HistoryVisit> frmHistory::PassStep() {
  History& history = History::Get();
  const auto start = std::chrono::steady_clock::now();
  while (!passed_ && std::chrono::steady_clock::now() - start < kStepTime) {
    const auto before = std::chrono::steady_clock::now();
    for (HistoryVisit& v : history.VisitsOfPages(searched_, nextPage_, nextPage_ + pages_))
      if (After(v, next_)) found_.push_back(std::move(v));
    const auto took = std::chrono::steady_clock::now() - before;
    nextPage_ += pages_;
    if (took < kStepTime / 4) pages_ *= 2;
    else if (took > kStepTime && pages_ > 1) pages_ /= 2;
    if (nextPage_ > lastPage_) {
      passed_ = true;
      std::sort(found_.begin(), found_.end(), Before);
    }
  }
  std::vector<HistoryVisit> out;
  if (!passed_) return out;
  while (foundAt_ < found_.size() && wanted_ > 0) {
    HistoryVisit& v = found_[foundAt_++];
    --wanted_;
    if (!IsGone(v)) out.push_back(std::move(v));
  }
  if (!out.empty()) next_ = {out.back().time, out.back().id};
  if (foundAt_ == found_.size()) {
    end_ = true;
    found_.clear();
  }
  return out;
}

void frmHistory::ReadOn() {
  if (end_ || wanted_ == 0 || reading_.connected()) return;
  // Below the toolkit's drawing, so a frame comes between the steps.
  reading_ = Glib::signal_idle().connect(
      [this] {
        Append(ReadStep());
        ShowEmpty();
        return !end_ && wanted_ > 0;
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

void frmHistory::WantMore() {
  if (end_) return;
  auto adjustment = scroll_.get_vadjustment();
  if (adjustment->get_value() + adjustment->get_page_size() * 3 < adjustment->get_upper()) return;
  wanted_ = std::max(wanted_, kPage);
  ReadOn();
}

void frmHistory::Append(const std::vector<HistoryVisit>& visits) {
  if (visits.empty()) return;
  std::vector<Glib::RefPtr<VisitItem>> items;
  for (const HistoryVisit& v : visits) items.push_back(VisitItem::create(v));
  const guint at = visits_->get_n_items();
  visits_->splice(at, 0, items);
  Headings(at, at + static_cast<guint>(items.size()));
}

void frmHistory::Changed() {
  History& history = History::Get();
  const HistoryStore::VisitSpan span = history.Span();
  if (span.lastId == 0) {
    // Emptied.
    if (visits_->get_n_items() > 0 || !end_) Refresh();
    ShowEmpty();
    return;
  }
  firstTime_ = span.firstTime;
  if (span.lastId <= lastId_) {
    // The newest visit went; the ids after it are given again.
    lastId_ = span.lastId;
    return;
  }
  std::vector<HistoryVisit> written = history.VisitsWrittenAfter(searched_, lastId_, kMostNew);
  lastId_ = span.lastId;
  if (written.size() == kMostNew) return Refresh();
  // Mostly newer than every listed one: one insertion at the top.
  std::vector<Glib::RefPtr<VisitItem>> top;
  guint changedFrom = G_MAXUINT, changedTo = 0;
  for (HistoryVisit& v : written) {
    if (IsGone(v)) continue;
    // Where it goes: after the listed visits newer than it.
    guint lo = 0, hi = visits_->get_n_items();
    while (lo < hi) {
      const guint mid = (lo + hi) / 2;
      if (Before(visits_->get_item(mid)->visit, v)) lo = mid + 1;
      else hi = mid;
    }
    if (lo < visits_->get_n_items() && visits_->get_item(lo)->visit.id == v.id) continue;  // read already
    if (lo == visits_->get_n_items() && !end_) continue;                                  // read with a later page
    if (lo == 0) {
      top.push_back(VisitItem::create(std::move(v)));
      continue;
    }
    visits_->insert(lo + static_cast<guint>(top.size()), VisitItem::create(std::move(v)));
    changedFrom = std::min(changedFrom, lo);
    changedTo = std::max(changedTo, lo + 2);
  }
  if (!top.empty()) {
    // A list read from its top stays there, showing the new visits, as the list would
    // otherwise keep its first row in place and put them out of view above it.
    auto adjustment = scroll_.get_vadjustment();
    const bool atTop = adjustment->get_value() <= adjustment->get_lower();
    visits_->splice(0, 0, top);
    if (atTop) gtk_widget_activate_action(GTK_WIDGET(lstVisits.gobj()), "list.scroll-to-item", "u", 0u);
    Headings(0, static_cast<guint>(top.size()) + 1);
  }
  if (changedFrom != G_MAXUINT) Headings(changedFrom + static_cast<guint>(top.size()), changedTo + static_cast<guint>(top.size()));
  ShowEmpty();
}

void frmHistory::Headings(guint from, guint to) {
  to = std::min(to, visits_->get_n_items());
  for (guint i = from; i < to; ++i) {
    auto item = visits_->get_item(i);
    const bool heading = i == 0 || visits_->get_item(i - 1)->day != item->day;
    if (heading == item->heading) continue;
    item->heading = heading;
    item->changed.emit();
  }
}

void frmHistory::ShowEmpty() {
  History& history = History::Get();
  lblEmpty.set_text(!history.Kept() && !history.WhyNot().empty() ? "History is not being kept: " + history.WhyNot() + "."
                    : searched_.empty()                          ? "No pages visited."
                                                                 : "No visited page matches.");
  const bool none = visits_->get_n_items() == 0;
  lblEmpty.set_visible(none && end_);
  scroll_.set_visible(!none || !end_);
  if (none)
    for (Gtk::Button* b : {&cmdDelete, &cmdDeleteSite, &cmdDeleteDay}) b->set_sensitive(false);
}

bool frmHistory::IsGone(const HistoryVisit& v) const {
  return std::any_of(gone_.begin(), gone_.end(), [&](const auto& gone) { return gone(v); });
}

void frmHistory::Forget(const std::function<bool(const HistoryVisit&)>& gone) {
  gone_.push_back(gone);
  // From the end, a run of them at a time.
  guint i = visits_->get_n_items();
  while (i > 0) {
    if (!gone(visits_->get_item(i - 1)->visit)) {
      --i;
      continue;
    }
    guint first = i - 1;
    while (first > 0 && gone(visits_->get_item(first - 1)->visit)) --first;
    visits_->splice(first, i - first, {});
    Headings(first, first + 1);
    i = first;
  }
  ShowEmpty();
  WantMore();
}

std::vector<guint> frmHistory::ChosenRows() const {
  std::vector<guint> rows;
  const auto chosen = selection_->get_selection();
  for (guint64 i = 0; i < chosen->get_size(); ++i) rows.push_back(chosen->get_nth(static_cast<guint>(i)));
  return rows;
}

void frmHistory::Open(Pane pane, guint position) {
  if (position >= visits_->get_n_items()) return;
  open_(pane, VisitAt(position).url);
}

void frmHistory::OpenChosen() {
  const std::vector<guint> chosen = ChosenRows();
  Open(focused_(), chosen.empty() ? 0 : chosen.front());
}

void frmHistory::DeleteChosen() {
  std::unordered_set<int64_t> ids;
  for (guint row : ChosenRows()) ids.insert(VisitAt(row).id);
  if (ids.empty()) return;
  History::Get().DeleteVisits({ids.begin(), ids.end()});
  Forget([ids](const HistoryVisit& v) { return ids.count(v.id) > 0; });
}

void frmHistory::DeleteSite() {
  std::unordered_set<std::string> hosts;
  for (guint row : ChosenRows()) hosts.insert(HistoryStore::HostOf(VisitAt(row).url));
  if (hosts.empty()) return;
  for (const std::string& host : hosts) History::Get().DeleteHost(host);
  // Visits made after this are the site's new ones.
  const int64_t now = g_get_real_time();
  Forget([hosts, now](const HistoryVisit& v) { return v.time <= now && hosts.count(HistoryStore::HostOf(v.url)) > 0; });
}

void frmHistory::DeleteDay() {
  std::vector<std::pair<int64_t, int64_t>> days;
  for (guint row : ChosenRows()) {
    const auto day = LocalTime(VisitAt(row).time).Day();
    if (std::find(days.begin(), days.end(), day) == days.end()) days.push_back(day);
  }
  if (days.empty()) return;
  for (const auto& [from, to] : days) History::Get().DeleteBetween(from, to);
  const int64_t now = g_get_real_time();
  Forget([days, now](const HistoryVisit& v) {
    return v.time <= now && std::any_of(days.begin(), days.end(), [&](const auto& d) {
             return v.time >= d.first && v.time < d.second;
           });
  });
}

void frmHistory::ShowMenu(guint position, Gtk::Widget& row, double x, double y) {
  menu_row_ = position;
  double lx = x, ly = y;
  row.translate_coordinates(lstVisits, x, y, lx, ly);
  Gdk::Rectangle at(static_cast<int>(lx), static_cast<int>(ly), 1, 1);
  menu_.set_pointing_to(at);
  menu_.popup();
}

}  // namespace zlv
