#pragma once
// The "Not secure" mark beside the address in a navigate box.
#include <gtkmm/entry.h>

#include "engine/web_browser.h"

namespace zlv {

// Shows the mark when the pane's page arrived over plain http (or past a certificate
// the user let through), and takes it away otherwise.
void ShowSecurityMark(Gtk::Entry& box, const WebBrowser& browser);

}  // namespace zlv
