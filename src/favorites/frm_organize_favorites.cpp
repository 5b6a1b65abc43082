/*
 * Edits a fixed-length list of favorites that the host owns. Each edit copies the host's list,
 * alters the copy and gives it to Commit(), which passes it to the host, rebuilds the rows and
 * selects the slot concerned. Row index and slot index are the same number, so the list box's
 * selection is the one record of which slot is meant. Chose() follows that selection, filling the
 * entries and setting which controls can be used. host_.slots() must return the new list once
 * host_.changed has returned, because the rows are rebuilt from it.
 */
#include "favorites/frm_organize_favorites.h"

#include <glib.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/accessible.h"
#include "platform/theme.h"
#include "platform/title_and_address.h"
#include "platform/twips.h"
#include "platform/window_frame.h"
#include "settings/favorites_rules.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

// A twip is 1/1440 inch, so this is 6.25 by 4.375 inches before scaling.
constexpr float kWindowWidth = 9000, kWindowHeight = 6300;  // twips

// Gives a managed box that the list box wraps in a row of its own on append. The index is 0-based
// and shown from 1.
Gtk::Widget& RowOf(int index, const FavoriteSlot& slot) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
  box->set_margin(4);
  auto* number = Gtk::make_managed<Gtk::Label>(std::to_string(index + 1) + ".");
  number->set_width_chars(3);
  number->set_xalign(1);
  box->append(*number);
  AppendTitleAndAddress(*box, CaptionOf(slot), slot.URL, 60);
  return *box;
}

}  // namespace

frmOrganizeFavorites::frmOrganizeFavorites(Gtk::Window& owner, OrganizeFavoritesHost host)
    : cmdChange("C_hange", true),
      cmdRemove("_Remove", true),
      cmdUp("Move _Up", true),
      cmdDown("Move _Down", true),
      cmdOpenTop("Open in _Top", true),
      cmdOpenBottom("Open in _Bottom", true),
      cmdClose("Close"),
      host_(std::move(host)),
      buttons_(Gtk::Orientation::VERTICAL, 6) {
  set_name("frmOrganizeFavorites");
  set_title("Organize Favorites");
  set_transient_for(owner);
  // Closing only hides the window, so its widgets and their contents outlast a close and it can be
  // shown again.
  set_hide_on_close(true);
  // Drawn for a 10 pt font: a larger one makes the window larger in step, within the
  // screen (the list scrolls inside).
  const float scale = FontScale();
  int width = TwipsToPixels(kWindowWidth * scale), height = TwipsToPixels(kWindowHeight * scale);
  // Without a known work area the scaled size stands. With one 1000 pixels wide the window gets at
  // most 960.
  if (const std::optional<TwipsRect> area = WorkAreaAt(owner, std::nullopt)) {
    width = std::min(width, TwipsToPixels(area->width) - 40);
    height = std::min(height, TwipsToPixels(area->height) - 80);
  }
  set_default_size(width, height);

  auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
  outer->set_margin(12);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
  left->set_hexpand(true);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_child(lstSlots);
  scroll->set_vexpand(true);
  scroll->set_has_frame(true);
  left->append(*scroll);
  lstSlots.set_selection_mode(Gtk::SelectionMode::SINGLE);
  SetAccessibleName(lstSlots, "Favorites");
  SetAccessibleName(*scroll, "Favorites");
  lstSlots.signal_selected_rows_changed().connect([this] { Chose(); });

  auto* fields = Gtk::make_managed<Gtk::Grid>();
  fields->set_row_spacing(6);
  fields->set_column_spacing(6);
  auto* descriptionLabel = Gtk::make_managed<Gtk::Label>("D_escription:", true);
  auto* addressLabel = Gtk::make_managed<Gtk::Label>("_Address:", true);
  descriptionLabel->set_mnemonic_widget(txtDescription);
  addressLabel->set_mnemonic_widget(txtAddress);
  for (Gtk::Label* l : {descriptionLabel, addressLabel}) l->set_xalign(0);
  txtDescription.set_hexpand(true);
  txtAddress.set_hexpand(true);
  fields->attach(*descriptionLabel, 0, 0);
  fields->attach(txtDescription, 1, 0);
  fields->attach(*addressLabel, 0, 1);
  fields->attach(txtAddress, 1, 1);
  left->append(*fields);
  outer->append(*left);

  for (Gtk::Button* b : {&cmdChange, &cmdRemove, &cmdUp, &cmdDown, &cmdOpenTop, &cmdOpenBottom}) buttons_.append(*b);
  auto* spacer = Gtk::make_managed<Gtk::Box>();
  spacer->set_vexpand(true);
  buttons_.append(*spacer);
  buttons_.append(cmdClose);
  outer->append(buttons_);
  set_child(*outer);

  cmdChange.signal_clicked().connect([this] { Change(); });
  cmdRemove.signal_clicked().connect([this] { Remove(); });
  cmdUp.signal_clicked().connect([this] { Move(-1); });
  cmdDown.signal_clicked().connect([this] { Move(1); });
  cmdOpenTop.signal_clicked().connect([this] { Open(OpenFavoriteIn::Top); });
  cmdOpenBottom.signal_clicked().connect([this] { Open(OpenFavoriteIn::Bottom); });
  cmdClose.signal_clicked().connect([this] { close(); });
  txtDescription.signal_activate().connect([this] { Change(); });
  txtAddress.signal_activate().connect([this] { Change(); });

  // Nothing is selected yet, so Refresh() ends with no row chosen; Choose(0) then selects the
  // first slot and fills the entries.
  Refresh();
  Choose(0);
  OurWindow(*this);
}

void frmOrganizeFavorites::Refresh() {
  // Read before the rows go, since the selection goes with them.
  const int chosen = Chosen();
  // The rows are built anew: the keyboard, on a row that goes, stays on the chosen one.
  Gtk::Widget* focus = get_focus();
  const bool onList = focus && focus->is_ancestor(lstSlots);
  if (onList) lstSlots.grab_focus();
  // Removing the selected row reports a selection change; the flag makes Chose() ignore it while
  // the list is only partly built.
  refreshing_ = true;
  while (Gtk::Widget* row = lstSlots.get_first_child()) lstSlots.remove(*row);
  const FavoriteSlots& slots = host_.slots();
  for (int k = 0; k < kFavoriteCount; ++k) {
    const FavoriteSlot& slot = slots[static_cast<size_t>(k)];
    lstSlots.append(RowOf(k, slot));
    // Read as one line: its number, then what it holds.
    const std::string caption = CaptionOf(slot);
    const std::string said = slot.Taken ? (caption.empty() ? slot.URL : caption + ", " + slot.URL) : "free";
    SetAccessibleName(*lstSlots.get_row_at_index(k), std::to_string(k + 1) + ". " + said);
  }
  refreshing_ = false;
  // Comes after the flag is cleared, or Chose() would return early and leave the entries and
  // buttons as they were.
  Choose(chosen);
  if (onList) {
    if (Gtk::ListBoxRow* row = lstSlots.get_selected_row()) row->grab_focus();
  }
}

int frmOrganizeFavorites::Chosen() const {
  const Gtk::ListBoxRow* row = lstSlots.get_selected_row();
  return row ? row->get_index() : -1;
}

void frmOrganizeFavorites::Choose(int index) {
  if (index < 0 || index >= kFavoriteCount) {
    lstSlots.unselect_all();
  } else {
    lstSlots.select_row(*lstSlots.get_row_at_index(index));
  }
  // Called directly as well as by the signal: selecting a row that is already selected emits
  // nothing, though its slot may hold something new.
  Chose();
}

void frmOrganizeFavorites::Chose() {
  if (refreshing_) return;
  const int k = Chosen();
  const bool any = k >= 0;
  for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(&txtDescription), static_cast<Gtk::Widget*>(&txtAddress),
                         static_cast<Gtk::Widget*>(&cmdChange), static_cast<Gtk::Widget*>(&cmdRemove)})
    w->set_sensitive(any);
  // Points into the host's own list, so it is used within this call only and not kept.
  const FavoriteSlot* slot = any ? &host_.slots()[static_cast<size_t>(k)] : nullptr;
  const bool opens = slot && slot->Taken;
  // Opening needs a taken slot; the entries, Change and Remove work on a free one too.
  cmdOpenTop.set_sensitive(opens);
  cmdOpenBottom.set_sensitive(opens);
  cmdUp.set_sensitive(k > 0);
  // The test of any matters: with no selection k is -1, and k + 1 would be 0 and pass.
  cmdDown.set_sensitive(any && k + 1 < kFavoriteCount);
  // Replaces whatever stands in the entries, so text typed but not applied with Change does not
  // outlast a new selection or a Refresh(). A missing description shows as empty.
  txtDescription.set_text(slot && slot->Taken ? slot->Description.value_or("") : "");
  txtAddress.set_text(slot ? slot->URL : "");
}

void frmOrganizeFavorites::Commit(const FavoriteSlots& slots, int chosen) {
  // Must come before Refresh(), which reads the list back from the host.
  host_.changed(slots);
  Refresh();
  // Refresh() restores the row chosen before the edit. After slot 3 moves up that is still index
  // 2, and this call follows the favorite to index 1.
  Choose(chosen);
}

void frmOrganizeFavorites::Change() {
  const int k = Chosen();
  if (k < 0) return;
  const std::string url = txtAddress.get_text();
  // Refused before anything is copied or sent to the host; the typed text stays in the entry, with
  // the keyboard there to correct it.
  if (!AddressCanBeAdded(url)) {
    // Too short to be a page; the old address stays.
    g_warning("frm_organize_favorites: address \"%s\" is too short for favorite %d, not changed", url.c_str(), k + 1);
    txtAddress.grab_focus();
    return;
  }
  // A copy, since the host lends its list as const and takes changes only through host_.changed.
  FavoriteSlots slots = host_.slots();
  slots[static_cast<size_t>(k)] = EditedSlot(slots[static_cast<size_t>(k)], url, txtDescription.get_text());
  Commit(slots, k);
}

void frmOrganizeFavorites::Remove() {
  const int k = Chosen();
  if (k < 0) return;
  FavoriteSlots slots = host_.slots();
  // Only this slot is replaced: those after it keep their numbers instead of moving up.
  slots[static_cast<size_t>(k)] = RemovedSlot();
  Commit(slots, k);
}

void frmOrganizeFavorites::Move(int step) {
  const int k = Chosen(), j = k + step;
  // k needs its own test: with no selection and a step of 1, j would be 0, a valid index.
  if (k < 0 || j < 0 || j >= kFavoriteCount) return;
  FavoriteSlots slots = host_.slots();
  // Trades places with the neighbor, taken or free, so no other slot changes its number.
  std::swap(slots[static_cast<size_t>(k)], slots[static_cast<size_t>(j)]);
  Commit(slots, j);
}

void frmOrganizeFavorites::Open(OpenFavoriteIn pane) {
  const int k = Chosen();
  if (k < 0) return;
  const FavoriteSlot& slot = host_.slots()[static_cast<size_t>(k)];
  // Tested here too, as this method is public and can be called whatever state the buttons are in.
  if (slot.Taken) host_.open(pane, slot.URL);
}

}  // namespace zlv
