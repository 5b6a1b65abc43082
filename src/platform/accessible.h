#pragma once
// What a screen reader is told about our widgets: their role and their name.
#include <glibmm/extraclassinit.h>
#include <gtkmm/accessible.h>
#include <gtkmm/widget.h>

#include <string>

namespace zlv {

// A base for widget classes of our own: gives the class its accessible role, so every
// instance is announced as what it is rather than as a bare filler. List it before
// Gtk::Widget among the bases.
template <GtkAccessibleRole Role>
class AccessibleClassRole : public Glib::ExtraClassInit {
 protected:
  AccessibleClassRole() : Glib::ExtraClassInit(&ClassInit) {}

 private:
  static void ClassInit(void* g_class, void*) {
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(g_class), Role);
  }
};

// A role of its own for one widget; only before the widget is first shown, when the
// toolkit fixes it.
void SetAccessibleRole(Gtk::Widget& widget, Gtk::Accessible::Role role);
// The name a screen reader reads for the widget, in place of its text or type.
void SetAccessibleName(Gtk::Widget& widget, const std::string& name);
// Left out of what a screen reader reads: decoration only. As a role, so only before the
// widget is first shown.
void HideFromScreenReaders(Gtk::Widget& widget);

}  // namespace zlv
