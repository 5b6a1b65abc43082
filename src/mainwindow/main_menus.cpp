// The menu bar and the two pane menus.
#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"
#include "panes/quick_links.h"

namespace zlv {

void frmMain::BuildMenus() {
  MenuItem& bar = menus.Bar();

  mnuFile = &bar.AddSubmenu("mnuFile", "&File");
  mnuNewWindow = &mnuFile->AddItem("mnuNewWindow", "&New Window", "<Control>n");
  mnuFile->AddSeparator("sepSave");
  mnuSavePageAs = &mnuFile->AddCommand("mnuSavePageAs", "Save Page &As...", "win.pane-save", MenuKeysOf("win.pane-save"));
  mnuPrint = &mnuFile->AddCommand("mnuPrint", "&Print...", "win.pane-print", MenuKeysOf("win.pane-print"));
  mnuFile->AddSeparator("sepDownloads");
  mnuDownloads = &mnuFile->AddCommand("mnuDownloads", "&Downloads", "win.downloads", MenuKeysOf("win.downloads"));
  mnuFile->AddSeparator("sep7");
  mnuExit = &mnuFile->AddItem("mnuExit", "E&xit");

  mnuFavorites = &bar.AddSubmenu("mnuFavorites", "F&avorites");
  mnuTopBrowserFav = &mnuFavorites->AddSubmenu("mnuTopBrowserFav", "Top Browser");
  mnuAddtoFavsT = &mnuTopBrowserFav->AddItem("mnuAddtoFavsT", "Add to Favorites", "<Control>t");
  mnuTopBrowserFav->AddSeparator("sep5");
  mnuTopBrowserFav->AddArray("Tfav", "");
  mnuBottomBrowserFav = &mnuFavorites->AddSubmenu("mnuBottomBrowserFav", "Bottom Browser");
  mnuAddToFavoritesB = &mnuBottomBrowserFav->AddItem("mnuAddToFavoritesB", "Add to Favorites", "<Control>b");
  mnuBottomBrowserFav->AddSeparator("sep6");
  mnuBottomBrowserFav->AddArray("BFav", "");
  mnuFavorites->AddSeparator("sepOrganize");
  mnuOrganizeFavorites = &mnuFavorites->AddItem("mnuOrganizeFavorites", "&Organize Favorites...");

  mnuOptions = &bar.AddSubmenu("mnuOptions", "&Options");
  mnuDisablePopUps = &mnuOptions->AddCheckItem("mnuDisablePopUps", "Disable &PopUps");
  mnuShowButtons = &mnuOptions->AddCheckItem("mnuShowButtons", "Show Navigation &Buttons");
  mnuFullScreen = &mnuOptions->AddCommand("mnuFullScreen", "&Full Screen", "win.full-screen", MenuKeysOf("win.full-screen"));
  mnuOptions->AddSeparator("sep8");
  mnuInternetOptions = &mnuOptions->AddItem("mnuInternetOptions", "&Internet Options...");

  struct PaneMenu {
    MenuItem** menu;
    const char* name;
    const char* caption;
    char letter;
    const char* sepA;
    const char* sepB;
    MenuItem **navigate, **stop, **refresh, **next, **previous, **home, **source, **go, **site, **forums;
  };
  const PaneMenu pane_menus[] = {
      {&mnuTopMenu, "mnuTopMenu", "Top Menu", 'T', "sep1", "sep2", &mnuTNavigateBox, &mnuTStop, &mnuTRefresh,
       &mnuTNext, &mnuTPrevious, &mnuTHome, &mnuViewSourceT, &mnuGotoT, &mnuSiteT, &mnuForumsT},
      {&mnuBottomMenu, "mnuBottomMenu", "Bottom Menu", 'B', "sep3", "sep4", &mnuBNavigateBox, &mnuBStop,
       &mnuBRefresh, &mnuBNext, &mnuBPrevious, &mnuBHome, &mnuViewSourceB, &mnuGotoB, &mnuSiteB, &mnuForumsB},
  };
  for (const PaneMenu& m : pane_menus) {
    const std::string l(1, m.letter);
    MenuItem& menu = menus.AddHiddenMenu(m.name, m.caption);
    *m.menu = &menu;
    *m.navigate = &menu.AddItem("mnu" + l + "NavigateBox", "&Navigate Box...");
    (*m.navigate)->ShowKeys(MenuKeysOf("win.pane-address"));
    menu.AddSeparator(m.sepA);
    *m.stop = &menu.AddItem("mnu" + l + "Stop", "&Stop");
    *m.refresh = &menu.AddItem("mnu" + l + "Refresh", "&Refresh");
    *m.next = &menu.AddItem("mnu" + l + "Next", "Forward");
    *m.previous = &menu.AddItem("mnu" + l + "Previous", "Back");
    // The keys that do the same on the focused pane.
    (*m.refresh)->ShowKeys(MenuKeysOf("win.pane-reload"));
    (*m.next)->ShowKeys(MenuKeysOf("win.pane-forward"));
    (*m.previous)->ShowKeys(MenuKeysOf("win.pane-back"));
    menu.AddSeparator(m.sepB);
    *m.home = &menu.AddItem("mnu" + l + "Home", "&Home");
    (*m.home)->ShowKeys(MenuKeysOf("win.pane-home"));
    *m.source = &menu.AddItem("mnuViewSource" + l, "&View Source");
    *m.go = &menu.AddSubmenu("mnuGoto" + l, "&Goto");
    *m.site = &(*m.go)->AddItem("mnuSite" + l, kSiteCaption);
    *m.forums = &(*m.go)->AddItem("mnuForums" + l, kForumsCaption);
  }

  mnuHelp = &bar.AddSubmenu("mnuHelp", "&Help");
  // The program's help is its list of keys.
  mnuContents = &mnuHelp->AddItem("mnuContents", "&Contents");
  mnuKeyboardShortcuts = &mnuHelp->AddCommand("mnuKeyboardShortcuts", "&Keyboard Shortcuts", "win.keyboard-shortcuts",
                                              MenuKeysOf("win.keyboard-shortcuts"));
  mnuHelp->AddSeparator("sep68");
  mnuAbout = &mnuHelp->AddItem("mnuAbout", "&About");

  menus.Attach(*this);
}

}  // namespace zlv
