#pragma once
// The Organize Favorites window: the ten shared slots with their descriptions and
// addresses, to rename, readdress, remove, reorder and open in either pane. It holds
// no favorites of its own: each change goes straight back to its owner. Not modal.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/listbox.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>

#include "settings/favorite_slot.h"

namespace zlv {

enum class OpenFavoriteIn { Top, Bottom };

struct OrganizeFavoritesHost {
  std::function<const FavoriteSlots&()> slots;  // the favorites as they are now
  // Takes the edited list: keeps it in the file and both menus, at once.
  std::function<void(const FavoriteSlots&)> changed;
  std::function<void(OpenFavoriteIn, const std::string& url)> open;
};

class frmOrganizeFavorites : public Gtk::Window {
 public:
  frmOrganizeFavorites(Gtk::Window& owner, OrganizeFavoritesHost host);

  Gtk::ListBox lstSlots;
  Gtk::Entry txtDescription, txtAddress;
  Gtk::Button cmdChange, cmdRemove, cmdUp, cmdDown, cmdOpenTop, cmdOpenBottom, cmdClose;

  // Lists the slots again as the owner holds them, keeping the chosen row.
  void Refresh();
  // The chosen slot, 0-based; -1 when none is.
  int Chosen() const;
  void Choose(int index);

  void Change();
  void Remove();
  void Move(int step);
  void Open(OpenFavoriteIn pane);

 private:
  void Chose();
  void Commit(const FavoriteSlots& slots, int chosen);

  OrganizeFavoritesHost host_;
  Gtk::Box buttons_;
  bool refreshing_ = false;
};

}  // namespace zlv
