#include "platform/after_frame.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <memory>

namespace zlv {
namespace {

struct Waiting {
  Gtk::Widget* widget;
  gpointer alive;  // the widget's object; cleared when it goes
  std::function<void()> then;
  gulong handler = 0;
};

void Forget(gpointer data, GClosure*) {
  auto* w = static_cast<Waiting*>(data);
  if (w->alive) g_object_remove_weak_pointer(G_OBJECT(w->alive), &w->alive);
  delete w;
}

void AfterPaint(GdkFrameClock* clock, gpointer data) {
  auto* w = static_cast<Waiting*>(data);
  if (w->alive) {
    // Out of the frame's own cycle, so the work does not hold up its presentation.
    Glib::signal_idle().connect_once(sigc::track_obj([then = std::move(w->then)] { then(); }, *w->widget));
  }
  g_signal_handler_disconnect(clock, w->handler);  // frees w
}

}  // namespace

void AfterNextFrame(Gtk::Widget& widget, std::function<void()> then) {
  // The frame clock comes with the window's surface.
  GdkFrameClock* clock = widget.get_realized() ? gtk_widget_get_frame_clock(widget.gobj()) : nullptr;
  if (!clock) {
    auto once = std::make_shared<sigc::connection>();
    *once = widget.signal_realize().connect([&widget, then, once] {
      once->disconnect();
      AfterNextFrame(widget, then);
    });
    return;
  }
  auto* w = new Waiting{&widget, widget.gobj(), std::move(then)};
  g_object_add_weak_pointer(G_OBJECT(w->alive), &w->alive);
  w->handler = g_signal_connect_data(clock, "after-paint", G_CALLBACK(AfterPaint), w, Forget, GConnectFlags(0));
}

}  // namespace zlv
