#include "platform/accessible.h"

namespace zlv {

void SetAccessibleRole(Gtk::Widget& widget, Gtk::Accessible::Role role) {
  if (widget.get_realized()) {
    g_warning("accessible.cpp: the role of a %s is fixed once it is shown", G_OBJECT_TYPE_NAME(widget.gobj()));
    return;
  }
  widget.property_accessible_role() = role;
}

void SetAccessibleName(Gtk::Widget& widget, const std::string& name) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str(), -1);
}

void HideFromScreenReaders(Gtk::Widget& widget) {
  // The hidden state would come back at the widget's next showing; no role stays.
  SetAccessibleRole(widget, Gtk::Accessible::Role::NONE);
}

}  // namespace zlv
