#pragma once
// The main window's outer size, state and place on the screen, in twips.
#include <gtkmm/window.h>

#include <functional>
#include <optional>

#include "platform/geometry.h"

namespace zlv {

WindowState GetWindowState(const Gtk::Window& window);

// Outer size: the window with its frame (when the window manager draws one), caption
// and menu bar. Before the window is shown this is the size it will open with.
float OuterWidth(const Gtk::Window& window);
float OuterHeight(const Gtk::Window& window);
// Refused (false) while the window is maximized or minimized, or for a negative size.
bool SetOuterWidth(Gtk::Window& window, float twips);
bool SetOuterHeight(Gtk::Window& window, float twips);
// Both at once: one request, which a window manager takes as one.
bool SetOuterSize(Gtk::Window& window, float widthTwips, float heightTwips);

struct ScreenPosition {
  float left, top;
};
// The screen position of the window's frame; nullopt where the windowing system does
// not tell it (Wayland) or the window is not on screen yet.
std::optional<ScreenPosition> GetScreenPosition(const Gtk::Window& window);
// Moves a shown window's frame to the position; false where that is not possible.
bool MoveToScreenPosition(Gtk::Window& window, const ScreenPosition& pos);
// Runs `then` once the window manager has framed the shown window, so that its frame
// extents are known; at once where no window manager tells frames.
void WhenFramed(Gtk::Window& window, std::function<void()> then);
// Keeps the window from being made smaller than the outer size through the toolkit's
// own size request on its content, which the toolkit hands on to the window manager
// (WM_NORMAL_HINTS on X11, the minimum size on Wayland). The frame a window manager
// draws and the toolkit's own decoration are taken off, and the request follows them
// when they change.
void KeepMinimumOuterSize(Gtk::Window& window, Gtk::Widget& content, float widthTwips, float heightTwips);
// Whether a window of the given outer size at the position would show on any monitor.
bool PositionOnSomeMonitor(const Gtk::Window& window, const ScreenPosition& pos, float width, float height);

// The work area (the monitor less the panels a desktop keeps along its edges) of the
// monitor that holds the place's top-left corner; for no place, or one off every
// monitor, of the monitor the window is on (before it is shown, the first). Where the
// system tells no work area (Wayland), the monitor's whole area; nullopt without any.
std::optional<TwipsRect> WorkAreaAt(const Gtk::Window& window, const std::optional<ScreenPosition>& place);

// The place that centres a window of the given outer size on the work area of the
// monitor it is on; nullopt where the windowing system does not tell places (Wayland).
std::optional<ScreenPosition> CentredOnMonitor(const Gtk::Window& window, float width, float height);
// Places a box centred over the window it is transient for (or over `over`, for a window
// of its own that stays no owner's), each time it is shown and framed; where places are
// unknown (Wayland) the system's own placing stays. `over` must outlive the box.
void CentreOverOwner(Gtk::Window& box, Gtk::Window* over = nullptr);
// Whether another shown window of this program (another copy, or another window of
// the same kind) has its frame at about that place.
bool OtherCopyAt(const Gtk::Window& window, const ScreenPosition& pos);

}  // namespace zlv
