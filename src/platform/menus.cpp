/*
 * Keeps a tree of menu items in step with the GIO menu models that display them and the actions
 * that run them. A builder makes a child, fills its fields and then calls Insert, which places an
 * entry made by MakeGioItem in the parent's model. A choice from a menu, a shortcut or Activate
 * goes through the item's action, whose handler raises the item's signal. Later changes of caption
 * or keys replace the entry at its remembered index. Attach reads the shortcuts once, so it has to
 * follow the building of the items that have them.
 */
#include <glibmm/main.h>
#include "platform/menus.h"

#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include <functional>

#include "platform/caption_text.h"
#include "platform/twips.h"
#include "platform/twips_container.h"

namespace zlv {

// Works byte by byte, which is fine for UTF-8 because '&' and '_' never occur inside a longer
// character. For example, "&Save && E_xit" becomes "_Save & E__xit": a single '&' marks the access
// key, a doubled one is a literal '&', and a literal '_' is doubled so that it marks nothing.
std::string MnemonicLabel(const std::string& caption) {
  std::string out;
  out.reserve(caption.size() + 2);
  for (size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

MenuTree::MenuTree() : actions_(Gio::SimpleActionGroup::create()) {
  bar_.reset(new MenuItem());
  bar_->tree_ = this;
  // Insert recognizes the bar by this name together with the missing parent, and then adds menus
  // to it without sections.
  bar_->name_ = "menubar";
  bar_->submenu_ = Gio::Menu::create();
}

Glib::RefPtr<Gio::Menu> MenuTree::BarTitles() const {
  auto titles = Gio::Menu::create();
  auto empty = Gio::Menu::create();
  for (const auto& m : bar_->children_) {
    auto title = m->MakeGioItem();
    // Only the fresh entry gets the empty link; the bar's own model and the menu's real submenu
    // stay as they are.
    if (m->submenu_) title->set_link(G_MENU_LINK_SUBMENU, empty);
    titles->append_item(title);
  }
  return titles;
}

MenuItem& MenuTree::AddHiddenMenu(const std::string& name, const std::string& caption) {
  auto* m = new MenuItem();
  m->tree_ = this;
  m->name_ = name;
  m->caption_ = caption;
  m->submenu_ = Gio::Menu::create();
  hidden_.emplace_back(m);
  return *m;
}

// Searches depth first, the bar before the hidden menus, and returns the first match or null.
// Entries of an array share one name, so the index test makes that name find entry 1.
MenuItem* MenuTree::Find(const std::string& name) {
  std::function<MenuItem*(MenuItem&)> walk = [&](MenuItem& m) -> MenuItem* {
    if (m.name_ == name && m.array_index_ <= 1) return &m;
    for (auto& c : m.children_)
      if (auto* f = walk(*c)) return f;
    return nullptr;
  };
  if (auto* f = walk(*bar_)) return f;
  for (auto& h : hidden_)
    if (auto* f = walk(*h)) return f;
  return nullptr;
}

void MenuTree::Attach(Gtk::Widget& window) {
  window.insert_action_group("win", actions_);
  auto controller = Gtk::ShortcutController::create();
  controller->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  controller->set_scope(Gtk::ShortcutScope::LOCAL);
  std::function<void(MenuItem&)> walk = [&](MenuItem& m) {
    // Items whose keys are merely shown have an empty shortcut_ and are not bound here.
    if (!m.shortcut_.empty() && m.action_) {
      controller->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(m.shortcut_),
                                                     Gtk::NamedAction::create(m.ActionName())));
    }
    for (auto& c : m.children_) walk(*c);
  };
  walk(*bar_);
  for (auto& h : hidden_) walk(*h);
  window.add_controller(controller);
}

void MenuTree::ShowPopup(MenuItem& menu, TwipsContainer& area, float x, float y) {
  last_popup_ = PopupRecord{menu.Name(), x, y};
  if (popup_) popup_->popdown();
  auto pop = std::make_unique<Gtk::PopoverMenu>(menu.Model(), Gtk::PopoverMenu::Flags::NESTED);
  pop->set_parent(area);
  pop->set_has_arrow(false);
  pop->set_position(Gtk::PositionType::BOTTOM);
  // The toolkit does not mirror a popup's alignment: from the point at the area's start
  // the menu grows towards its end, leftwards in a right-to-left language.
  const bool mirrored = area.get_direction() == Gtk::TextDirection::RTL;
  pop->set_halign(mirrored ? Gtk::Align::END : Gtk::Align::START);
  // Mirrors the one-pixel target: in an area 300 pixels wide, an x of 20 pixels becomes 300 - 20 -
  // 1 = 279, and 0 becomes the last pixel, 299.
  const int px = mirrored ? area.get_width() - TwipsToPixels(x) - 1 : TwipsToPixels(x);
  pop->set_pointing_to(Gdk::Rectangle(px, TwipsToPixels(y), 1, 1));
  Gtk::PopoverMenu* raw = pop.get();
  raw->signal_closed().connect([this, raw] {
    // A newer popup may have taken this place already, and its pointer must survive the closing of
    // the older one.
    if (popup_ == raw) popup_ = nullptr;
    // Unparent once the menu has finished with its own signals; a menu closed as its
    // window goes has gone with the tree by then.
    Glib::signal_idle().connect_once([this, raw, alive = std::weak_ptr<int>(alive_)] {
      // The weak pointer is tested before any use of the tree, since this callback can outlive it.
      if (alive.expired()) return;
      for (auto it = popovers_.begin(); it != popovers_.end(); ++it)
        if (it->get() == raw) {
          raw->unparent();
          popovers_.erase(it);
          break;
        }
    });
  });
  popovers_.push_back(std::move(pop));
  popup_ = raw;
  // The menu adds its separators from an idle callback; opening it after them lets it
  // measure its full height instead of falling back to a scroll bar.
  Glib::signal_idle().connect_once([this, raw, alive = std::weak_ptr<int>(alive_)] {
    // A popup replaced by another ShowPopup before this callback runs is not opened.
    if (!alive.expired() && popup_ == raw) raw->popup();
  });
}

MenuItem& MenuItem::NewChild(const std::string& name, const std::string& caption) {
  auto* m = new MenuItem();
  m->tree_ = tree_;
  m->parent_ = this;
  m->name_ = name;
  m->caption_ = caption;
  // The vector holds pointers, so its growth never moves an item; the raw pointers in action
  // handlers and the references given to callers rely on that.
  children_.emplace_back(m);
  return *m;
}

// All entries of an array resolve to the first entry's action and differ only in the target value
// that MakeGioItem attaches.
std::string MenuItem::ActionName() const {
  if (!command_.empty()) return command_;
  return "win." + (array_first_ ? array_first_->name_ : name_);
}

MenuItem& MenuItem::AddSubmenu(const std::string& name, const std::string& caption) {
  MenuItem& m = NewChild(name, caption);
  m.submenu_ = Gio::Menu::create();
  m.Insert();
  return m;
}

MenuItem& MenuItem::AddItem(const std::string& name, const std::string& caption,
                            const std::string& shortcut) {
  MenuItem& m = NewChild(name, caption);
  m.shortcut_ = shortcut;
  m.action_ = Gio::SimpleAction::create(name);
  MenuItem* raw = &m;
  m.action_->signal_activate().connect([raw](const Glib::VariantBase&) { raw->click_.emit(); });
  // Names have to be unique among the tree's actions, because adding one under a name already in
  // the group drops the earlier action.
  tree_->actions_->add_action(m.action_);
  m.Insert();
  return m;
}

// Without an action_ of its own, such an item reports itself enabled, and SetEnabled and Activate
// do nothing on it.
MenuItem& MenuItem::AddCommand(const std::string& name, const std::string& caption, const std::string& action,
                               const std::string& keys) {
  MenuItem& m = NewChild(name, caption);
  m.command_ = action;
  m.shown_keys_ = keys;
  m.Insert();
  return m;
}

MenuItem& MenuItem::AddCommand(const std::string& name, const std::string& caption, const std::string& action,
                               const Glib::RefPtr<Gio::SimpleAction>& target, const std::string& keys) {
  MenuItem& m = AddCommand(name, caption, action, keys);
  // The target is not added to the tree's group; SetEnabled on this item therefore changes the
  // shared action for all its users.
  m.action_ = target;
  return m;
}

void MenuItem::ShowKeys(const std::string& keys) {
  shown_keys_ = keys;
  if (!section_) return;
  section_->remove(section_index_);
  section_->insert_item(section_index_, MakeGioItem());
}

MenuItem& MenuItem::AddCheckItem(const std::string& name, const std::string& caption) {
  MenuItem& m = NewChild(name, caption);
  m.checkable_ = true;
  // A stateful action shows the check mark; the handler decides the new state itself.
  m.action_ = Gio::SimpleAction::create_bool(name, false);
  MenuItem* raw = &m;
  m.action_->signal_activate().connect([raw](const Glib::VariantBase&) { raw->click_.emit(); });
  m.action_->property_state().signal_changed().connect([raw] { raw->checked_changed_.emit(raw->Checked()); });
  tree_->actions_->add_action(m.action_);
  m.Insert();
  return m;
}

void MenuItem::AddSeparator(const std::string& name) {
  // The child stays in the tree but is never inserted into a model, so repeated separators open
  // just one new section and a trailing one shows nothing.
  MenuItem& m = NewChild(name, "-");
  m.separator_ = true;
  // A separator closes the current section; the next item opens a new one.
}

// Insert does not know of this section: an item added later behind a separator lands below it, so
// call this once the menu is complete.
void MenuItem::AppendCommand(const std::string& caption, const std::string& action, const std::string& accel) {
  if (!submenu_) return;
  auto item = Gio::MenuItem::create(MnemonicLabel(caption), action);
  if (!accel.empty()) item->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accel));
  auto section = Gio::Menu::create();
  section->append_item(item);
  submenu_->append_section(section);
}

MenuItem& MenuItem::AddArray(const std::string& name, const std::string& caption) {
  MenuItem& m = NewChild(name, caption);
  m.array_index_ = 1;
  // The first entry points to itself, so the tests of array_first_ treat it like the entries that
  // follow.
  m.array_first_ = &m;
  m.action_ = Gio::SimpleAction::create(name, Glib::VARIANT_TYPE_INT32);
  MenuItem* raw = &m;
  m.action_->signal_activate().connect([raw](const Glib::VariantBase& v) {
    const int index = Glib::VariantBase::cast_dynamic<Glib::Variant<gint32>>(v).get();
    raw->array_click_.emit(index);
  });
  tree_->actions_->add_action(m.action_);
  m.Insert();
  return m;
}

// Starts with an empty label until SetCaption gives it one. It uses the first entry's action, so a
// choice of entry 3 makes the first entry raise signal_array_click with 3.
MenuItem& MenuItem::AddArrayEntry(MenuItem& first, int index) {
  MenuItem& m = NewChild(first.name_, "");
  m.array_index_ = index;
  m.array_first_ = &first;
  m.action_ = first.action_;
  m.Insert();
  return m;
}

Glib::RefPtr<Gio::MenuItem> MenuItem::MakeGioItem() const {
  // A caption may be a favorite's description of any length: the menu shows its start.
  const std::string label = caption_.empty() ? std::string() : MnemonicLabel(ShownCaption(caption_));
  if (submenu_) return Gio::MenuItem::create(label, submenu_);
  Glib::RefPtr<Gio::MenuItem> item;
  if (array_first_) {
    item = Gio::MenuItem::create(label, "");
    item->set_action_and_target(ActionName(), Glib::Variant<gint32>::create(array_index_));
  } else {
    item = Gio::MenuItem::create(label, ActionName());
  }
  const std::string& keys = shortcut_.empty() ? shown_keys_ : shortcut_;
  if (!keys.empty()) item->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(keys));
  return item;
}

// The item must already be the last of its parent's children. Take Open, a separator, Quit and
// Help: Open finds no section and starts one at index 0, Quit follows the separator and starts
// another at index 0, and Help joins Quit's section at index 1.
void MenuItem::Insert() {
  if (!parent_) return;
  MenuItem& p = *parent_;
  // The menu bar takes its menus directly; inside a menu, items sit in sections that the
  // separators divide.
  if (p.parent_ == nullptr && p.name_ == "menubar") {
    section_ = p.submenu_;
  } else {
    const bool after_separator = p.children_.size() >= 2 && p.children_[p.children_.size() - 2]->separator_;
    Glib::RefPtr<Gio::Menu> current;
    for (auto it = p.children_.rbegin() + 1; it != p.children_.rend(); ++it)
      if ((*it)->section_) {
        current = (*it)->section_;
        break;
      }
    if (!current || after_separator) {
      current = Gio::Menu::create();
      p.submenu_->append_section(current);
    }
    section_ = current;
  }
  // Counted before the append, this is the new entry's own position. It stays valid because
  // entries here are only appended or replaced in place.
  section_index_ = section_->get_n_items();
  section_->append_item(MakeGioItem());
}

void MenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  // The roots of hidden menus and separators sit in no section, so only the stored caption
  // changes.
  if (!section_) return;
  // A menu model's items cannot be renamed: replace it at the same place.
  section_->remove(section_index_);
  section_->insert_item(section_index_, MakeGioItem());
}

bool MenuItem::Enabled() const { return action_ ? action_->get_enabled() : true; }
void MenuItem::SetEnabled(bool enabled) {
  // An array's entries share one action, and disabling it for one would disable them all, so the
  // call is ignored for them.
  if (action_ && !array_first_) action_->set_enabled(enabled);
}

bool MenuItem::Checked() const {
  if (!checkable_ || !action_) return false;
  bool v = false;
  action_->get_state(v);
  return v;
}

void MenuItem::SetChecked(bool checked) {
  // The state change raises signal_checked_changed through the handler connected in AddCheckItem,
  // but not signal_click.
  if (checkable_ && action_) action_->set_state(Glib::Variant<bool>::create(checked));
}

// Does nothing for a disabled item or one without an action. On a check item it raises the click
// and leaves the mark to the click's handler.
void MenuItem::Activate() {
  if (!action_ || !action_->get_enabled()) return;
  if (array_first_)
    action_->activate(Glib::Variant<gint32>::create(array_index_));
  else
    action_->activate();
}

}  // namespace zlv
