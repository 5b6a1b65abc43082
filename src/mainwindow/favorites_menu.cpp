// The ten shared favorites: adding the page of a pane, opening a chosen entry, and
// the Organize Favorites window.
#include "favorites/frm_organize_favorites.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/window_caption.h"
#include "platform/dialogs.h"
#include "settings/favorites_rules.h"

namespace zlv {

void frmMain::AddToFavorites_Click(Pane p) {
  PaneControls& c = Controls(p);
  const std::optional<int> slot = FirstFreeSlot(Favorites);
  if (!slot) {
    MsgBoxInformation(this, "Your favorites are full!", kProgramTitle);
    return;
  }
  const std::string url = c.WB->LocationURL();
  if (!AddressCanBeAdded(url)) return;
  const std::optional<std::string> description =
      InputBox(this, "Enter a short description for this site", "Site Description", c.WB->LocationName());
  Favorites[*slot - 1] = AddedSlot(url, description);
  ShowFavorite(*slot - 1);
  // Kept at once, so that a crash or a power cut later in the run loses no favorite.
  SaveChangedFavorites();
}

void frmMain::ShowFavorite(int index) {
  for (Pane q : kPanes) {
    std::vector<MenuItem*>& entries = Controls(q).fav;
    if (index < static_cast<int>(entries.size())) entries[index]->SetCaption(CaptionOf(Favorites[index]));
  }
}

void frmMain::Fav_Click(Pane p, int index) {
  if (index < 1 || index > kFavoriteCount) return;
  // The slot itself decides, not what a menu happens to show.
  const FavoriteSlot& slot = Favorites[static_cast<std::size_t>(index - 1)];
  if (!EntryOpens(CaptionOf(slot))) return;
  OpenLinkIn(p, slot.URL);
}

void frmMain::mnuOrganizeFavorites_Click() {
  if (!organizeFavoritesWindow) {
    OrganizeFavoritesHost host;
    host.slots = [this]() -> const FavoriteSlots& { return Favorites; };
    host.changed = [this](const FavoriteSlots& slots) {
      for (int k = 0; k < kFavoriteCount; ++k) {
        Favorites[k] = slots[k];
        ShowFavorite(k);
      }
      // Kept at once, as an add is.
      SaveChangedFavorites();
    };
    host.open = [this](OpenFavoriteIn pane, const std::string& url) {
      OpenLinkIn(pane == OpenFavoriteIn::Top ? Pane::Top : Pane::Bottom, url);
    };
    organizeFavoritesWindow = std::make_unique<frmOrganizeFavorites>(*this, std::move(host));
  }
  organizeFavoritesWindow->Refresh();
  organizeFavoritesWindow->present();
}

}  // namespace zlv
