#pragma once
// Import Favorites: the bookmarks read from another browser's file, each with a check
// box, to take up to as many as there are free favorite slots. No taken slot is touched.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <functional>
#include <vector>

#include "settings/bookmarks_file.h"
#include "settings/favorite_slot.h"

namespace zlv {

class frmImportFavorites : public Gtk::Window {
 public:
  // `slots`: the favorites as they are now; `take`: the chosen bookmarks, in order, for
  // the free slots.
  frmImportFavorites(Gtk::Window& owner, std::vector<Bookmark> bookmarks, std::function<const FavoriteSlots&()> slots,
                     std::function<void(const std::vector<Bookmark>&)> take);

  std::vector<Gtk::CheckButton*> Choices() { return choices_; }
  Gtk::Button cmdImport, cmdCancel;
  std::string Said() const { return state_.get_text(); }

 private:
  int FreeSlots() const;
  void Chose();

  std::vector<Bookmark> bookmarks_;
  std::function<const FavoriteSlots&()> slots_;
  std::function<void(const std::vector<Bookmark>&)> take_;
  std::vector<Gtk::CheckButton*> choices_;
  Gtk::Box frame_{Gtk::Orientation::VERTICAL, 8}, list_{Gtk::Orientation::VERTICAL, 2};
  Gtk::Box buttons_{Gtk::Orientation::HORIZONTAL, 6};
  Gtk::Label state_;
  Gtk::ScrolledWindow scroll_;
};

}  // namespace zlv
