#pragma once
// One browser pane as an object: its browser control, navigate box, button strip and
// progress bar, and the place for what is shown over its page. It answers its own
// browser's events and runs its own commands, which are the actions of its group: the
// strip buttons, the pane's menu and the focused pane's keys all run them. The window
// owns two panes and gives their controls the names the rest of the program knows.
#include <giomm/simpleaction.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerfocus.h>

#include <memory>
#include <string>

#include "panes/pane.h"
#include "reading/find_bar.h"
#include "reading/link_label.h"
#include "safety/not_responding_bar.h"
#include "platform/progress_bar.h"
#include "platform/twips_container.h"
#include "engine/web_browser.h"

namespace zlv {

class PaneHost;

class PaneView {
 public:
  PaneView(Pane id, PaneHost& host);
  PaneView(const PaneView&) = delete;
  PaneView& operator=(const PaneView&) = delete;

  Pane Id() const { return id_; }
  // "Top Browser" or "Bottom Browser", as a screen reader names the pane.
  const std::string& Name() const { return name_; }
  // What ends the pane's title panel text, for a click on the panel to find its pane.
  const std::string& Marker() const { return marker_; }

  // The pane's commands as actions ("back", "forward", "stop", ...), for the window to
  // insert under ActionPrefix(): "top.back", "bottom.back". Back and forward are enabled
  // only while there is somewhere to go.
  const Glib::RefPtr<Gio::SimpleActionGroup>& Actions() const { return actions_; }
  Glib::RefPtr<Gio::SimpleAction> Action(const std::string& name) const;
  const char* ActionPrefix() const { return id_ == Pane::Top ? "top" : "bottom"; }

  // The pane's controls.
  WebBrowser& Browser() { return browser_; }
  TwipsContainer& Strip() { return strip_; }
  Gtk::Button& BackButton() { return back_; }
  Gtk::Button& ForwardButton() { return forward_; }
  Gtk::Button& StopButton() { return stop_; }
  Gtk::Button& RefreshButton() { return refresh_; }
  Gtk::Button& HomeButton() { return home_; }
  Gtk::Button& NavButton() { return nav_; }
  TwipsContainer& NavigateBox() { return navigateBox_; }
  Gtk::Entry& Address() { return address_; }
  Gtk::Button& GoButton() { return go_; }
  Gtk::Button& CloseNavButton() { return closeNav_; }
  ProgressBar& Progress() { return progress_; }

  // The pane's commands.
  void Stop() { browser_.Stop(); }
  void Refresh() { browser_.Refresh(); }
  void Forward() { browser_.GoForward(); }
  void Back() { browser_.GoBack(); }
  void Home() { browser_.GoHome(); }
  void OpenSite();
  void OpenForums();

  // The navigate box: opened beside the separator with the pane's address in it.
  void OpenNavigateBox();
  // Opened as OpenNavigateBox does, with the address selected and the focus in it.
  void EditAddress();
  // Both go with the box hidden and the keyboard on the pane's page: Go after it has
  // sent the page to the typed address (an empty text does nothing at all).
  void Go();
  // Opens a text as if typed into the navigate box: an address, or a search for words.
  void OpenTypedText(const std::string& text);
  void CloseNavigateBox();

  // Puts a widget over the page at an edge or corner; it follows the page wherever the
  // layout moves it. For what is built when first needed: the find bar, the hover label.
  void PutOverPage(Gtk::Widget& widget, OverPlace place);
  // Those widgets, empty until first needed.
  std::unique_ptr<FindBar> findBar;
  std::unique_ptr<LinkLabel> linkHover;
  std::unique_ptr<NotRespondingBar> notResponding;

  // Find in page: the find bar at the pane's edge away from the separator.
  void Find();
  // Zoom, one step at a time or back to the page's own size; each site keeps the
  // level it was last given for the rest of the run.
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  // The page's article alone, readable; on the article, back to the page.
  void ReaderView();

  // Links Open in Other Pane: a plain click on a link to another page opens it in the
  // other pane; the "following" action, a check item, turns it on and off.
  void SetFollowing(bool on);
  // Ads shown on the page's site from now on, or blocked again; the page loads anew.
  void AllowAdsHere();

  // The mark of the focused pane: a thin line along the page's edge by the separator.
  void PutFocusMark();
  void ShowFocusMark(bool shown) { focusMark_.set_visible(shown); }
  bool FocusMarkShown() const { return focusMark_.get_visible(); }

 private:
  void BuildActions();
  void BuildStrip();
  void BuildNavigateBox();
  void FitNavigateBox();
  Glib::RefPtr<Gtk::EventControllerFocus> FocusWatch();
  void WatchFocus(Gtk::Widget& widget);
  // The pane has taken the other pane's page.
  void PageTaken(const std::string& gaveAway);
  void ConnectReading();
  void ShowAdsAllowed();
  void SetZoom(double level);
  void ShowLink(const std::string& uri);
  void ConnectPageInput();
  void ConnectBrowser();
  void PageComplete();
  void ShowTitle();
  void ShowProgress(int progress, int progressMax);

  const Pane id_;
  PaneHost& host_;
  const std::string name_, marker_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
  WebBrowser browser_;
  TwipsContainer strip_;
  Gtk::Button back_, forward_, stop_, refresh_, home_, nav_;
  TwipsContainer navigateBox_;
  Gtk::Entry address_;
  Gtk::Button go_, closeNav_;
  ProgressBar progress_;
  Gtk::Box focusMark_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for answers that come later
};

}  // namespace zlv
