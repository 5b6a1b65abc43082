#pragma once
// Paths of the artwork compiled into the program.
namespace zlv {

inline constexpr const char* kResourcePrefix = "/org/example/Zelvane";
inline constexpr const char* kIconResource = "/org/example/Zelvane/icons/zelvane.svg";
inline constexpr const char* kSourceIconResource = "/org/example/Zelvane/icons/source.svg";
inline constexpr const char* kNotSecureResource = "/org/example/Zelvane/icons/not-secure.svg";
inline constexpr const char* kBannerResource = "/org/example/Zelvane/banner.svg";
inline constexpr const char* kCloseCrossResource = "/org/example/Zelvane/buttons/close.svg";
inline constexpr const char* kButtonResourceDir = "/org/example/Zelvane/buttons/";
// Mozilla's Readability, as its package ships it.
inline constexpr const char* kReadabilityResource = "/org/example/Zelvane/Readability.js";

// Makes the compiled-in resources available; idempotent.
void RegisterResources();

inline constexpr const char* kBannerDarkResource = "/org/example/Zelvane/banner-dark.svg";

// Loads the program's style sheet for the whole display; idempotent.
void LoadProgramStyle();

}  // namespace zlv
