/*
 * Moves the two page widgets within their shared container first, then has the browsers swap
 * ownership, and last restores the keyboard focus.
 */
#include "engine/page_exchange.h"

#include <gtkmm/root.h>

#include "platform/twips_container.h"
#include "engine/web_browser.h"

namespace zlv {
namespace {

bool HasKeyboard(Gtk::Widget& page) {
  Gtk::Root* root = page.get_root();
  Gtk::Widget* focus = root ? root->get_focus() : nullptr;
  return focus && (focus == &page || focus->is_ancestor(page));
}

}  // namespace

void ExchangePages(WebBrowser& a, WebBrowser& b) {
  if (&a == &b) return;
  // Read before anything moves, since a moved widget may lose the focus.
  const bool aHadKeyboard = HasKeyboard(a.widget()), bHadKeyboard = HasKeyboard(b.widget());
  auto* area = dynamic_cast<TwipsContainer*>(a.widget().get_parent());
  if (area && b.widget().get_parent() == area) {
    if (!area->Exchange(a.widget(), b.widget()))
      g_warning("page_exchange: the two pages could not trade places in their container; they keep their places");
  } else if (a.widget().get_parent() || b.widget().get_parent()) {
    g_warning("page_exchange: the two pages lie in different containers; they keep their places");
  }
  a.TradePages(b);
  // After the trade a.widget() is the page b had, so the focus stays with the browser, not with
  // the page.
  if (aHadKeyboard) a.SetFocus();
  if (bHadKeyboard) b.SetFocus();
}

}  // namespace zlv
