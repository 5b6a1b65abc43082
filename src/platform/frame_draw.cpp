#include "platform/frame_draw.h"

#include <gtk/gtk.h>

namespace zlv {

FrameDraw::~FrameDraw() {
  if (!clock_) return;
  g_signal_handler_disconnect(clock_, handler_);
  g_object_unref(clock_);
  g_source_remove(timer_);
}

void FrameDraw::Queue() {
  if (clock_) return;  // already waiting
  GdkFrameClock* clock = widget_.get_mapped() ? gtk_widget_get_frame_clock(widget_.gobj()) : nullptr;
  if (!clock) {  // not on screen: nothing to wait for
    Draw();
    return;
  }
  clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
  // Before the frame paints: a redraw asked for then is part of that same frame.
  handler_ = g_signal_connect_swapped(clock_, "before-paint", G_CALLBACK(+[](FrameDraw* self) { self->Draw(); }), this);
  timer_ = g_timeout_add(
      kLatestMs,
      [](gpointer self) -> gboolean {
        static_cast<FrameDraw*>(self)->timer_ = 0;
        static_cast<FrameDraw*>(self)->Draw();
        return G_SOURCE_REMOVE;
      },
      this);
}

void FrameDraw::Draw() {
  if (clock_) {
    g_signal_handler_disconnect(clock_, handler_);
    g_object_unref(clock_);
    clock_ = nullptr;
  }
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  if (before_draw_) before_draw_();
  widget_.queue_draw();
}

}  // namespace zlv
