// The menu bar and the two pane menus.
#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"
#include "panes/quick_links.h"

namespace zlv {

// Builds the menu bar, then a hidden popup menu for each pane, and keeps pointers to the entries
// that the window's other methods work on. An entry acts in one of two ways: a command names the
// action it runs, while a plain or check item has its click connected. BuildPaneMenu stores its
// main entries in the pane's PaneControls, where CommandStateChange and StatusBar_PanelClick find
// them. BuildMenus has to run before ConnectOptions, ConnectLinkedReading, ConnectComparing and
// ConnectArrangement, which use the Options menu or its items without a null check.
void frmMain::BuildMenus() {
  MenuItem& bar = menus.Bar();

  mnuFile = &bar.AddSubmenu("mnuFile", "&File");
  mnuNewWindow = &mnuFile->AddItem("mnuNewWindow", "&New Window", "<Control>n");
  mnuFile->AddSeparator("sepSave");
  // The action name is given twice, once to run and once to look up the keys; change both
  // together, or the entry shows another command's keys.
  mnuFile->AddCommand("mnuSavePageAs", "Save Page &As...", "win.pane-save", MenuKeysOf("win.pane-save"));
  mnuFile->AddCommand("mnuPrint", "&Print...", "win.pane-print", MenuKeysOf("win.pane-print"));
  mnuFile->AddCommand("mnuPrintPreview", "Print Pre&view...", "win.pane-print-preview",
                      MenuKeysOf("win.pane-print-preview"));
  mnuFile->AddSeparator("sepDownloads");
  mnuFile->AddCommand("mnuDownloads", "&Downloads", "win.downloads", MenuKeysOf("win.downloads"));
  mnuFile->AddSeparator("sep7");
  mnuExit = &mnuFile->AddItem("mnuExit", "E&xit");

  MenuItem& favorites = bar.AddSubmenu("mnuFavorites", "F&avorites");
  MenuItem& topFavs = favorites.AddSubmenu("mnuTopBrowserFav", "Top Browser");
  mnuAddtoFavsT = &topFavs.AddItem("mnuAddtoFavsT", "Add to Favorites", "<Control>t");
  topFavs.AddSeparator("sep5");
  MenuItem& topFirst = topFavs.AddArray("Tfav", "");
  MenuItem& bottomFavs = favorites.AddSubmenu("mnuBottomBrowserFav", "Bottom Browser");
  mnuAddToFavoritesB = &bottomFavs.AddItem("mnuAddToFavoritesB", "Add to Favorites", "<Control>b");
  bottomFavs.AddSeparator("sep6");
  MenuItem& bottomFirst = bottomFavs.AddArray("BFav", "");
  favorites.AddSeparator("sepOrganize");
  mnuOrganizeFavorites = &favorites.AddItem("mnuOrganizeFavorites", "&Organize Favorites...");
  // Nothing else here needs this item, so its click is connected on the spot and no member keeps
  // it.
  favorites.AddItem("mnuImportFavorites", "&Import Favorites...").signal_click().connect([this] {
    ImportFavorites_Click();
  });
  favorites.AddItem("mnuExportFavorites", "&Export Favorites...").signal_click().connect([this] {
    ExportFavorites_Click();
  });
  favorites.AppendCommand("&History", "win.history", MenuKeysOf("win.history"));
  Controls(Pane::Top).favMenu = &topFavs;
  Controls(Pane::Top).mnuAddToFavs = mnuAddtoFavsT;
  // Assigning replaces the whole list, so it starts with the array's first entry at [0], which
  // stands for favorite 1. The address is kept, so the item must stay where the menu created it.
  Controls(Pane::Top).fav = {&topFirst};
  Controls(Pane::Bottom).favMenu = &bottomFavs;
  Controls(Pane::Bottom).mnuAddToFavs = mnuAddToFavoritesB;
  Controls(Pane::Bottom).fav = {&bottomFirst};

  mnuOptions = &bar.AddSubmenu("mnuOptions", "&Options");
  // The check mark is the setting itself: NewWindow2 reads it through this pointer, so the item
  // must exist before a pane can report a new window.
  mnuDisablePopUps = &mnuOptions->AddCheckItem("mnuDisablePopUps", "Disable &PopUps");
  mnuShowButtons = &mnuOptions->AddCheckItem("mnuShowButtons", "Show Navigation &Buttons");
  mnuOptions->AddCommand("mnuFullScreen", "&Full Screen", "win.full-screen", MenuKeysOf("win.full-screen"));
  mnuOptions->AddSeparator("sep8");
  mnuInternetOptions = &mnuOptions->AddItem("mnuInternetOptions", "&Internet Options...");
  mnuOptions->AppendCommand("&Swap Panes", "win.swap-panes", MenuKeysOf("win.swap-panes"));

  // The three members below copy pointers that BuildPaneMenu fills in; copied before this loop,
  // they would miss the new entries.
  for (Pane p : kPanes) BuildPaneMenu(p);
  mnuTNavigateBox = Controls(Pane::Top).mnuNavigateBox;
  mnuViewSourceT = Controls(Pane::Top).mnuViewSource;
  mnuViewSourceB = Controls(Pane::Bottom).mnuViewSource;

  MenuItem& help = bar.AddSubmenu("mnuHelp", "&Help");
  // The program's help is its list of keys.
  mnuContents = &help.AddItem("mnuContents", "&Contents");
  help.AddCommand("mnuKeyboardShortcuts", "&Keyboard Shortcuts", "win.keyboard-shortcuts",
                  MenuKeysOf("win.keyboard-shortcuts"));
  help.AddSeparator("sep68");
  mnuAbout = &help.AddItem("mnuAbout", "&About");

  menus.Attach(*this);
}

// A pane's menu, opened from its title panel: every entry runs an action of the pane's
// own group, so it is enabled exactly when the pane's strip button is.
void frmMain::BuildPaneMenu(Pane p) {
  PaneView& view = View(p);
  PaneControls& c = Controls(p);
  // The source viewer is the program's, one for both panes; the pane's menu reaches it
  // through the pane's group as it reaches the pane's own commands.
  view.Actions()->add_action("view-source", [this, p] { ViewSource_Click(p); });
  const bool top = p == Pane::Top;
  // The letter keeps the two panes' entry names apart, but its place varies: for the top pane Stop
  // becomes mnuTStop, while View Source becomes mnuViewSourceT.
  const std::string l = top ? "T" : "B";
  const std::string prefix = std::string(view.ActionPrefix()) + ".";
  auto command = [&](MenuItem& menu, const std::string& name, const std::string& caption, const char* action,
                     const std::string& keys = "") {
    // The action is looked up in the pane's group at this moment, so it has to be added before its
    // entry is made, as view-source and full-height are.
    return &menu.AddCommand(name, caption, prefix + action, view.Action(action), keys);
  };
  MenuItem& menu = menus.AddHiddenMenu(top ? "mnuTopMenu" : "mnuBottomMenu", top ? "Top Menu" : "Bottom Menu");
  // StatusBar_PanelClick dereferences this pointer when the clicked panel's text ends in the
  // pane's marker.
  c.popupMenu = &menu;
  c.mnuNavigateBox =
      command(menu, "mnu" + l + "NavigateBox", "&Navigate Box...", "navigate", MenuKeysOf("win.pane-address"));
  menu.AddSeparator(top ? "sep1" : "sep3");
  c.mnuStop = command(menu, "mnu" + l + "Stop", "&Stop", "stop");
  // The keys that do the same on the focused pane.
  c.mnuRefresh = command(menu, "mnu" + l + "Refresh", "&Refresh", "refresh", MenuKeysOf("win.pane-reload"));
  // Next is Forward and Previous is Back: CommandStateChange enables this pair together with the
  // strip's cmdForward and cmdBack.
  c.mnuNext = command(menu, "mnu" + l + "Next", "Forward", "forward", MenuKeysOf("win.pane-forward"));
  c.mnuPrevious = command(menu, "mnu" + l + "Previous", "Back", "back", MenuKeysOf("win.pane-back"));
  menu.AddSeparator(top ? "sep2" : "sep4");
  c.mnuHome = command(menu, "mnu" + l + "Home", "&Home", "home", MenuKeysOf("win.pane-home"));
  c.mnuViewSource = command(menu, "mnuViewSource" + l, "&View Source", "view-source");
  command(menu, "mnuReaderView" + l, "Rea&der View", "reader-view", MenuKeysOf("win.pane-reader-view"));
  command(menu, "mnuAllowAds" + l, "Allow &Ads on This Site", "allow-ads");
  c.mnuGoto = &menu.AddSubmenu("mnuGoto" + l, "&Goto");
  c.mnuSite = command(*c.mnuGoto, "mnuSite" + l, kSiteCaption, "site");
  c.mnuForums = command(*c.mnuGoto, "mnuForums" + l, kForumsCaption, "forums");
  // One pane full height is the window's arrangement, reached from the pane's menu.
  view.Actions()->add_action_bool("full-height", [this, p] { FullHeight_Click(p); }, false);
  // Index 0 is the top pane and 1 the bottom. The keys differ between the panes here, since the
  // command names its pane instead of following the focus. The action's state starts false, and
  // ApplyArrangement sets it from whole_, so choosing full height for one pane clears the other's.
  mnuFullHeight[top ? 0 : 1] = command(menu, "mnu" + l + "FullHeight", "&Full Height", "full-height",
                                       MenuKeysOf(top ? "win.top-full-height" : "win.bottom-full-height"));
  mnuFollowing[top ? 0 : 1] = command(menu, "mnuFollow" + l, "Links Open in Other Pane", "following");
}

}  // namespace zlv
