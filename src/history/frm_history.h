#pragma once
// The History window: the visits of both panes by day, newest first, with a search;
// a visit opens in either pane, and visits go one by one, by site or by day. Not modal.
#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "panes/pane.h"

namespace zlv {

class frmHistory : public Gtk::Window {
 public:
  // `open` shows an address in a pane; `focused` answers the pane the user last worked in.
  frmHistory(Gtk::Window& owner, std::function<void(Pane, const std::string&)> open, std::function<Pane()> focused);
  ~frmHistory() override;

  Gtk::SearchEntry txtSearch;
  Gtk::ListBox lstVisits;
  Gtk::Label lblEmpty;
  Gtk::Button cmdDelete, cmdDeleteSite, cmdDeleteDay, cmdClose;

  // The visits listed now, in order.
  const std::vector<HistoryVisit>& Listed() const { return listed_; }
  // Lists the visits again from the history.
  void Refresh();

 private:
  std::vector<int> ChosenRows() const;
  void Open(Pane pane, int row);
  void DeleteChosen();
  void DeleteSite();
  void DeleteDay();
  void Deleted();
  void ShowMenu(int row, double x, double y);

  std::function<void(Pane, const std::string&)> open_;
  std::function<Pane()> focused_;
  std::vector<HistoryVisit> listed_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  Gtk::PopoverMenu menu_;
  int menu_row_ = -1;
  sigc::connection changed_;
};

}  // namespace zlv
