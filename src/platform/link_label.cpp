#include "platform/link_label.h"

namespace zlv {

LinkLabel::LinkLabel() {
  add_css_class("zlv-linklabel");
  set_ellipsize(Pango::EllipsizeMode::MIDDLE);
  set_single_line_mode(true);
  set_max_width_chars(72);
  set_xalign(0.0f);
  // The pointer is over the page, not over the label: the page keeps its hover.
  set_can_target(false);
  set_visible(false);
}

void LinkLabel::Show(const std::string& uri) {
  // Shown as the address is, so a link cannot pass itself off as another address.
  set_text(uri);
  set_visible(!uri.empty());
}

}  // namespace zlv
