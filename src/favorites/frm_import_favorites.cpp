/*
 * Lists the given bookmarks with a check box each and hands the ticked ones, in list order, to a
 * callback, never more of them than there are free favorite slots. Each toggle runs Chose(), which
 * counts the ticks, words the state line and decides whether Import can be pressed. The free slots
 * are counted anew through slots_ at each use and not stored, so both Chose() and the Import
 * handler go by the owner's current list.
 */
#include "favorites/frm_import_favorites.h"

#include <glibmm/markup.h>

#include "platform/accessible.h"
#include "platform/our_window.h"
#include "platform/caption_text.h"
#include "settings/favorites_rules.h"

namespace zlv {

frmImportFavorites::frmImportFavorites(Gtk::Window& owner, std::vector<Bookmark> bookmarks,
                                       std::function<const FavoriteSlots&()> slots,
                                       std::function<void(const std::vector<Bookmark>&)> take)
    : bookmarks_(std::move(bookmarks)), slots_(std::move(slots)), take_(std::move(take)) {
  set_title("Import Favorites");
  set_name("frmImportFavorites");
  set_transient_for(owner);
  set_modal(true);
  set_default_size(520, 440);
  frame_.set_margin(12);
  state_.set_xalign(0);
  state_.set_wrap(true);
  frame_.append(state_);
  // Reads the member: the parameter's contents have been moved into it.
  for (const Bookmark& b : bookmarks_) {
    auto* choice = Gtk::make_managed<Gtk::CheckButton>();
    // What the site is called, where it stood and where it leads.
    const std::string where = b.folder.empty() ? b.url : b.folder + " \u2014 " + b.url;
    auto* text = Gtk::make_managed<Gtk::Label>();
    // Another browser's text: escaped, and set apart so that none of it can reorder ours.
    text->set_markup("<b>" + Glib::Markup::escape_text(Isolated(b.title)) + "</b>\n<small>" +
                     Glib::Markup::escape_text(Isolated(where)) + "</small>");
    text->set_xalign(0);
    text->set_ellipsize(Pango::EllipsizeMode::END);
    choice->set_child(*text);
    SetAccessibleName(*choice, b.title + ", " + where);
    choice->signal_toggled().connect([this] { Chose(); });
    // choices_ runs parallel to bookmarks_: box i stands for bookmark i, and Import maps the ticks
    // back by that index.
    choices_.push_back(choice);
    list_.append(*choice);
  }
  scroll_.set_child(list_);
  scroll_.set_vexpand(true);
  scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
  SetAccessibleName(scroll_, "Bookmarks found");
  frame_.append(scroll_);
  cmdImport.set_label("_Import");
  cmdImport.set_use_underline(true);
  cmdCancel.set_label("_Cancel");
  cmdCancel.set_use_underline(true);
  buttons_.set_halign(Gtk::Align::END);
  buttons_.append(cmdCancel);
  buttons_.append(cmdImport);
  frame_.append(buttons_);
  set_child(frame_);
  cmdCancel.signal_clicked().connect([this] { close(); });
  cmdImport.signal_clicked().connect([this] {
    std::vector<Bookmark> chosen;
    for (size_t i = 0; i < choices_.size(); ++i)
      if (choices_[i]->get_active()) chosen.push_back(bookmarks_[i]);
    // The slots are counted again at the click, since the button's state dates from the last
    // toggle. With 3 free and 4 ticked nothing is taken and the dialog stays open.
    if (chosen.empty() || static_cast<int>(chosen.size()) > FreeSlots()) return;
    take_(chosen);
    close();
  });
  OurWindow(*this);
  // No toggle has happened yet, so the first state text and the disabled Import button come from
  // this call.
  Chose();
}

int frmImportFavorites::FreeSlots() const {
  int free = 0;
  for (const FavoriteSlot& s : slots_())
    if (SlotIsFree(CaptionOf(s))) ++free;
  return free;
}

void frmImportFavorites::Chose() {
  int chosen = 0;
  for (Gtk::CheckButton* c : choices_) chosen += c->get_active();
  const int free = FreeSlots();
  const std::string slots = free == 1 ? "1 free slot" : std::to_string(free) + " free slots";
  // Tested before the next case: with no free slot a single tick would also pass chosen > free and
  // read "Choose at most 0".
  if (free == 0) {
    state_.set_text("Your favorites are full: remove some in Organize Favorites first.");
  } else if (chosen > free) {
    // 3 ticked with 1 free gives "Choose at most 1: there is 1 free slot."
    state_.set_text("Choose at most " + std::to_string(free) + ": there " + (free == 1 ? "is " : "are ") + slots + ".");
  } else {
    state_.set_text(std::to_string(bookmarks_.size()) + " bookmarks found. Choose up to " + std::to_string(free) +
                    " for the " + slots + "; no favorite you have is replaced.");
  }
  cmdImport.set_sensitive(chosen > 0 && chosen <= free);
}

}  // namespace zlv
