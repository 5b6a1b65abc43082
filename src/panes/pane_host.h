#pragma once
// What a pane needs from the window around it, and nothing more.
#include "mainwindow/pane.h"
#include "platform/geometry.h"

namespace zlv {

class TwipsContainer;

class PaneHost {
 public:
  // The area that holds the panes, their navigate boxes and the separator.
  virtual TwipsContainer& PaneArea() = 0;
  virtual TwipsRect SeparatorRect() const = 0;
  // The window's outer width, on which the navigate boxes are centred.
  virtual float OuterWidthTwips() const = 0;
  // The keyboard focus went into one of the pane's controls.
  virtual void PaneFocused(Pane pane) = 0;

 protected:
  ~PaneHost() = default;
};

}  // namespace zlv
