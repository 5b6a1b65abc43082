// View Source: the source viewer the main window opens for a pane, one at a time.
#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "platform/window_frame.h"

namespace zlv {

void frmMain::ViewSource_Click(Pane p) {
  // The read is asynchronous: the window opens when the text arrives, or empty when
  // there was nothing to read.
  Controls(p).WB->ReadSource([this](std::optional<std::string> html) {
    // A read that ends after the main window has closed opens nothing.
    if (unloaded_once_) return;
    sourceWindow.reset();
    sourceWindow = std::make_unique<frmSource>(html.value_or(""));
    frmSource* opened = sourceWindow.get();
    opened->signal_close_request().connect(
        [this, opened] {
          // Discarded once its own close has finished. The reset is tied to this window:
          // if a later View Source has replaced it meanwhile, the reset goes with it and
          // cannot discard the new window.
          Glib::signal_idle().connect_once(sigc::track_object([this] { sourceWindow.reset(); }, *opened));
          return false;
        },
        false);
    // Over the main window and two thirds of its size, enough to read in; still a window
    // of its own, which no owner keeps in front.
    opened->set_default_size(int(Width() * 2 / 3 / 15), int(Height() * 2 / 3 / 15));
    CentreOverOwner(*opened, this);
    opened->present();
  });
}

}  // namespace zlv
