/*
 * Sets or clears an icon and its tooltip at the start of an address entry, as the browser reports
 * its page.
 */
#include "panes/security_mark.h"

#include <gdkmm/texture.h>

#include "platform/resources.h"

namespace zlv {

void ShowSecurityMark(Gtk::Entry& box, const WebBrowser& browser) {
  if (!browser.IsNotSecure()) {
    box.unset_icon(Gtk::Entry::IconPosition::PRIMARY);
    return;
  }
  // Loaded at the first insecure page, then shared by later calls.
  static const Glib::RefPtr<Gdk::Texture> mark = Gdk::Texture::create_from_resource(kNotSecureResource);
  box.set_icon_from_paintable(mark, Gtk::Entry::IconPosition::PRIMARY);
  box.set_icon_tooltip_text("Not secure", Gtk::Entry::IconPosition::PRIMARY);
}

}  // namespace zlv
