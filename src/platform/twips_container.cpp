#include "platform/twips_container.h"

#include <algorithm>
#include <utility>

#include "platform/twips.h"

namespace zlv {

TwipsContainer::TwipsContainer() : Glib::ObjectBase("ZlvTwipsContainer") {
  // Children may be given rectangles that reach past the container or are smaller than their
  // minimum; this clips what sticks out.
  set_overflow(Gtk::Overflow::HIDDEN);
}

TwipsContainer::~TwipsContainer() {
  for (auto& [under, connection] : watched_unders_) connection.disconnect();
  // Children that were destroyed first have left the toolkit's list already.
  children_.clear();
  while (Gtk::Widget* child = get_first_child()) child->unparent();
}

void TwipsContainer::Put(Gtk::Widget& child, const TwipsRect& rect) {
  if (Holds(child)) return;
  children_.push_back({&child, rect});
  child.set_parent(*this);  // appended last, so drawn in front
  Changed();
}

void TwipsContainer::PutOver(Gtk::Widget& child, const Gtk::Widget& under, OverPlace place) {
  if (Holds(child)) return;
  children_.push_back({&child, {}, false, &under, place});
  child.set_parent(*this);
  WatchUnder(under);
  FollowUnders();
  Changed();
}

void TwipsContainer::WatchUnder(const Gtk::Widget& under) {
  for (const auto& [w, connection] : watched_unders_)
    if (w == &under) return;
  // The toolkit's property proxy needs a non-const widget; only its signal is used.
  auto& watched = const_cast<Gtk::Widget&>(under);
  watched_unders_.emplace_back(&under, watched.property_visible().signal_changed().connect([this] {
    FollowUnders();
    Changed();
  }));
}

void TwipsContainer::FollowUnders() {
  // A child over a hidden one would otherwise be laid out in no room at all, below its
  // own borders, and could still hold the keyboard where nobody sees it. Hiding it this
  // way leaves its own visibility, which its owner sets, as it was.
  for (const Entry& e : children_) {
    if (!e.over) continue;
    const Entry* under = Find(*e.over);
    e.widget->set_child_visible(under && under->widget->get_visible());
  }
}

void TwipsContainer::Remove(Gtk::Widget& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const Entry& e) { return e.widget == &child; });
  if (it == children_.end()) return;
  children_.erase(it);
  child.unparent();
  FollowUnders();
  Changed();
}

bool TwipsContainer::Exchange(Gtk::Widget& a, Gtk::Widget& b) {
  Entry* ea = Find(a);
  Entry* eb = Find(b);
  if (!ea || !eb || ea == eb) return false;
  std::swap(ea->widget, eb->widget);
  for (Entry& e : children_) {
    if (e.over == &a)
      e.over = &b;
    else if (e.over == &b)
      e.over = &a;
  }
  FollowUnders();
  // Moved among their siblings, never taken out: a page taken out of the window is
  // unrealized and has to build its drawing again.
  GtkWidget* parent = gobj();
  GtkWidget* afterA = gtk_widget_get_next_sibling(a.gobj());
  GtkWidget* afterB = gtk_widget_get_next_sibling(b.gobj());
  if (afterA == b.gobj()) {
    gtk_widget_insert_after(a.gobj(), parent, b.gobj());
  } else if (afterB == a.gobj()) {
    gtk_widget_insert_after(b.gobj(), parent, a.gobj());
  } else {
    gtk_widget_insert_before(a.gobj(), parent, afterB);
    gtk_widget_insert_before(b.gobj(), parent, afterA);
  }
  Changed();
  return true;
}

bool TwipsContainer::Holds(const Gtk::Widget& child) const { return Find(child) != nullptr; }

// Compares addresses, not contents. The pointer returned leads into the vector, so it must not be
// kept across a Put, PutOver or Remove.
TwipsContainer::Entry* TwipsContainer::Find(const Gtk::Widget& child) {
  for (auto& e : children_)
    if (e.widget == &child) return &e;
  return nullptr;
}

const TwipsContainer::Entry* TwipsContainer::Find(const Gtk::Widget& child) const {
  for (auto& e : children_)
    if (e.widget == &child) return &e;
  return nullptr;
}

bool TwipsContainer::SetRect(Gtk::Widget& child, const TwipsRect& rect) {
  Entry* e = Find(child);
  if (!e) return false;
  if (!(rect.width >= 0) || !(rect.height >= 0)) return false;  // also refuses NaN
  if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.width) ||
      !std::isfinite(rect.height))
    return false;
  e->rect = rect;
  Changed();
  return true;
}

std::optional<TwipsRect> TwipsContainer::Rect(const Gtk::Widget& child) const {
  const Entry* e = Find(child);
  if (!e) return std::nullopt;
  return e->rect;
}

// Each setter changes one field in a copy of the rectangle and hands it to SetRect, so the same
// checks apply: SetWidth with -1 returns false and the old width stays.
#define ZLV_SET_FIELD(name, field)                                    \
  bool TwipsContainer::name(Gtk::Widget& child, float v) {            \
    auto r = Rect(child);                                             \
    if (!r) return false;                                             \
    r->field = v;                                                     \
    return SetRect(child, *r);                                        \
  }
ZLV_SET_FIELD(SetLeft, left)
ZLV_SET_FIELD(SetTop, top)
ZLV_SET_FIELD(SetWidth, width)
ZLV_SET_FIELD(SetHeight, height)
#undef ZLV_SET_FIELD

void TwipsContainer::DockBottom(Gtk::Widget& child, float height) {
  Entry* e = Find(child);
  if (!e) return;
  // Only the height is kept from here on; the left, top and width are overwritten at every
  // allocation, whatever SetRect gave them.
  e->docked_bottom = true;
  e->rect.height = height;
  Changed();
}

void TwipsContainer::SetMirroredForRightToLeft(bool mirrored) {
  mirror_rtl_ = mirrored;
  Changed();
}

void TwipsContainer::Changed() {
  // While an allocation runs, PlaceChildren is still to come and will use the new values, so a
  // handler that moves children need not ask for another round.
  if (!in_allocate_) queue_allocate();
}

Gtk::SizeRequestMode TwipsContainer::get_request_mode_vfunc() const {
  return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void TwipsContainer::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural,
                                   int& minimum_baseline, int& natural_baseline) const {
  minimum = natural = 0;
  minimum_baseline = natural_baseline = -1;
}

void TwipsContainer::size_allocate_vfunc(int width, int height, int) {
  in_allocate_ = true;
  // The first allocation counts as a change even at 0 by 0 pixels, so handlers run at least once.
  const bool changed = !allocated_once_ || width != width_px_ || height != height_px_;
  width_px_ = width;
  height_px_ = height;
  allocated_once_ = true;
  for (auto& e : children_) {
    if (!e.docked_bottom) continue;
    e.rect.left = 0;
    e.rect.width = WidthTwips();
    // In a container 600 pixels high, 9000 twips, a child docked 300 twips tall gets its top at
    // 8700. This comes before the signal, so handlers can read the docked rectangles for the new
    // size.
    e.rect.top = HeightTwips() - e.rect.height;
  }
  if (changed) resized_.emit();
  PlaceChildren();
  in_allocate_ = false;
}

void TwipsContainer::PlaceChildren() {
  for (auto& e : children_) {
    if (!e.widget->get_visible() || !e.widget->get_child_visible()) continue;
    if (e.over) {
      PlaceOver(e);
      continue;
    }
    // Round the edges, not the sizes, so children that touch in twips touch on screen.
    int x0 = TwipsToPixels(e.rect.left), x1 = TwipsToPixels(e.rect.left + e.rect.width);
    const int y0 = TwipsToPixels(e.rect.top), y1 = TwipsToPixels(e.rect.top + e.rect.height);
    if (mirror_rtl_ && get_direction() == Gtk::TextDirection::RTL) {
      const int left = width_px_ - x1;
      x1 = width_px_ - x0;
      x0 = left;
    }
    int min_w, nat_w, min_h, nat_h, b1, b2;
    // Measuring first is required before allocating; the child is given its rectangle
    // even below its minimum, and clipped by its container.
    e.widget->measure(Gtk::Orientation::HORIZONTAL, -1, min_w, nat_w, b1, b2);
    e.widget->measure(Gtk::Orientation::VERTICAL, -1, min_h, nat_h, b1, b2);
    Gtk::Allocation a(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    e.widget->size_allocate(a, -1);
  }
}

void TwipsContainer::PlaceOver(Entry& e) {
  int min_w, nat_w, min_h, nat_h, b1, b2;
  e.widget->measure(Gtk::Orientation::HORIZONTAL, -1, min_w, nat_w, b1, b2);
  e.widget->measure(Gtk::Orientation::VERTICAL, -1, min_h, nat_h, b1, b2);
  const Entry* under = Find(*e.over);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (under && under->widget->get_visible()) {
    x0 = TwipsToPixels(under->rect.left), x1 = TwipsToPixels(under->rect.left + under->rect.width);
    y0 = TwipsToPixels(under->rect.top), y1 = TwipsToPixels(under->rect.top + under->rect.height);
  }
  const int room_w = std::max(x1 - x0, 0), room_h = std::max(y1 - y0, 0);
  const bool edge = e.place == OverPlace::TopEdge || e.place == OverPlace::BottomEdge;
  // Never below the child's own minimum: less gives its parts negative sizes.
  const int w = std::max(min_w, edge ? room_w : std::min(nat_w, room_w));
  const int h = std::max(min_h, std::min(nat_h, room_h));
  const bool right = e.place == OverPlace::TopRight || e.place == OverPlace::BottomRight;
  const bool bottom =
      e.place == OverPlace::BottomEdge || e.place == OverPlace::BottomLeft || e.place == OverPlace::BottomRight;
  const int x = right ? x1 - w : x0, y = bottom ? y1 - h : y0;
  e.rect = {PixelsToTwipsF(x), PixelsToTwipsF(y), PixelsToTwipsF(w), PixelsToTwipsF(h)};
  e.widget->size_allocate(Gtk::Allocation(x, y, w, h), -1);
}

}  // namespace zlv
