#pragma once
// A redraw that rides on the window's next frame.
#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include <functional>

namespace zlv {

// A small widget whose changes come in bursts (a load's progress, its title) redraws
// with the next frame the window draws for any reason, the page's own most often, so a
// burst costs no frames of its own; when no frame comes within kLatestMs it asks for one
// itself. What else follows the change (what a screen reader is told) is told once, as
// it stands at that frame: each telling is a message to the accessibility bus.
class FrameDraw {
 public:
  static constexpr guint kLatestMs = 100;

  FrameDraw(Gtk::Widget& widget, std::function<void()> before_draw)
      : widget_(widget), before_draw_(std::move(before_draw)) {}
  ~FrameDraw();
  FrameDraw(const FrameDraw&) = delete;
  FrameDraw& operator=(const FrameDraw&) = delete;

  void Queue();

 private:
  void Draw();

  Gtk::Widget& widget_;
  std::function<void()> before_draw_;
  GdkFrameClock* clock_ = nullptr;  // held while a redraw waits on it
  gulong handler_ = 0;
  guint timer_ = 0;
};

}  // namespace zlv
