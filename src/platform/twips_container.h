#pragma once
// A container that places each child at a rectangle given in twips. It asks for no
// size of its own, so its children never keep the window from shrinking, and it
// draws its children in the order they were put: each one in front of the earlier.
#include <gtkmm/widget.h>

#include <optional>
#include <vector>

#include "platform/accessible.h"
#include "platform/geometry.h"

namespace zlv {

// Where a child put over another one sits: along a whole edge (as tall as it asks), or
// in a corner (as large as it asks).
enum class OverPlace { TopEdge, BottomEdge, TopLeft, TopRight, BottomLeft, BottomRight };

class TwipsContainer : public AccessibleClassRole<GTK_ACCESSIBLE_ROLE_GROUP>, public Gtk::Widget {
 public:
  TwipsContainer();
  ~TwipsContainer() override;

  // Puts the child in front of every child put before it.
  void Put(Gtk::Widget& child, const TwipsRect& rect);
  // Puts the child in front of every child put before it, over `under` (a child of this
  // container), which it then follows wherever it is moved; never larger than `under`
  // unless `under` is smaller than the least the child can be drawn in. While `under` is
  // hidden, so is the child (it cannot have the keyboard either); it comes back with it.
  void PutOver(Gtk::Widget& child, const Gtk::Widget& under, OverPlace place);
  void Remove(Gtk::Widget& child);
  // Two children trade places: each takes the other's rectangle and its place in the
  // drawing order, and what was put over one stays where it was, over the child that
  // takes that place. Neither leaves the container. False unless both are children.
  bool Exchange(Gtk::Widget& a, Gtk::Widget& b);
  bool Holds(const Gtk::Widget& child) const;

  // False, the child keeping its place, for a child not in the container or a
  // rectangle with a negative or non-finite part.
  [[nodiscard]] bool SetRect(Gtk::Widget& child, const TwipsRect& rect);
  std::optional<TwipsRect> Rect(const Gtk::Widget& child) const;
  [[nodiscard]] bool SetLeft(Gtk::Widget& child, float v);
  [[nodiscard]] bool SetTop(Gtk::Widget& child, float v);
  [[nodiscard]] bool SetWidth(Gtk::Widget& child, float v);
  [[nodiscard]] bool SetHeight(Gtk::Widget& child, float v);

  // In a right-to-left locale, lays its children out mirrored: a rectangle's left edge is
  // then measured from the container's right edge. Off by default: the panes and pages
  // keep their places whatever the language.
  void SetMirroredForRightToLeft(bool mirrored);

  // A child kept along the bottom edge over the full width, the given height tall.
  void DockBottom(Gtk::Widget& child, float height);

  // The container's own size in twips, as last allocated.
  float WidthTwips() const { return PixelsToTwipsF(width_px_); }
  float HeightTwips() const { return PixelsToTwipsF(height_px_); }

  // Raised on every change of the container's size, before the children are placed,
  // so a handler can move them for the new size.
  sigc::signal<void()>& signal_resized() { return resized_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural,
                     int& minimum_baseline, int& natural_baseline) const override;
  void size_allocate_vfunc(int width, int height, int baseline) override;

 private:
  struct Entry {
    Gtk::Widget* widget;
    TwipsRect rect;
    bool docked_bottom = false;
    const Gtk::Widget* over = nullptr;  // placed over this child, as `place` says
    OverPlace place = OverPlace::TopLeft;
  };
  static float PixelsToTwipsF(int px) { return static_cast<float>(px) * 15.0f; }
  Entry* Find(const Gtk::Widget& child);
  const Entry* Find(const Gtk::Widget& child) const;
  void PlaceChildren();
  void PlaceOver(Entry& e);
  void Changed();
  // Watches `under` being shown and hidden, once for each child that others are put over.
  void WatchUnder(const Gtk::Widget& under);
  // Each child put over another is shown exactly while that one is.
  void FollowUnders();

  std::vector<Entry> children_;
  std::vector<std::pair<const Gtk::Widget*, sigc::connection>> watched_unders_;
  int width_px_ = 0, height_px_ = 0;
  bool allocated_once_ = false;
  bool in_allocate_ = false;
  bool mirror_rtl_ = false;
  sigc::signal<void()> resized_;
};

}  // namespace zlv
