#pragma once
// The History window: the visits of both panes by day, newest first, with a search;
// a visit opens in either pane, and visits go one by one, by site or by day. Not modal.
// The list is a view over a model read from the history a page at a time: rows are made
// only for what is shown, and a change adds or removes only the visits it concerns.
#include <giomm/liststore.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listview.h>
#include <gtkmm/multiselection.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "panes/pane.h"

namespace zlv {

class VisitItem;
class VisitRow;

class frmHistory : public Gtk::Window {
 public:
  // `open` shows an address in a pane; `focused` answers the pane the user last worked in.
  frmHistory(Gtk::Window& owner, std::function<void(Pane, const std::string&)> open, std::function<Pane()> focused);
  ~frmHistory() override;

  Gtk::SearchEntry txtSearch;
  Gtk::ListView lstVisits;
  Gtk::Label lblEmpty;
  Gtk::Button cmdDelete, cmdDeleteSite, cmdDeleteDay, cmdClose;

  // The visits listed now (read so far), in order.
  std::vector<HistoryVisit> Listed() const;
  // The list's model, one item a listed visit, and which of them are chosen.
  Glib::RefPtr<Gio::ListModel> Model() const;
  Glib::RefPtr<Gtk::MultiSelection> Selection() const { return selection_; }
  // The widget showing the listed visit at `position`, or nullptr while none is made for it.
  Gtk::Widget* RowWidget(guint position) const;
  // False while a search is still reading the history for its first page of visits.
  bool Settled() const { return !reading_.connected(); }
  // Lists the visits again from the history, from the newest.
  void Refresh();
  // How long a search walks back in time before it goes through the pages instead (for
  // tests, which give each way the same search).
  void SetWalkTime(std::chrono::steady_clock::duration walk) { walkTime_ = walk; }

 private:
  friend class VisitRow;
  std::vector<guint> ChosenRows() const;
  HistoryVisit VisitAt(guint position) const;
  void Open(Pane pane, guint position);
  void OpenChosen();
  void DeleteChosen();
  void DeleteSite();
  void DeleteDay();
  void ShowMenu(guint position, Gtk::Widget& row, double x, double y);
  bool FocusRow(guint position);
  void Sized();

  // Reading from the history.
  void ReadOn();
  std::vector<HistoryVisit> ReadStep();
  std::vector<HistoryVisit> PassStep();
  void WantMore();
  void Changed();
  void Append(const std::vector<HistoryVisit>& visits);
  bool IsGone(const HistoryVisit& v) const;
  void Forget(const std::function<bool(const HistoryVisit&)>& gone);
  void Headings(guint from, guint to);
  void ShowEmpty();

  std::function<void(Pane, const std::string&)> open_;
  std::function<Pane()> focused_;
  Glib::RefPtr<Gio::ListStore<VisitItem>> visits_;
  Glib::RefPtr<Gtk::MultiSelection> selection_;
  Gtk::ScrolledWindow scroll_;
  // Where the next page begins, how far back the history goes and the last visit read.
  std::string searched_;
  HistoryStore::VisitKey next_;
  int64_t firstTime_ = 0, lastId_ = 0;
  int64_t slice_ = 0;  // how far back in time one step of a search reads
  // A search that finds little walking back in time goes through the pages instead: the
  // visits older than next_ of every page matched, gathered, then listed newest first.
  std::chrono::steady_clock::duration walked_{}, walkTime_;
  bool passing_ = false, passed_ = false;
  int64_t nextPage_ = 0, lastPage_ = 0, pages_ = 0;
  std::vector<HistoryVisit> found_;
  size_t foundAt_ = 0, walkFound_ = 0;
  size_t wanted_ = 0;  // visits still to read before the reading rests
  bool end_ = true;
  bool stale_ = true;  // changes went unfollowed while hidden
  sigc::connection reading_;
  // What the deletions asked here took away, kept out of what is read until the window
  // goes, as the writer may not have deleted them yet.
  std::vector<std::function<bool(const HistoryVisit&)>> gone_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  Gtk::PopoverMenu menu_;
  guint menu_row_ = 0;
  sigc::connection changed_;
};

}  // namespace zlv
