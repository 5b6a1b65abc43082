#pragma once
// The window's names for the controls of its panes.
#include <array>
#include <string>
#include <vector>

#include "panes/pane.h"

namespace Gtk {
class Button;
class Entry;
}  // namespace Gtk

namespace zlv {

class WebBrowser;
class MenuItem;
class TwipsContainer;
class ProgressBar;

// One control of each pane under one name, indexed 0 (top) and 1 (bottom).
template <typename T>
class PanePair {
 public:
  PanePair(T& top, T& bottom) : items_{&top, &bottom} {}
  T& operator[](size_t index) const { return *items_.at(index); }

 private:
  std::array<T*, 2> items_;
};

// The window's names for one pane's controls (owned by its PaneView) and menu entries
// (owned by the menus), so the window's own work on either pane is written once and
// given the Pane: favorites, layout, the status bar's panels.
struct PaneControls {
  WebBrowser* WB = nullptr;
  MenuItem* popupMenu = nullptr;
  MenuItem *mnuNavigateBox = nullptr, *mnuStop = nullptr, *mnuRefresh = nullptr, *mnuNext = nullptr,
           *mnuPrevious = nullptr, *mnuHome = nullptr, *mnuViewSource = nullptr;
  MenuItem *mnuGoto = nullptr, *mnuSite = nullptr, *mnuForums = nullptr;
  TwipsContainer* picNavigateBox = nullptr;
  Gtk::Entry* txtNavigate = nullptr;
  Gtk::Button* cmdGo = nullptr;
  int closeNavIndex = 0;  // index in cmdCloseNav
  TwipsContainer* strip = nullptr;
  Gtk::Button *cmdBack = nullptr, *cmdForward = nullptr, *cmdStop = nullptr, *cmdRefresh = nullptr,
              *cmdHome = nullptr, *cmdNav = nullptr;
  MenuItem* favMenu = nullptr;
  MenuItem* mnuAddToFavs = nullptr;
  std::vector<MenuItem*> fav;  // entries 1..10 at [0..9], as they are created
  int titlePanel = 1;
  std::string marker;
  std::string name;  // "Top Browser" or "Bottom Browser", as a screen reader names the pane
  ProgressBar* PB = nullptr;
};

}  // namespace zlv
