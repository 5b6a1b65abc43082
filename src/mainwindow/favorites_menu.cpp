// The ten shared favorites: adding the page of a pane, and opening a chosen entry.
#include "mainwindow/frm_main.h"
#include "mainwindow/window_caption.h"
#include "platform/dialogs.h"
#include "settings/favorites_rules.h"

namespace zlv {

void frmMain::AddToFavorites_Click(Pane p) {
  PaneControls& c = Controls(p);
  FavoriteCaptions captions;
  for (int i = 0; i < kFavoriteCount; ++i)
    captions[i] = i < static_cast<int>(Controls(Pane::Top).fav.size()) ? Controls(Pane::Top).fav[i]->Caption() : "";
  const std::optional<int> slot = FirstFreeSlot(captions);
  if (!slot) {
    MsgBoxInformation(this, "Your favorites are full!", kProgramTitle);
    return;
  }
  const std::string url = c.WB->LocationURL();
  if (!AddressCanBeAdded(url)) return;
  const std::optional<std::string> description =
      InputBox(this, "Enter a short description for this site", "Site Description", c.WB->LocationName());
  FavoriteSlot& f = Favorites[*slot - 1];
  f.URL = url;
  f.Description = description;
  for (Pane q : kPanes) {
    std::vector<MenuItem*>& entries = Controls(q).fav;
    if (*slot <= static_cast<int>(entries.size())) entries[*slot - 1]->SetCaption(CaptionAfterAdd(description));
  }
}

void frmMain::Fav_Click(Pane p, int index) {
  PaneControls& c = Controls(p);
  if (index < 1 || index > static_cast<int>(c.fav.size())) return;
  if (!EntryOpens(c.fav[index - 1]->Caption())) return;
  c.WB->Navigate(Favorites[index - 1].URL);
}

}  // namespace zlv
