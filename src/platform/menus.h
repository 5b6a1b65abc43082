#pragma once
// Menus built from GIO menu models and actions: captions with access keys, check
// marks, enabled states, shortcuts, item arrays grown and re-captioned at run time,
// and hidden menus shown as popups at a point given in twips.
#include <giomm/menu.h>
#include <giomm/simpleaction.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/widget.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

class TwipsContainer;

// "&File" -> "_File": the toolkit marks access keys with an underscore.
std::string MnemonicLabel(const std::string& caption);

class MenuItem {
 public:
  // Builders; each returns the new item.
  MenuItem& AddSubmenu(const std::string& name, const std::string& caption);
  MenuItem& AddItem(const std::string& name, const std::string& caption,
                    const std::string& shortcut = "");
  MenuItem& AddCheckItem(const std::string& name, const std::string& caption);
  void AddSeparator(const std::string& name);
  // An entry at this place of the menu that runs a window action ("win.name") its owner
  // provides, showing that action's keys; a check item when the action has a state.
  MenuItem& AddCommand(const std::string& name, const std::string& caption, const std::string& action,
                       const std::string& keys);
  // The same for an action of another group ("top.back"), given too: the entry is enabled
  // while the action is, and Activate runs it.
  MenuItem& AddCommand(const std::string& name, const std::string& caption, const std::string& action,
                       const Glib::RefPtr<Gio::SimpleAction>& target, const std::string& keys);
  // Shows keys beside the item that reach its command some other way (keys that act on
  // the focused pane, say); they are not the item's own shortcut.
  void ShowKeys(const std::string& keys);
  // An entry after all the others, in a section of its own, that runs a window action
  // ("win.name") its owner provides. It is shown in the menu only: no item of the tree.
  void AppendCommand(const std::string& caption, const std::string& action, const std::string& accel);
  // The first entry of an item array; further entries come from AddArrayEntry.
  MenuItem& AddArray(const std::string& name, const std::string& caption);
  // Adds entry `index` to the array whose entry 1 is `first` (created at run time).
  MenuItem& AddArrayEntry(MenuItem& first, int index);

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Shortcut() const { return shortcut_; }
  bool IsSeparator() const { return separator_; }
  bool IsCheckItem() const { return checkable_; }
  bool IsSubmenu() const { return submenu_ != nullptr; }
  int ArrayIndex() const { return array_index_; }  // 0 for items outside an array

  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Checked() const;
  void SetChecked(bool checked);

  // Raised when the item is chosen from a menu or through its shortcut. For an array
  // entry, the array's first entry raises signal_array_click with the entry's index.
  sigc::signal<void()>& signal_click() { return click_; }
  sigc::signal<void(int)>& signal_array_click() { return array_click_; }
  // Raised whenever a check item's mark changes, whoever changed it.
  sigc::signal<void(bool)>& signal_checked_changed() { return checked_changed_; }
  // Runs the item as a choice would.
  void Activate();

  const std::vector<std::unique_ptr<MenuItem>>& Children() const { return children_; }
  MenuItem* Parent() const { return parent_; }
  Glib::RefPtr<Gio::Menu> Model() const { return submenu_; }

 private:
  friend class MenuTree;
  MenuItem() = default;
  MenuItem& NewChild(const std::string& name, const std::string& caption);
  Glib::RefPtr<Gio::MenuItem> MakeGioItem() const;
  void Insert();
  std::string ActionName() const;

  class MenuTree* tree_ = nullptr;
  MenuItem* parent_ = nullptr;
  std::string name_, caption_, shortcut_;
  std::string command_;     // the action an AddCommand entry runs
  std::string shown_keys_;  // keys shown, not bound
  bool separator_ = false, checkable_ = false;
  int array_index_ = 0;
  MenuItem* array_first_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children_;
  Glib::RefPtr<Gio::Menu> submenu_;     // this item's own menu, when it has children
  Glib::RefPtr<Gio::Menu> section_;     // the section of the parent menu holding it
  int section_index_ = -1;
  Glib::RefPtr<Gio::SimpleAction> action_;
  sigc::signal<void()> click_;
  sigc::signal<void(int)> array_click_;
  sigc::signal<void(bool)> checked_changed_;
};

// Owns the actions of all menus of one window under the prefix "win.".
class MenuTree {
 public:
  MenuTree();
  // The menu bar's root and further top-level menus (popups, not in the bar).
  MenuItem& Bar() { return *bar_; }
  // The bar's titles, each over an empty menu: a menu bar built from them is ready for a
  // window's first frame without first building every item of every menu. Giving it the
  // bar's own model afterwards brings the items.
  Glib::RefPtr<Gio::Menu> BarTitles() const;
  MenuItem& AddHiddenMenu(const std::string& name, const std::string& caption);
  const std::vector<std::unique_ptr<MenuItem>>& HiddenMenus() const { return hidden_; }

  MenuItem* Find(const std::string& name);
  Glib::RefPtr<Gio::SimpleActionGroup> Actions() const { return actions_; }

  // Installs the action group and the shortcuts on the window; shortcuts are caught
  // before any child (a web view) sees the key.
  void Attach(Gtk::Widget& window);

  // Shows a hidden menu's items as a popup at a point of the area, in twips, x measured
  // from the area's start edge: its right edge in a right-to-left language. The point
  // is remembered, for whoever needs to know where the last popup went.
  void ShowPopup(MenuItem& menu, TwipsContainer& area, float x, float y);
  struct PopupRecord { std::string menu; float x, y; };
  const std::optional<PopupRecord>& LastPopup() const { return last_popup_; }
  Gtk::PopoverMenu* OpenPopup() const { return popup_; }

 private:
  friend class MenuItem;
  // For the idle work of a popup, which may come after the tree has gone; it goes last,
  // after the popups whose closing may still ask for it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<MenuItem> bar_;
  std::vector<std::unique_ptr<MenuItem>> hidden_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  std::optional<PopupRecord> last_popup_;
  Gtk::PopoverMenu* popup_ = nullptr;
  std::vector<std::unique_ptr<Gtk::PopoverMenu>> popovers_;
};

}  // namespace zlv
