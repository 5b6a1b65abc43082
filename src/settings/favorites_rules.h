#pragma once
// The rules of the ten shared favorites: which slot is free, and what the menus show.
#include <array>
#include <optional>
#include <string>

#include "settings/favorite_slot.h"

namespace zlv {

inline constexpr const char* kNoneCaption = "(none)";

// A slot is free when its caption is exactly "(none)".
bool SlotIsFree(const std::string& caption);
// The first free slot, 1-based; nullopt when every slot is taken (the list is full).
std::optional<int> FirstFreeSlot(const FavoriteSlots& slots);
// A slot as loading fills it, free when its caption after loading is "(none)"; and as
// an add fills it, free only when the description typed is "(none)".
FavoriteSlot LoadedSlot(std::string url, std::string description);
FavoriteSlot AddedSlot(std::string url, std::optional<std::string> description);
// A slot after Organize Favorites gave it this address and description: taken as an add
// makes it, except that a free slot given no description stays free.
FavoriteSlot EditedSlot(const FavoriteSlot& slot, std::string url, std::string description);
// A removed slot, in the form a free slot has in the file: no address, no description.
FavoriteSlot RemovedSlot();
// What both menus show for a slot.
std::string CaptionOf(const FavoriteSlot& slot);
// An address shorter than 8 characters is not added.
bool AddressCanBeAdded(const std::string& url);
// The caption an add gives both entries: the description, or "" when it is absent.
std::string CaptionAfterAdd(const std::optional<std::string>& description);
// The caption loading gives both entries: the stored description, or "(none)" when empty.
std::string CaptionAfterLoad(const std::string& description);
// Choosing an entry opens its slot unless the entry shows "(none)".
bool EntryOpens(const std::string& caption);

}  // namespace zlv
