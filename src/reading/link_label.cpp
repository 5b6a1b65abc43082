#include "reading/link_label.h"

#include "platform/text.h"

namespace zlv {
namespace {

// More than a label can show; a page's data: link may run to megabytes.
constexpr size_t kLongestShown = 2048;

}  // namespace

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
  std::string shown = uri;
  if (shown.size() > kLongestShown) shown = std::string(Utf8Cut(shown, kLongestShown)) + "\u2026";
  set_text(shown);
  set_visible(!uri.empty());
}

}  // namespace zlv
