#pragma once
// What a pane needs from the window around it, and nothing more.
#include <string>

#include "panes/pane.h"
#include "platform/geometry.h"
#include "platform/status_bar.h"

namespace zlv {

class TwipsContainer;
class ZoomMemory;

class PaneHost {
 public:
  // The area that holds the panes, their navigate boxes and the separator.
  virtual TwipsContainer& PaneArea() = 0;
  // Where the pane's navigate box of this size opens (its left and top), beside the
  // separator or at the pane's edge as the panes are arranged.
  virtual TwipsRect NavigateBoxPlace(Pane pane, float width, float height) = 0;
  // The status bar's panel that shows the pane's title; a click on it opens the pane's menu.
  virtual StatusBar::Panel& TitlePanel(Pane pane) = 0;
  // Whether a page may open a window of its own; one answer for both panes.
  virtual bool PopUpsAllowed() const = 0;
  // The keyboard focus went into one of the pane's controls.
  virtual void PaneFocused(Pane pane) = 0;
  // A link a page asked to have opened in a pane (its own pane's other, or either from
  // a page's new window).
  virtual void OpenLinkIn(Pane pane, const std::string& uri) = 0;
  // A command or a page for the pane came while another pane has the whole window: the
  // pane is shown again first, so that nothing happens where the user cannot see it.
  virtual void BringIntoSight(Pane pane) = 0;
  // The zoom level of each site, shared by both panes.
  virtual ZoomMemory& SiteZooms() = 0;
  // Tells the user something about the pane's page in the window's notice bar.
  virtual void Tell(const std::string& text) = 0;

 protected:
  ~PaneHost() = default;
};

}  // namespace zlv
