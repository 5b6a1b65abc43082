#include "mainwindow/frm_main.h"

#include <glibmm/main.h>
#include <gtkmm/image.h>

#include <memory>
#include <vector>

#include "mainwindow/window_caption.h"
#include "panes/frm_source.h"
#include "platform/resources.h"

namespace zlv {
namespace {

const std::array<PanelSpec, StatusBar::kPanelCount> kPanels = {{
    {"Top Browser:", "Click Here for the Top Browser Menu", 2000, true},
    {"", "", 1600, false},
    {"Bottom Browser:", "Click Here for the Bottom Browser Menu", 2000, true},
    {"", "", 1600, false},
}};

void SetPicture(Gtk::Button& button, const std::string& resource, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_resource(resource);
  image->set_pixel_size(size);
  button.set_child(*image);
}

// Pictures are drawn from SVG, which takes a renderer to load: they are made when their
// container is first shown, so a start with the strips and boxes hidden needs none.
void PicturesWhenShown(Gtk::Widget& container, std::vector<std::pair<Gtk::Button*, std::string>> pictures,
                       int size) {
  auto pending = std::make_shared<std::vector<std::pair<Gtk::Button*, std::string>>>(std::move(pictures));
  auto load = [pending, size] {
    for (auto& [button, resource] : *pending) SetPicture(*button, resource, size);
    pending->clear();
  };
  if (container.get_visible()) {
    load();
    return;
  }
  container.signal_show().connect(load);
}

}  // namespace

frmMain::Steps frmMain::DefaultSteps() {
  return {[](frmMain& f) { f.LoadINI(); }, [](frmMain& f) { f.SaveINI(); },
          [](frmMain& f) { f.SaveSize(); }, [](frmMain& f) { f.SaveOptions(); }};
}

frmMain::frmMain(Steps steps) : StatusBar(kPanels), steps_(std::move(steps)) {
  LoadProgramStyle();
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
  ConnectSeparatorMouse();
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
  // The menu bar's widgets are built from the menus when the window is shown, after the
  // settings have added and captioned the favorites, so they are built only once.
  signal_show().connect([this] {
    if (menuBar) return;
    menuBar = Gtk::make_managed<Gtk::PopoverMenuBar>(menus.Bar().Model());
    frame.prepend(*menuBar);
  });
  client.set_vexpand(true);
  client.set_hexpand(true);
  frame.append(client);
  set_child(frame);

  // Separator and its button strips.
  picSeperator.add_css_class("zlv-separator");
  picSeperator.set_cursor("ns-resize");
  struct StripButton {
    Gtk::Button* button;
    const char* picture;
    float left;
    const char* tooltip;
  };
  const std::array<StripButton, 6> top = {{{&cmdBackT, "back.svg", 0, "Back"},
                                          {&cmdForwardT, "forward.svg", 360, "Forward"},
                                          {&cmdStopT, "stop.svg", 840, "Stop"},
                                          {&cmdRefreshT, "refresh.svg", 1200, "Refresh"},
                                          {&cmdHomeT, "home.svg", 1560, "Home"},
                                          {&cmdNavT, "nav.svg", 1920, ""}}};
  const std::array<StripButton, 6> bottom = {{{&cmdBackB, "back.svg", 0, "Back"},
                                             {&cmdForwardB, "forward.svg", 360, "Forward"},
                                             {&cmdStopB, "stop.svg", 840, "Stop"},
                                             {&cmdRefreshB, "refresh.svg", 1200, "Refresh"},
                                             {&cmdHomeB, "home.svg", 1560, "Home"},
                                             {&cmdNavB, "nav.svg", 1920, ""}}};
  for (auto [strip, buttons] : {std::pair{&TopControls, &top}, std::pair{&BottomControls, &bottom}}) {
    strip->set_cursor("default");
    strip->add_css_class("zlv-strip");
    std::vector<std::pair<Gtk::Button*, std::string>> pictures;
    for (const StripButton& b : *buttons) {
      b.button->add_css_class("zlv-stripbutton");
      b.button->set_focus_on_click(false);
      pictures.push_back({b.button, std::string(kButtonResourceDir) + b.picture});
      if (*b.tooltip) b.button->set_tooltip_text(b.tooltip);
      strip->Put(*b.button, {b.left, 0, 375, 375});
    }
    strip->set_visible(false);
    PicturesWhenShown(*strip, std::move(pictures), 21);
  }
  picSeperator.Put(TopControls, {0, 0, 2355, 435});
  picSeperator.Put(BottomControls, {4080, 0, 2355, 375});

  // Navigate boxes: the close button lies in front of the Go button, which overlaps
  // the text box by one pixel.
  for (auto [box, text, go, close] : {std::tuple{&picTNavigateBox, &txtTNavigate, &cmdGoT, &cmdCloseNav[0]},
                                      std::tuple{&picBNavigateBox, &txtBNavigate, &cmdGoB, &cmdCloseNav[1]}}) {
    box->add_css_class("zlv-navbox");
    box->set_visible(false);
    go->set_label("GO!");
    go->set_focus_on_click(false);
    close->set_focus_on_click(false);
    close->add_css_class("zlv-closenav");
    PicturesWhenShown(*box, {{close, kCloseCrossResource}}, 11);
    box->Put(*text, {0, 0, 4275, 315});
    box->Put(*go, {4260, 0, 615, 315});
    box->Put(*close, {4920, 0, 315, 315});
  }

  // The window's direct children, from back to front.
  client.Put(WB1.widget(), {0, 0, 495, 3015});
  client.Put(WB2.widget(), {0, 3720, 855, 4155});
  client.Put(picSeperator, {60, 3240, 8055, kSeparatorThin});
  client.Put(picTNavigateBox, {1800, 2280, 5295, 375});
  client.Put(StatusBar.widget(), {0, 7890, 10440, 330});
  client.DockBottom(StatusBar.widget(), zlv::StatusBar::kHeight);
  PutProgressBar(PBTop, client, {2160, 7980, 1275, 195});
  client.Put(picBNavigateBox, {1620, 4080, 5295, 375});
  PutProgressBar(PBBottom, client, {5820, 7980, 1275, 195});
}

void frmMain::BuildPaneTable() {
  PaneControls& t = top_;
  t.WB = &WB1;
  t.popupMenu = mnuTopMenu;
  t.mnuNavigateBox = mnuTNavigateBox;
  t.mnuStop = mnuTStop;
  t.mnuRefresh = mnuTRefresh;
  t.mnuNext = mnuTNext;
  t.mnuPrevious = mnuTPrevious;
  t.mnuHome = mnuTHome;
  t.mnuViewSource = mnuViewSourceT;
  t.mnuGoto = mnuGotoT;
  t.mnuSite = mnuSiteT;
  t.mnuForums = mnuForumsT;
  t.picNavigateBox = &picTNavigateBox;
  t.txtNavigate = &txtTNavigate;
  t.cmdGo = &cmdGoT;
  t.closeNavIndex = 0;
  t.strip = &TopControls;
  t.cmdBack = &cmdBackT;
  t.cmdForward = &cmdForwardT;
  t.cmdStop = &cmdStopT;
  t.cmdRefresh = &cmdRefreshT;
  t.cmdHome = &cmdHomeT;
  t.cmdNav = &cmdNavT;
  t.favMenu = mnuTopBrowserFav;
  t.mnuAddToFavs = mnuAddtoFavsT;
  t.fav = {menus.Find("Tfav")};
  t.titlePanel = 1;
  t.marker = "?";
  t.PB = &PBTop;
  t.progressPanel = 2;

  PaneControls& b = bottom_;
  b.WB = &WB2;
  b.popupMenu = mnuBottomMenu;
  b.mnuNavigateBox = mnuBNavigateBox;
  b.mnuStop = mnuBStop;
  b.mnuRefresh = mnuBRefresh;
  b.mnuNext = mnuBNext;
  b.mnuPrevious = mnuBPrevious;
  b.mnuHome = mnuBHome;
  b.mnuViewSource = mnuViewSourceB;
  b.mnuGoto = mnuGotoB;
  b.mnuSite = mnuSiteB;
  b.mnuForums = mnuForumsB;
  b.picNavigateBox = &picBNavigateBox;
  b.txtNavigate = &txtBNavigate;
  b.cmdGo = &cmdGoB;
  b.closeNavIndex = 1;
  b.strip = &BottomControls;
  b.cmdBack = &cmdBackB;
  b.cmdForward = &cmdForwardB;
  b.cmdStop = &cmdStopB;
  b.cmdRefresh = &cmdRefreshB;
  b.cmdHome = &cmdHomeB;
  b.cmdNav = &cmdNavB;
  b.favMenu = mnuBottomBrowserFav;
  b.mnuAddToFavs = mnuAddToFavoritesB;
  b.fav = {menus.Find("BFav")};
  b.titlePanel = 3;
  b.marker = "\u00BF";
  b.PB = &PBBottom;
  b.progressPanel = 4;
}

void frmMain::ConnectEvents() {
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    c.WB->signal_navigate_complete2().connect([this, p] { NavigateComplete2(p); });
    c.WB->signal_command_state_change().connect([this, p](int cmd, bool en) { CommandStateChange(p, cmd, en); });
    c.WB->signal_progress_change().connect([this, p](int v, int max) { ProgressChange(p, v, max); });
    c.WB->signal_new_window2().connect([this, p](bool& cancel) { NewWindow2(p, cancel); });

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
  mnuNewWindow->signal_click().connect([this] { mnuNewWindow_Click(); });
  mnuExit->signal_click().connect([this] { mnuExit_Click(); });
  mnuDisablePopUps->signal_click().connect([this] { mnuDisablePopUps_Click(); });
  mnuShowButtons->signal_click().connect([this] { mnuShowButtons_Click(); });
  mnuInternetOptions->signal_click().connect([this] { mnuInternetOptions_Click(); });
  mnuAbout->signal_click().connect([this] { mnuAbout_Click(); });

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
