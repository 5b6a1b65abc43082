#pragma once
// The Internet Options window: the web engine's options that both panes share. Not
// modal; every change applies at once. It shows the options' one truth and writes
// changes back to it; it keeps no option of its own.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/notebook.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <vector>

namespace zlv {

class WebBrowser;
struct EngineOptions;

class frmOptions : public Gtk::Window {
 public:
  // `panes` answers the browsers whose history Delete browsing data empties;
  // `clearHistory` empties the program's own history with it.
  frmOptions(Gtk::Window& owner, std::function<std::vector<WebBrowser*>()> panes,
             std::function<void()> clearHistory);
  ~frmOptions() override;

  // General.
  Gtk::CheckButton optHomeStart, optHomeBlank, optHomeAddress;
  Gtk::Entry txtHomeAddress;
  Gtk::Button cmdHomeAddress;
  Gtk::Label lblHomeError;
  Gtk::CheckButton optStartHome, optStartLast;
  Gtk::CheckButton chkSpellChecking;
  Gtk::Button cmdDeleteData;
  Gtk::Label lblDeleteData;
  // Privacy.
  Gtk::CheckButton optCookiesAlways, optCookiesVisited, optCookiesNever;
  Gtk::CheckButton chkJavaScript;
  Gtk::CheckButton chkBlockAds;
  Gtk::Entry txtFilterLists;
  Gtk::Button cmdFilterLists;
  Gtk::Label lblFilterListsError;
  Gtk::Label lblDownloadFolder;
  Gtk::Button cmdDownloadFolder, cmdDownloadDefault;
  // Connections.
  Gtk::CheckButton optProxySystem, optProxyNone, optProxyManual;
  Gtk::Entry txtProxyHost, txtProxyPort, txtProxyBypass;
  Gtk::Label lblProxyError;
  Gtk::Button cmdProxyApply;
  // Search and history.
  Gtk::CheckButton optSearchDuckDuckGo, optSearchGoogle, optSearchBing, optSearchStartpage, optSearchOwn;
  Gtk::Entry txtSearchAddress;
  Gtk::Button cmdSearchAddress;
  Gtk::Label lblSearchError;
  Gtk::SpinButton spnHistoryDays;

  Gtk::Notebook pages;
  Gtk::Button cmdClose;

  // The confirmation of Delete browsing data while it is open.
  Gtk::MessageDialog* DeleteConfirmation() { return confirm_.get(); }

 private:
  Gtk::Box& BuildGeneral();
  Gtk::Box& BuildPrivacy();
  Gtk::Box& BuildConnections();
  Gtk::Box& BuildSearch();
  void Show();  // the options as they are now
  void ShowSearch(const EngineOptions& o);
  void UseTypedSearch();
  void Edit(const std::function<void(EngineOptions&)>& change);
  void UseTypedHome();
  void UseManualProxy();
  void UseFilterLists();
  void AskDeleteData();
  void PickDownloadFolder();

  std::function<std::vector<WebBrowser*>()> panes_;
  std::function<void()> clear_history_;
  bool showing_ = false;  // widgets being set from the options, not by the user
  std::unique_ptr<Gtk::MessageDialog> confirm_;
  Glib::RefPtr<Gtk::FileChooserNative> chooser_;
  sigc::connection changed_;
};

}  // namespace zlv
