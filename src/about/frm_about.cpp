#include "about/frm_about.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/settings.h>
#include <pangomm/fontdescription.h>

#include <algorithm>
#include <cmath>

#include "platform/accessible.h"
#include "platform/dialogs.h"
#include "platform/our_window.h"
#include "platform/resources.h"
#include "platform/theme.h"
#include "platform/window_frame.h"
#include "platform/x11_window.h"
#include "version.h"

namespace zlv {
namespace {

constexpr const char* kCopyright = "Copyright \u00A9 2026 Orbanti";
constexpr const char* kInfo =
    "Visit www.example.org for more free programs from Orbanti. If you enjoy Zelvane, "
    "send the author a line at zelvane@example.org and say so. Zelvane, like every "
    "Orbanti program, is freeware: nobody should have asked you to pay for it. Thank you "
    "for downloading it, thanks to the members of the example.org programmers' forum "
    "who tested it, and thanks to the friend who first asked for two pages in one "
    "window.";

// A label sized to its text keeps its left edge and grows to the right.
void AutoSize(TwipsContainer& parent, Gtk::Label& label) {
  auto r = parent.Rect(label);
  if (!r) return;
  int min_w, nat_w, min_h, nat_h, b1, b2;
  label.measure(Gtk::Orientation::HORIZONTAL, -1, min_w, nat_w, b1, b2);
  label.measure(Gtk::Orientation::VERTICAL, nat_w, min_h, nat_h, b1, b2);
  if (!parent.SetRect(label, {r->left, r->top, nat_w * 15.0f, nat_h * 15.0f}))
    g_warning("About: the label \"%s\" refused its size of %d x %d pixels", label.get_text().c_str(), nat_w, nat_h);
}

}  // namespace

std::string VersionCaption(int major, int minor) {
  return "Version: " + std::to_string(major) + "." + std::to_string(minor);
}

frmAbout::frmAbout() {
  set_title("About Orbanti Zelvane");
  set_name("frmAbout");
  set_resizable(false);
  set_deletable(true);
  // A tool-window frame: the close box alone. Minimizing a modal box would take the
  // blocked main window with it.
  OnlyCloseBox(*this);
  CentreOverOwner(*this);
  // The box is drawn for a 10 pt desktop font; a larger one makes the whole box larger in
  // step, its own fonts included (the style sheet gives them in em).
  const float scale = FontScale();
  auto at = [scale](float left, float top, float width, float height) {
    return TwipsRect{left * scale, top * scale, width * scale, height * scale};
  };
  // Client area 6060 x 3675 twips.
  const int width = int(std::round(6060 * scale / 15)), height = int(std::round(3675 * scale / 15));
  set_default_size(width, height);
  client.set_size_request(width, height);
  set_child(client);
  client.Put(Frame1, at(60, -60, 5955, 3675));
  Frame1.add_css_class("zlv-about-frame");

  // The banner and the label colours follow the theme: a white strip and pure blue
  // would not read on a dark face.
  auto banner = [this](bool dark) { Image1.set_resource(dark ? kBannerDarkResource : kBannerResource); };
  FollowTheme(*this, banner);
  banner(has_css_class("zlv-dark"));
  SetAccessibleName(Image1, "Orbanti Zelvane");
  Image1.set_can_shrink(false);
  Image1.set_content_fit(Gtk::ContentFit::SCALE_DOWN);
  Frame1.Put(Image1, at(60, 180, 5820, 585));

  lblCopyright.set_text(kCopyright);
  lblCopyright.add_css_class("zlv-about-copyright");
  lblCopyright.set_xalign(0);
  Frame1.Put(lblCopyright, at(390, 780, 5280, 240));

  lblVersion.set_text("Version:");
  lblVersion.add_css_class("zlv-about-version");
  lblVersion.set_justify(Gtk::Justification::CENTER);
  Frame1.Put(lblVersion, at(2640, 1080, 780, 240));

  lblInfo.set_text(kInfo);
  lblInfo.set_wrap(true);
  lblInfo.set_xalign(0);
  lblInfo.set_yalign(0);
  lblInfo.add_css_class("zlv-about-info");
  Frame1.Put(lblInfo, at(240, 1380, 5535, 1755));

  cmdClose.set_label("_Close");
  cmdClose.set_use_underline(true);
  cmdClose.add_css_class("zlv-about-close");
  cmdClose.signal_clicked().connect([this] { hide(); });
  Frame1.Put(cmdClose, at(3540, 3000, 1575, 555));
  set_default_widget(cmdClose);

  // Load step: the version comes from the build.
  lblVersion.set_text(VersionCaption(ZLV_VERSION_MAJOR, ZLV_VERSION_MINOR));
  AutoSize(Frame1, lblCopyright);
  AutoSize(Frame1, lblVersion);
  OurWindow(*this);
}

// The button goes before the window does; the window must not point at it then.
frmAbout::~frmAbout() { unset_default_widget(); }

void ShowAbout(Gtk::Window& owner) {
  auto* box = new frmAbout();
  box->cmdClose.grab_focus();
  RunModal(*box, &owner);
  // A button pressed with the keyboard finishes its press animation after the box has
  // closed; let it, then discard the box.
  Glib::signal_timeout().connect_once([box] { delete box; }, 500);
}

}  // namespace zlv
