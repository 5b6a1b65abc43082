// The ten shared favorites: adding the page of a pane, opening a chosen entry, and
// the Organize Favorites window.
#include <glib/gstdio.h>
#include <gtkmm/filechoosernative.h>

#include "favorites/frm_import_favorites.h"
#include "favorites/frm_organize_favorites.h"
#include "settings/bookmarks_file.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/window_caption.h"
#include "platform/dialogs.h"
#include "settings/favorites_rules.h"

namespace zlv {

// FirstFreeSlot counts from 1, hence the "- 1" at each use of the array. A full list is reported
// before the user is asked for a description, and an address that cannot be added ends the command
// without a message. The description stays optional all the way into AddedSlot, which builds the
// entry.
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

// The index counts from 0 here, unlike the one Fav_Click takes. Both panes' menus show the same
// slots, so both captions are set; a menu that has fewer entries than there are slots is left
// alone.
void frmMain::ShowFavorite(int index) {
  for (Pane q : kPanes) {
    std::vector<MenuItem*>& entries = Controls(q).fav;
    if (index < static_cast<int>(entries.size())) entries[index]->SetCaption(CaptionOf(Favorites[index]));
  }
}

// The index counts from 1: entry 3 reads Favorites[2]. Anything outside 1 to kFavoriteCount is
// ignored before the array is touched.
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
    // The spelled-out return type matters: without it the lambda would return a copy, not the
    // window's live slots.
    host.slots = [this]() -> const FavoriteSlots& { return Favorites; };
    // Takes over the whole set at once, recaptions each slot in both menus, and saves a single
    // time after the loop.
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
  // The window is built once and then reused, so it is refreshed at each opening to take in
  // favorites added or imported since.
  organizeFavoritesWindow->Refresh();
  organizeFavoritesWindow->present();
}

namespace {

// Far larger than any browser's bookmarks; a bigger file is no bookmarks file.
constexpr gsize kMaxBookmarksFile = 32u << 20;

// Returns as soon as the chooser is shown; the answer comes later through the signal. The handler
// therefore holds its own copy of `chosen` and a reference to the chooser, which would otherwise
// be gone when this function returns. Cancelling calls nothing.
void PickFile(Gtk::Window& owner, bool save, const std::function<void(const std::string&)>& chosen) {
  auto chooser = Gtk::FileChooserNative::create(save ? "Export Favorites" : "Import Favorites", owner,
                                                save ? Gtk::FileChooser::Action::SAVE : Gtk::FileChooser::Action::OPEN,
                                                save ? "_Export" : "_Open", "_Cancel");
  auto html = Gtk::FileFilter::create();
  html->set_name("Bookmarks files (HTML)");
  html->add_pattern("*.html");
  html->add_pattern("*.htm");
  html->add_mime_type("text/html");
  chooser->add_filter(html);
  if (save) chooser->set_current_name("favorites.html");
  chooser->signal_response().connect([chooser, chosen](int response) {
    if (response == GTK_RESPONSE_ACCEPT && chooser->get_file()) chosen(chooser->get_file()->get_path());
  });
  chooser->show();
}

}  // namespace

void frmMain::ImportFavorites_Click() {
  PickFile(*this, false, [this](const std::string& path) { ImportFavoritesFrom(path); });
}

void frmMain::ExportFavorites_Click() {
  PickFile(*this, true, [this](const std::string& path) { ExportFavoritesTo(path); });
}

// True means the window for choosing bookmarks was opened, not that any were imported; the slots
// change only when that window calls back.
bool frmMain::ImportFavoritesFrom(const std::string& path) {
  GStatBuf st;
  gchar* text = nullptr;
  gsize length = 0;
  // The order counts: the file must exist, be a regular file and be within the size limit before
  // any of it is loaded. If a test fails, text stays null, which g_free accepts.
  const bool readable = g_stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                        static_cast<gsize>(st.st_size) <= kMaxBookmarksFile &&
                        g_file_get_contents(path.c_str(), &text, &length, nullptr);
  // The string view borrows text, so the buffer is freed only after the parsing.
  const std::vector<Bookmark> found = readable ? ReadBookmarksHtml(std::string_view(text, length)) : std::vector<Bookmark>{};
  g_free(text);
  if (found.empty()) {
    MsgBoxInformation(this, readable ? "No web bookmarks were found in that file." : "That file cannot be read.",
                      kProgramTitle);
    return false;
  }
  importFavoritesWindow = std::make_unique<frmImportFavorites>(
      *this, found, [this]() -> const FavoriteSlots& { return Favorites; },
      [this](const std::vector<Bookmark>& chosen) {
        // Into the free slots in order; a taken slot is never touched.
        for (const Bookmark& b : chosen) {
          // Looked up afresh for each bookmark, because the one before has just taken a slot. With
          // eight of the ten slots taken and five bookmarks chosen, two go in and the loop stops.
          const std::optional<int> slot = FirstFreeSlot(Favorites);
          if (!slot) break;
          Favorites[*slot - 1] = AddedSlot(b.url, b.title);
          ShowFavorite(*slot - 1);
        }
        SaveChangedFavorites();
      });
  importFavoritesWindow->present();
  return true;
}

// The consistent flag has GLib replace the file as a whole, so a failed write does not leave a
// half-written export over an earlier one. On failure the error belongs to this function, which
// frees it once the message has been shown.
bool frmMain::ExportFavoritesTo(const std::string& path) {
  const std::string html = WriteBookmarksHtml(Favorites);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), html.data(), static_cast<gssize>(html.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0644, &error)) {
    MsgBoxInformation(this, std::string("The favorites could not be written: ") + error->message, kProgramTitle);
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace zlv
