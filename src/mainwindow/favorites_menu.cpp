// The ten shared favorites: adding the page of a pane, and opening a chosen entry.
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
  PaneControls& c = Controls(p);
  if (index < 1 || index > static_cast<int>(c.fav.size())) return;
  if (!EntryOpens(c.fav[index - 1]->Caption())) return;
  c.WB->Navigate(Favorites[index - 1].URL);
}

}  // namespace zlv
