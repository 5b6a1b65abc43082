#include "mainwindow/frm_main.h"

#include <glibmm/main.h>
#include <gtkmm/eventcontrollerlegacy.h>

#include <memory>

#include "mainwindow/layout.h"
#include "mainwindow/window_caption.h"
#include "history/address_suggestions.h"
#include "favorites/frm_organize_favorites.h"
#include "history/frm_history.h"
#include "history/history_notice.h"
#include "options/frm_options.h"
#include "reading/frm_source.h"
#include "platform/accessible.h"
#include "platform/after_frame.h"
#include "platform/pointer_hold.h"
#include "platform/resources.h"
#include "platform/theme.h"

namespace zlv {
namespace {

const std::array<PanelSpec, StatusBar::kPanelCount> kPanels = {{
    {"Top Browser:", "Click Here for the Top Browser Menu", 2000, true, "Top Browser"},
    {"", "", 1600, false, ""},
    {"Bottom Browser:", "Click Here for the Bottom Browser Menu", 2000, true, "Bottom Browser"},
    {"", "", 1600, false, ""},
}};

}  // namespace

frmMain::Steps frmMain::DefaultSteps() {
  return {[](frmMain& f) { f.LoadINI(); }, [](frmMain& f) { f.SaveINI(); },
          [](frmMain& f) { f.SaveSize(); }, [](frmMain& f) { f.SaveOptions(); }};
}

frmMain::frmMain(Steps steps)
    : top_(Pane::Top, *this),
      bottom_(Pane::Bottom, *this),
      WB1(*top_.WB),
      WB2(*bottom_.WB),
      TopControls(*top_.strip),
      BottomControls(*bottom_.strip),
      cmdBackT(*top_.cmdBack),
      cmdForwardT(*top_.cmdForward),
      cmdStopT(*top_.cmdStop),
      cmdRefreshT(*top_.cmdRefresh),
      cmdHomeT(*top_.cmdHome),
      cmdNavT(*top_.cmdNav),
      cmdBackB(*bottom_.cmdBack),
      cmdForwardB(*bottom_.cmdForward),
      cmdStopB(*bottom_.cmdStop),
      cmdRefreshB(*bottom_.cmdRefresh),
      cmdHomeB(*bottom_.cmdHome),
      cmdNavB(*bottom_.cmdNav),
      picTNavigateBox(*top_.picNavigateBox),
      picBNavigateBox(*bottom_.picNavigateBox),
      txtTNavigate(*top_.txtNavigate),
      txtBNavigate(*bottom_.txtNavigate),
      cmdGoT(*top_.cmdGo),
      cmdGoB(*bottom_.cmdGo),
      cmdCloseNav(top_.CloseNavButton(), bottom_.CloseNavButton()),
      StatusBar(kPanels),
      PBTop(*top_.PB),
      PBBottom(*bottom_.PB),
      steps_(std::move(steps)) {
  LoadProgramStyle();
  FollowTheme(*this);
  set_title(kProgramTitle);
  // The icon theme is read when an icon is first named: that waits until the window is up.
  signal_map().connect([this] { Glib::signal_idle().connect_once(sigc::track_obj([this] { set_icon_name("zelvane"); }, *this)); });
  // Closing hides the window; its owner ends the program, so the controls outlive the close.
  set_hide_on_close(true);
  // The design client area; the menu bar comes on top of it.
  set_default_size(10440 / 15, 8220 / 15 + 24);
  BuildMenus();
  BuildControls();
  BuildPaneTable();
  ConnectEvents();
  ConnectPaneKeys();
  ConnectHistory();
  ConnectSeparatorMouse();
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
  // The menu bar's widgets are built from the menus when the window is shown, after the
  // settings have added and captioned the favorites, so they are built only once. The
  // first frame needs only the titles; the menus' items (some hundred widgets) follow it.
  signal_show().connect([this] {
    if (menuBar) return;
    menuBar = Gtk::make_managed<Gtk::PopoverMenuBar>(menus.BarTitles());
    SetAccessibleName(*menuBar, "Main menu");
    frame.prepend(*menuBar);
    AfterNextFrame(*this, [this] { menuBar->set_menu_model(menus.Bar().Model()); });
  });
  client.set_vexpand(true);
  client.set_hexpand(true);
  frame.append(notice);
  frame.append(client);
  set_child(frame);
  // The window manager is told the minimum, so a resize through the frame stops there.
  KeepMinimumOuterSize(*this, frame, kMinClientWidth, kMinClientHeight);

  // The separator and the button strips it carries.
  picSeperator.add_css_class("zlv-separator");
  picSeperator.SetMirroredForRightToLeft(true);  // the strips change ends with the language
  // Dragged up and down, it divides the window's height between the panes.
  SetAccessibleRole(picSeperator, Gtk::Accessible::Role::SEPARATOR);
  SetAccessibleName(picSeperator, "Separator between the panes");
  gtk_accessible_update_property(GTK_ACCESSIBLE(picSeperator.gobj()), GTK_ACCESSIBLE_PROPERTY_ORIENTATION,
                                 GTK_ORIENTATION_HORIZONTAL, -1);
  SetAccessibleName(client, "Pages");
  picSeperator.set_cursor("ns-resize");
  picSeperator.Put(TopControls, {0, 0, 2355, 435});
  picSeperator.Put(BottomControls, {4080, 0, 2355, 375});

  // The window's direct children, from back to front.
  client.Put(Controls(Pane::Top).WB->widget(), {0, 0, 495, 3015});
  client.Put(Controls(Pane::Bottom).WB->widget(), {0, 3720, 855, 4155});
  for (Pane p : kPanes) View(p).PutFocusMark();
  View(focused_).ShowFocusMark(true);
  client.Put(picSeperator, {60, 3240, 8055, kSeparatorThin});
  client.Put(picTNavigateBox, {1800, 2280, 5295, 375});
  client.Put(StatusBar.widget(), {0, 7890, 10440, 330});
  client.DockBottom(StatusBar.widget(), StatusBar.Height());
  PutProgressBar(PBTop, client, {2160, 7980, 1275, 195});
  client.Put(picBNavigateBox, {1620, 4080, 5295, 375});
  PutProgressBar(PBBottom, client, {5820, 7980, 1275, 195});
  // In front of everything, while full screen begins.
  fullScreenHint_.add_css_class("zlv-fullscreen-hint");
  fullScreenHint_.set_name("FullScreenHint");
  fullScreenHint_.set_visible(false);
  client.Put(fullScreenHint_, {0, 0, 4800, 480});
}

// The menu entries of each pane's table; the pane's own controls are its view's.
void frmMain::BuildPaneTable() {
  struct PaneMenus {
    PaneControls& c;
    MenuItem *popup, *navigate, *stop, *refresh, *next, *previous, *home, *source, *go, *site, *forums, *favs,
        *add;
    const char* firstFav;
  };
  const PaneMenus rows[] = {
      {top_, mnuTopMenu, mnuTNavigateBox, mnuTStop, mnuTRefresh, mnuTNext, mnuTPrevious, mnuTHome, mnuViewSourceT,
       mnuGotoT, mnuSiteT, mnuForumsT, mnuTopBrowserFav, mnuAddtoFavsT, "Tfav"},
      {bottom_, mnuBottomMenu, mnuBNavigateBox, mnuBStop, mnuBRefresh, mnuBNext, mnuBPrevious, mnuBHome,
       mnuViewSourceB, mnuGotoB, mnuSiteB, mnuForumsB, mnuBottomBrowserFav, mnuAddToFavoritesB, "BFav"},
  };
  for (const PaneMenus& r : rows) {
    PaneControls& c = r.c;
    c.popupMenu = r.popup;
    c.mnuNavigateBox = r.navigate;
    c.mnuStop = r.stop;
    c.mnuRefresh = r.refresh;
    c.mnuNext = r.next;
    c.mnuPrevious = r.previous;
    c.mnuHome = r.home;
    c.mnuViewSource = r.source;
    c.mnuGoto = r.go;
    c.mnuSite = r.site;
    c.mnuForums = r.forums;
    c.favMenu = r.favs;
    c.mnuAddToFavs = r.add;
    c.fav = {menus.Find(r.firstFav)};
  }
}

TwipsRect frmMain::SeparatorRect() const { return client.Rect(picSeperator).value_or(TwipsRect{}); }

void frmMain::PaneFocused(Pane pane) {
  focused_ = pane;
  for (Pane p : kPanes) View(p).ShowFocusMark(p == pane);
}

void frmMain::OpenLinkIn(Pane pane, const std::string& uri) { View(pane).WB->Navigate(uri); }

void frmMain::ConnectEvents() {
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    // Each event finds its pane as it arrives.
    WebBrowser* wb = c.WB;
    wb->signal_navigate_complete2().connect([this, wb] { NavigateComplete2(PaneOf(*wb)); });
    wb->signal_command_state_change().connect(
        [this, wb](int cmd, bool en) { CommandStateChange(PaneOf(*wb), cmd, en); });
    wb->signal_progress_change().connect([this, wb](int v, int max) { ProgressChange(PaneOf(*wb), v, max); });
    wb->signal_new_window2().connect([this, wb](bool& cancel) { NewWindow2(PaneOf(*wb), cancel); });

    c.mnuNavigateBox->signal_click().connect([this, p] { NavigateBox_Click(p); });
    c.mnuStop->signal_click().connect([this, p] { Stop_Click(p); });
    c.mnuRefresh->signal_click().connect([this, p] { Refresh_Click(p); });
    c.mnuNext->signal_click().connect([this, p] { Next_Click(p); });
    c.mnuPrevious->signal_click().connect([this, p] { Previous_Click(p); });
    c.mnuHome->signal_click().connect([this, p] { Home_Click(p); });
    c.mnuViewSource->signal_click().connect([this, p] { ViewSource_Click(p); });
    c.mnuSite->signal_click().connect([this, p] { Site_Click(p); });
    c.mnuForums->signal_click().connect([this, p] { Forums_Click(p); });
    c.mnuAddToFavs->signal_click().connect([this, p] { AddToFavorites_Click(p); });
    c.fav[0]->signal_array_click().connect([this, p](int i) { Fav_Click(p, i); });

    // A strip button does what its menu item does, and nothing else.
    c.cmdBack->signal_clicked().connect([this, p] { Previous_Click(p); });
    c.cmdForward->signal_clicked().connect([this, p] { Next_Click(p); });
    c.cmdStop->signal_clicked().connect([this, p] { Stop_Click(p); });
    c.cmdRefresh->signal_clicked().connect([this, p] { Refresh_Click(p); });
    c.cmdHome->signal_clicked().connect([this, p] { Home_Click(p); });
    c.cmdNav->signal_clicked().connect([this, p] { NavigateBox_Click(p); });

    c.cmdGo->signal_clicked().connect([this, p] { Go_Click(p); });
    c.txtNavigate->signal_activate().connect([this, p] { Go_Click(p); });
  }
  for (int i = 0; i < 2; ++i) cmdCloseNav[i].signal_clicked().connect([this, i] { cmdCloseNav_Click(i); });

  StatusBar.signal_panel_click().connect([this](int i) { StatusBar_PanelClick(i); });
  // A larger font makes the bar taller: the panes make room for it.
  StatusBar.signal_resized().connect([this] {
    client.DockBottom(StatusBar.widget(), StatusBar.Height());
    // Before the first allocation there is no client size to lay out; that allocation
    // lays everything out anyway.
    if (client.get_width() > 0) ApplyLayout();
  });
  mnuNewWindow->signal_click().connect([this] { mnuNewWindow_Click(); });
  mnuExit->signal_click().connect([this] { mnuExit_Click(); });
  ConnectOptions();
  mnuInternetOptions->signal_click().connect([this] { mnuInternetOptions_Click(); });
  mnuOrganizeFavorites->signal_click().connect([this] { mnuOrganizeFavorites_Click(); });
  mnuAbout->signal_click().connect([this] { mnuAbout_Click(); });
  mnuContents->signal_click().connect([this] { ShowKeyboardShortcuts(); });
  ConnectFullScreen();

  // The toolkit keeps hold of the pointer after the mouse's extra buttons (a pane's back
  // and forward); it is let go at their release, so the next click goes where it points.
  auto extraButtons = Gtk::EventControllerLegacy::create();
  extraButtons->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  extraButtons->signal_event().connect(
      [this](const Glib::RefPtr<const Gdk::Event>& event) {
        if (event->get_event_type() == Gdk::Event::Type::BUTTON_RELEASE && event->get_button() > 5)
          EndPointerHold(*this);
        return false;
      },
      false);
  add_controller(extraButtons);

  client.signal_resized().connect([this] { ApplyLayout(); });
  signal_realize().connect([this] { LayOutOnRestore(); }, true);
  signal_map().connect([this] { OnMapped(); }, true);
  signal_close_request().connect(
      [this] {
        Form_Unload();
        return false;  // the close is never refused
      },
      false);
}

}  // namespace zlv
