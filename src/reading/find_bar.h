#pragma once
// A small find bar over one page: the text to find, where the selected match stands
// among all ("N of M", "Not found"), previous, next and close. Enter (or Ctrl+G) goes
// to the next match and Shift+Enter (Shift+Ctrl+G) to the previous; Escape closes the
// bar and gives the focus back to the page. While the bar is open the current match is
// drawn in the theme's selection colours.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>
#include <webkit/webkit.h>

#include "reading/find_tally.h"

namespace zlv {

class FindBar : public Gtk::Box {
 public:
  explicit FindBar(WebKitWebView* view);
  ~FindBar() override;
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  // Shows the bar with its text selected and the focus in it; a text already there is
  // found again.
  void Open();
  // Hides the bar, takes the marks off the page and gives the page the focus.
  void Close();
  void FindNext();
  void FindPrevious();
  // Serves another page from now on; an open bar finds its text there. The marks of
  // its find on the page it leaves are the caller's to take off.
  void Follow(WebKitWebView* view);

  Gtk::SearchEntry& Entry() { return entry_; }
  std::string CountText() const { return count_.get_text(); }

 private:
  static void OnFound(WebKitFindController*, guint, gpointer self);
  static void OnFailed(WebKitFindController*, gpointer self);
  static void OnCounted(WebKitFindController*, guint matches, gpointer self);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
  void Search();
  void ShowCount();
  void Watch(WebKitWebView* view);
  void Leave();
  void MarkInThemeColours();
  void Unmark();

  WebKitWebView* view_ = nullptr;
  WebKitFindController* finder_ = nullptr;
  WebKitUserContentManager* marked_ = nullptr;  // where the sheet below is added
  WebKitUserStyleSheet* marking_ = nullptr;
  FindTally tally_;
  Gtk::SearchEntry entry_;
  Gtk::Label count_;
  Gtk::Button previous_, next_, close_;
};

}  // namespace zlv
