#include "platform/our_window.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <sigc++/adaptors/track_obj.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/image.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/picture.h>
#include <gtkmm/editable.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include <string>

#include "platform/accessible.h"
#include "platform/theme.h"

namespace zlv {
namespace {

// "C_hange" -> "Change"; "__" stays one underscore.
std::string WithoutMnemonic(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The toolkit reads a button's mnemonic text beside its label's ("_Delete Delete"), and
// names a notebook's tabs "Tab"; a choice of one it reads as a check box.
void MakePlain(Gtk::Widget& w) {
  GtkAccessible* a = GTK_ACCESSIBLE(w.gobj());
  // Named by its own text and by its label beside: the text alone is read.
  if (gtk_test_accessible_has_relation(a, GTK_ACCESSIBLE_RELATION_LABELLED_BY) &&
      gtk_test_accessible_has_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL))
    gtk_accessible_reset_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL);
  else if (auto* b = dynamic_cast<Gtk::Button*>(&w); b && b->get_use_underline() && !b->get_label().empty())
    gtk_accessible_reset_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL);  // its label beside it names it
  // A scroll bar says which it is; the range inside it is its own part.
  if (auto* bar = dynamic_cast<Gtk::Scrollbar*>(&w)) {
    const std::string said =
        bar->get_orientation() == Gtk::Orientation::VERTICAL ? "Vertical scroll bar" : "Horizontal scroll bar";
    SetAccessibleName(*bar, said);
    for (Gtk::Widget* part = bar->get_first_child(); part; part = part->get_next_sibling()) SetAccessibleName(*part, said);
  }
  // The toolkit's own drawn parts (a check box's mark, an arrow) are no controls.
  const std::string type = G_OBJECT_TYPE_NAME(w.gobj());
  if (type == "GtkBuiltinIcon" && !w.get_realized()) HideFromScreenReaders(w);
  // A picture with no name is decoration: a button or a label beside it says what it is.
  if ((dynamic_cast<Gtk::Image*>(&w) || dynamic_cast<Gtk::Picture*>(&w)) && !w.get_realized() &&
      !gtk_test_accessible_has_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL))
    HideFromScreenReaders(w);
  // A button that shows only a picture is named by its tooltip.
  auto* button = dynamic_cast<Gtk::Button*>(&w);
  auto* menuButton = dynamic_cast<Gtk::MenuButton*>(&w);
  if (((button && button->get_label().empty()) || (menuButton && menuButton->get_label().empty())) &&
      !gtk_test_accessible_has_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL)) {
    std::string said = w.get_tooltip_text();
    if (said.empty()) said = type == "GtkMenuButton" ? "Menu" : "Search";
    gtk_accessible_reset_relation(a, GTK_ACCESSIBLE_RELATION_LABELLED_BY);  // its picture
    SetAccessibleName(w, said);
  }
  // The toolkit's own numbered pages ("_1") by their number.
  if (const std::string name = w.get_name(); name.size() > 1 && name[0] == '_' &&
                                             name.find_first_not_of("0123456789", 1) == std::string::npos &&
                                             !gtk_test_accessible_has_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL))
    SetAccessibleName(w, "Page " + name.substr(1));
  // A stack's switcher: its buttons are the stack's pages.
  if (GTK_IS_STACK_SWITCHER(w.gobj())) {
    SetAccessibleName(w, "Pages");
    int n = 0;
    for (Gtk::Widget* page = w.get_first_child(); page; page = page->get_next_sibling())
      SetAccessibleName(*page, "Page " + std::to_string(++n));
  }
  // A keyboard shortcut's keys as they are shown.
  if (GTK_IS_SHORTCUT_LABEL(w.gobj())) {
    const char* keys = gtk_shortcut_label_get_accelerator(GTK_SHORTCUT_LABEL(w.gobj()));
    guint key = 0;
    GdkModifierType mods{};
    std::string said;
    if (keys) {
      // Alternatives are divided by blanks, as the window takes them.
      std::string all = keys;
      for (size_t at = 0; at < all.size();) {
        size_t end = all.find(' ', at);
        if (end == std::string::npos) end = all.size();
        if (gtk_accelerator_parse(all.substr(at, end - at).c_str(), &key, &mods)) {
          gchar* label = gtk_accelerator_get_label(key, mods);
          said += (said.empty() ? "" : " or ") + std::string(label);
          g_free(label);
        }
        at = end + 1;
      }
    }
    if (!said.empty()) SetAccessibleName(w, said);
  }
  const bool named = gtk_test_accessible_has_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL) ||
                     gtk_test_accessible_has_relation(a, GTK_ACCESSIBLE_RELATION_LABELLED_BY);
  // A label with no text is nothing to read: it is out of sight until it has some (a
  // count, a reason), which a screen reader then reads.
  if (auto* l = dynamic_cast<Gtk::Label*>(&w); l && l->get_text().empty() && !named && l->get_visible() &&
                                               !g_object_get_data(G_OBJECT(l->gobj()), "zlv-shown-with-text")) {
    g_object_set_data(G_OBJECT(l->gobj()), "zlv-shown-with-text", GINT_TO_POINTER(1));
    l->set_visible(false);
    l->property_label().signal_changed().connect([l] { l->set_visible(!l->get_text().empty()); });
  }
  // A scrolled area is the window's, or its own list's.
  if (dynamic_cast<Gtk::ScrolledWindow*>(&w) && !named) {
    if (auto* root = dynamic_cast<Gtk::Window*>(w.get_root()); root && !root->get_title().empty())
      SetAccessibleName(w, root->get_title());
  }
  // A search box names what it searches.
  if (GTK_IS_SEARCH_ENTRY(w.gobj()) && !named) {
    gchar* hint = nullptr;
    g_object_get(w.gobj(), "placeholder-text", &hint, nullptr);
    SetAccessibleName(w, hint && *hint ? hint : "Search");
    g_free(hint);
  }
  // The pages of a stack by their titles.
  if (GTK_IS_STACK(w.gobj())) {
    GListModel* pages = G_LIST_MODEL(gtk_stack_get_pages(GTK_STACK(w.gobj())));
    for (guint i = 0; i < g_list_model_get_n_items(pages); ++i) {
      auto* page = static_cast<GtkStackPage*>(g_list_model_get_item(pages, i));
      if (!gtk_test_accessible_has_property(GTK_ACCESSIBLE(page), GTK_ACCESSIBLE_PROPERTY_LABEL)) {
        const char* title = gtk_stack_page_get_title(page);
        const char* name = gtk_stack_page_get_name(page);
        // The toolkit's own pages are numbered "_1", "_2".
        std::string said = WithoutMnemonic(title && *title ? title : name && *name ? name : "");
        if (said.empty() || said.find_first_not_of("0123456789") == std::string::npos)
          said = "Page " + std::to_string(i + 1);
        gtk_accessible_update_property(GTK_ACCESSIBLE(page), GTK_ACCESSIBLE_PROPERTY_LABEL, said.c_str(), -1);
      }
      g_object_unref(page);
    }
    g_object_unref(pages);
  }
  if (auto* c = dynamic_cast<Gtk::CheckButton*>(&w)) {
    if (c->get_use_underline() && !c->get_label().empty()) SetAccessibleName(*c, WithoutMnemonic(c->get_label()));
    // Its mark is drawn as "radio" when it is one of a group.
    Gtk::Widget* mark = c->get_first_child();
    if (mark && std::string(gtk_widget_get_css_name(mark->gobj())) == "radio" && !c->get_realized())
      SetAccessibleRole(*c, Gtk::Accessible::Role::RADIO);
  }
  if (auto* n = dynamic_cast<Gtk::Notebook*>(&w)) {
    for (int i = 0; i < n->get_n_pages(); ++i) {
      auto* label = dynamic_cast<Gtk::Label*>(n->get_tab_label(*n->get_nth_page(i)));
      if (label && label->get_parent()) SetAccessibleName(*label->get_parent(), WithoutMnemonic(label->get_label()));
    }
  }
  // A field without a name of its own is read with the words before it, as the eye
  // reads it: the label or the choice beside it.
  if (dynamic_cast<Gtk::Editable*>(&w) && dynamic_cast<Gtk::Editable*>(w.get_parent()) == nullptr &&
      !gtk_test_accessible_has_property(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL) &&
      !gtk_test_accessible_has_relation(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_RELATION_LABELLED_BY)) {
    std::string name;
    // Beside it in its row, or, first in its row, just before the row.
    Gtk::Widget* before = w.get_prev_sibling();
    if (!before && w.get_parent()) before = w.get_parent()->get_prev_sibling();
    for (; before && name.empty(); before = before->get_prev_sibling()) {
      if (auto* l = dynamic_cast<Gtk::Label*>(before)) name = WithoutMnemonic(l->get_label());
      if (auto* c = dynamic_cast<Gtk::CheckButton*>(before)) name = WithoutMnemonic(c->get_label());
    }
    // Alone in its row: what it asks for.
    if (auto* e = dynamic_cast<Gtk::Entry*>(&w); e && name.empty()) name = e->get_placeholder_text();
    if (!name.empty()) SetAccessibleName(w, name);
  }
  for (Gtk::Widget* child = w.get_first_child(); child; child = child->get_next_sibling()) MakePlain(*child);
}

}  // namespace

bool InPopover(Gtk::Widget* w) {
  for (; w; w = w->get_parent())
    if (dynamic_cast<Gtk::Popover*>(w)) return true;
  return false;
}

void PlainForScreenReaders(Gtk::Window& window) {
  // Now, before the toolkit realizes the controls, which fixes their roles; and at every
  // showing, for what was added since.
  MakePlain(window);
  window.signal_show().connect([&window] { MakePlain(window); }, false);
}

void OurWindow(Gtk::Window& window) {
  auto keys = Gtk::ShortcutController::create();
  keys->set_name("zlv-close-keys");
  // Ahead of the focused control: a search box would keep Escape for clearing itself
  // and the window could not be closed from it. An open menu keeps it, to close itself.
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  auto close = Gtk::CallbackAction::create([&window](Gtk::Widget&, const Glib::VariantBase&) {
    if (InPopover(window.get_focus())) return false;
    window.close();
    return true;
  });
  keys->add_shortcut(Gtk::Shortcut::create(
      Gtk::AlternativeTrigger::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                                      Gtk::ShortcutTrigger::parse_string("<Control>w")),
      close));
  window.add_controller(keys);
  window.add_css_class("zlv-own");
  FollowTheme(window);
  PlainForScreenReaders(window);
}

void OurWindow(GtkWindow* window) {
  if (window) OurWindow(*Glib::wrap(window));
}

}  // namespace zlv
