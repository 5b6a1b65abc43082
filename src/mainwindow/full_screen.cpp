// Full screen: the window's own (F11), with no menus and no status bar and both panes
// kept, and a page's (a video's button), where that pane alone fills the screen.
#include <glib.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>

#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"

namespace zlv {
namespace {

constexpr unsigned kHintSeconds = 4;
constexpr float kHintWidth = 4800, kHintHeight = 480, kHintTop = 450;

// Turns an accelerator string into the label GTK shows for those keys; text GTK cannot parse comes
// back unchanged. The label belongs to the caller, so it is copied before being freed.
std::string KeyLabel(const std::string& accel) {
  guint key = 0;
  GdkModifierType mods{};
  if (!gtk_accelerator_parse(accel.c_str(), &key, &mods)) return accel;
  gchar* label = gtk_accelerator_get_label(key, mods);
  std::string out = label;
  g_free(label);
  return out;
}

}  // namespace

// Reads the widget's visibility, so ScreenModeChanged must show or hide the bar before it lays
// out.
float frmMain::ShownStatusBarHeight() const { return const_cast<zlv::StatusBar&>(StatusBar).widget().get_visible() ? StatusBar.Height() : 0; }

void frmMain::ConnectFullScreen() {
  fullScreenHint_.set_text("Press " + KeyLabel(MenuKeysOf("win.full-screen")) + " to leave full screen");
  property_fullscreened().signal_changed().connect([this] {
    if (!is_fullscreen()) {
      // Returns without a layout: the renewed full screen changes the property again, and that
      // change runs ScreenModeChanged.
      if (restore_full_screen_) {
        // The page's full screen took the window's with it.
        restore_full_screen_ = false;
        fullscreen();
        return;
      }
      // Left some other way (the window manager's own keys): the menus come back.
      if (!page_full_screen_) full_screen_ = false;
    }
    ScreenModeChanged();
  });
  for (Pane p : kPanes)
    View(p).Browser().signal_page_full_screen().connect([this, p](bool full) { PageFullScreenChanged(p, full); });
}

void frmMain::FullScreen_Click() {
  full_screen_ = !full_screen_;
  // Cancels a pending return to full screen, which would otherwise undo the user's choice at the
  // next property change.
  restore_full_screen_ = false;
  if (full_screen_) {
    fullscreen();
    fullScreenHint_.set_visible(true);
    // Must follow set_visible, since a hidden hint is not placed.
    PlaceFullScreenHint();
    // A timer left from an earlier full screen, ended by the window manager within the four
    // seconds, would hide this hint early.
    hint_timer_.disconnect();
    hint_timer_ = Glib::signal_timeout().connect_seconds(
        [this] {
          fullScreenHint_.set_visible(false);
          return false;
        },
        kHintSeconds);
  } else {
    hint_timer_.disconnect();
    fullScreenHint_.set_visible(false);
    // While a page is full screen the window has to stay so; only the flag is cleared, and the
    // page's end then finds nothing to restore.
    if (!page_full_screen_) unfullscreen();
  }
  ScreenModeChanged();
}

void frmMain::ScreenModeChanged() {
  const bool bare = full_screen_ || page_full_screen_;
  if (menuBar) menuBar->set_visible(!bare);
  StatusBar.widget().set_visible(!bare);
  // The action reflects the window's own full screen only, not a page's.
  if (fullScreenAction_) fullScreenAction_->set_state(Glib::Variant<bool>::create(full_screen_));
  ApplyLayout();
}

void frmMain::PageFullScreenChanged(Pane pane, bool full) {
  if (full) {
    // The first page keeps the screen; a second request would overwrite the list of hidden
    // widgets.
    if (page_full_screen_) return;
    page_full_screen_ = pane;
    // Everything but the page goes; what was shown comes back as it ends.
    hidden_for_page_.clear();
    Gtk::Widget* others[] = {&View(Other(pane)).Browser().widget(), &picSeperator, &picSideSeparator,
                             &View(Pane::Top).NavigateBox(), &View(Pane::Bottom).NavigateBox(),
                             &View(Pane::Top).Strip(), &View(Pane::Bottom).Strip(), &fullScreenHint_};
    // Only visible widgets are recorded, so strips or boxes that were already hidden stay hidden
    // afterwards.
    for (Gtk::Widget* w : others)
      if (w->get_visible()) {
        w->set_visible(false);
        hidden_for_page_.push_back(w);
      }
    ScreenModeChanged();
    return;
  }
  if (page_full_screen_ != pane) return;
  page_full_screen_.reset();
  for (Gtk::Widget* w : hidden_for_page_) w->set_visible(true);
  hidden_for_page_.clear();
  // The panes go back beside the separator.
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  // LayoutResult has neither a top pane height nor a bottom pane top, so both are set here. With
  // the separator at 3240 and 45 high, the top pane gets height 3240 and the bottom one starts at
  // 3285. Using &= makes every call run even after a refusal.
  bool placed = client.SetTop(View(Pane::Top).Browser().widget(), 0);
  placed &= client.SetHeight(View(Pane::Top).Browser().widget(), sep.top);
  placed &= client.SetTop(View(Pane::Bottom).Browser().widget(), sep.top + sep.height);
  if (!placed)
    g_warning("PageFullScreenChanged: a pane refused its place beside the separator at %g twips",
              static_cast<double>(sep.top));
  // Read by the handler in ConnectFullScreen when the window drops out of full screen along with
  // the page.
  restore_full_screen_ = full_screen_;
  ScreenModeChanged();
}

void frmMain::PlaceFullScreenHint() {
  if (!fullScreenHint_.get_visible()) return;
  // Centred across the client area: at 15000 twips wide, the left edge is 5100.
  if (!client.SetRect(fullScreenHint_, {(ClientWidth() - kHintWidth) / 2, kHintTop, kHintWidth, kHintHeight}))
    g_warning("PlaceFullScreenHint: the hint refused its place in a client area %g twips wide",
              static_cast<double>(ClientWidth()));
}

}  // namespace zlv
