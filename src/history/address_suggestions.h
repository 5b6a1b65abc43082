#pragma once
// The list of suggestions under (or over) a navigate box while the user types: the typed
// text itself first, then the best matches from both panes' history and the favorites.
// The first row is chosen as the list opens (Enter opens what the box shows), Up and
// Down choose another, Escape closes the list; the top match's rest of address is
// completed in the box, selected after the cursor, so that typing on replaces it. The
// pane's own address in the box has its host stressed.
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/popover.h>

#include <functional>
#include <string>
#include <vector>

#include "history/ranking.h"

namespace zlv {

class AddressSuggestions {
 public:
  struct Hooks {
    std::function<std::vector<HistoryPage>()> favorites;
    // What Go does with a text in the box.
    std::function<void(const std::string&)> go;
    // The row of the typed text: how it reads ("Search DuckDuckGo for ...").
    std::function<std::string(const std::string&)> describeTyped;
  };
  // `keys` is an ancestor of the box that sees its keys before the box itself does.
  AddressSuggestions(Gtk::Entry& entry, Gtk::Widget& keys, bool below, Hooks hooks);
  ~AddressSuggestions();
  AddressSuggestions(const AddressSuggestions&) = delete;
  AddressSuggestions& operator=(const AddressSuggestions&) = delete;

  bool Shown() const { return popover_.get_visible(); }
  // The addresses listed after the typed text's row.
  const std::vector<Suggestion>& Listed() const { return listed_; }
  Gtk::ListBox& List() { return list_; }
  void Hide();

 private:
  void Changed();
  void Update(bool grew);
  void Complete(const std::string& typed);
  // The completed rest taken out again, the box holding what the user typed.
  void DropCompletedRest();
  bool OnKey(guint key, Gdk::ModifierType state);
  void Open(int row);
  void Go(const std::string& text);
  void StressHost();

  Gtk::Entry& entry_;
  Hooks hooks_;
  Gtk::Popover popover_;
  Gtk::ListBox list_;
  struct Row {
    Gtk::ListBoxRow* row;
    Gtk::Label *title, *address;
  };
  std::vector<Row> rows_;  // the typed text's, then one for each suggestion shown
  std::vector<Suggestion> listed_;
  std::string typed_;        // what the user typed, without the completion
  // While a completion stands the box shows exactly `completion_`: `typed_` and the rest
  // of `completedURL_` after it. Any edit ends it (see Changed()).
  std::string completion_;
  std::string completedURL_;
  bool setting_ = false;     // the box's text being set here, not typed
  std::string lastText_;     // the box's text as last seen
  sigc::connection idle_;
  sigc::connection prepare_;  // reading ahead for the first key
  bool stressed_ = false;     // the box's host is in bold
};

}  // namespace zlv
