#include "mainwindow/frm_main.h"

#include <gtkmm/eventcontrollerlegacy.h>

#include <memory>

#include "mainwindow/layout.h"
#include "mainwindow/window_caption.h"
#include "history/address_suggestions.h"
#include "favorites/frm_organize_favorites.h"
#include "history/frm_history.h"
#include "options/frm_options.h"
#include "options/last_pages.h"
#include "reading/frm_source.h"
#include "platform/accessible.h"
#include "platform/after_frame.h"
#include "platform/our_window.h"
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
      WB1(top_.Browser()),
      WB2(bottom_.Browser()),
      TopControls(top_.Strip()),
      BottomControls(bottom_.Strip()),
      cmdBackT(top_.BackButton()),
      cmdForwardT(top_.ForwardButton()),
      cmdStopT(top_.StopButton()),
      cmdRefreshT(top_.RefreshButton()),
      cmdHomeT(top_.HomeButton()),
      cmdNavT(top_.NavButton()),
      cmdBackB(bottom_.BackButton()),
      cmdForwardB(bottom_.ForwardButton()),
      cmdStopB(bottom_.StopButton()),
      cmdRefreshB(bottom_.RefreshButton()),
      cmdHomeB(bottom_.HomeButton()),
      cmdNavB(bottom_.NavButton()),
      picTNavigateBox(top_.NavigateBox()),
      picBNavigateBox(bottom_.NavigateBox()),
      txtTNavigate(top_.Address()),
      txtBNavigate(bottom_.Address()),
      cmdGoT(top_.GoButton()),
      cmdGoB(bottom_.GoButton()),
      cmdCloseNav(top_.CloseNavButton(), bottom_.CloseNavButton()),
      StatusBar(kPanels),
      PBTop(top_.Progress()),
      PBBottom(bottom_.Progress()),
      steps_(std::move(steps)) {
  LoadProgramStyle();
  FollowTheme(*this);
  add_css_class("zlv-own");  // the program's focus ring on the find bar's and boxes' controls
  set_title(kProgramTitle);
  // The icon theme is read when an icon is first named, which holds the window's first
  // frame back by some 10 ms: the icon waits until that frame is drawn.
  AfterNextFrame(*this, [this] { set_icon_name("zelvane"); });
  // Closing hides the window; its owner ends the program, so the controls outlive the close.
  set_hide_on_close(true);
  // The design client area; the menu bar comes on top of it.
  set_default_size(10440 / 15, 8220 / 15 + 24);
  BuildPaneTable();
  BuildMenus();
  BuildControls();
  ConnectEvents();
  ConnectPaneKeys();
  ConnectHistory();
  ConnectArrangement();
  ConnectLinkedReading();
  ConnectComparing();
  ConnectSeparatorMouse();
  // Last: the separators have their roles, and the layout has its turn at each resize
  // before their places are told.
  ConnectSeparatorKeys();
  PlainForScreenReaders(*this);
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
    frame_.prepend(*menuBar);
    AfterNextFrame(*this, [this] { menuBar->set_menu_model(menus.Bar().Model()); });
  });
  client.set_vexpand(true);
  client.set_hexpand(true);
  frame_.append(notice);
  restoreOffer.set_name("RestoreOffer");
  frame_.append(restoreOffer);
  frame_.append(client);
  set_child(frame_);
  // The window manager is told the minimum, so a resize through the frame stops there.
  KeepMinimumOuterSize(*this, frame_, kMinClientWidth, kMinClientHeight);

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
  client.Put(WB1.widget(), {0, 0, 495, 3015});
  client.Put(WB2.widget(), {0, 3720, 855, 4155});
  for (Pane p : kPanes) View(p).PutFocusMark();
  View(focused_).ShowFocusMark(true);
  client.Put(picSeperator, {60, 3240, 8055, kSeparatorThin});
  client.Put(picSideSeparator, {0, 0, kSeparatorThin, 0});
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

// The window's names for each pane's controls; the menus add the pane's entries. Each
// pane's commands are found under its name: "top.back", "bottom.back".
void frmMain::BuildPaneTable() {
  for (Pane p : kPanes) {
    PaneView& v = View(p);
    PaneControls& c = Controls(p);
    c.WB = &v.Browser();
    c.picNavigateBox = &v.NavigateBox();
    c.txtNavigate = &v.Address();
    c.cmdGo = &v.GoButton();
    c.closeNavIndex = p == Pane::Top ? 0 : 1;
    c.strip = &v.Strip();
    c.cmdBack = &v.BackButton();
    c.cmdForward = &v.ForwardButton();
    c.cmdStop = &v.StopButton();
    c.cmdRefresh = &v.RefreshButton();
    c.cmdHome = &v.HomeButton();
    c.cmdNav = &v.NavButton();
    c.titlePanel = p == Pane::Top ? 1 : 3;
    c.marker = v.Marker();
    c.name = v.Name();
    c.PB = &v.Progress();
    insert_action_group(v.ActionPrefix(), v.Actions());
  }
}

void frmMain::PaneFocused(Pane pane) {
  // The keyboard belongs to what is shown; the arrangement takes it out of a pane it hides.
  if (!PaneShown(pane)) return;
  focused_ = pane;
  for (Pane p : kPanes) View(p).ShowFocusMark(p == pane);
}

// A link for the pane that is not shown brings it back: the page the user asked for opens
// where it was meant to and is seen there, and the pane clicked in keeps its place.
void frmMain::OpenLinkIn(Pane pane, const std::string& uri) {
  BringIntoSight(pane);
  View(pane).Browser().Navigate(uri);
}

void frmMain::BringIntoSight(Pane pane) {
  if (!PaneShown(pane)) FullHeight_Click(*whole_);
}

void frmMain::ConnectEvents() {
  // The favorites are the window's, shared by both panes.
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    c.mnuAddToFavs->signal_click().connect([this, p] { AddToFavorites_Click(p); });
    c.fav[0]->signal_array_click().connect([this, p](int i) { Fav_Click(p, i); });
  }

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
  ConnectKeyboardReturn();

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
