#pragma once
// The two fixed links of each pane's Goto menu, the same for both panes.
namespace zlv {

inline constexpr const char* kSiteCaption = "Example Developers";
inline constexpr const char* kSiteAddress = "https://developers.example.org/";
inline constexpr const char* kForumsCaption = "Example Developers Forums";
inline constexpr const char* kForumsAddress = "https://developers.example.org/forums/";

}  // namespace zlv
