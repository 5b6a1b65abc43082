#pragma once
// The favorites a save writes when another copy of the program may have written the
// file since this copy last read or wrote them.
#include "settings/favorite_slot.h"

namespace zlv {

// Slot by slot: what this copy changed since `loaded` (the favorites as it last read
// or wrote the file) is written; what another copy wrote meanwhile in a slot that this
// copy left alone is kept. Where both filled the same slot, the other copy's favorite
// stays and this copy's goes to the next free slot (one that shows "(none)" at the
// next start, that this copy does not hold as taken, and that neither copy changed),
// counting on from that slot and round to the first; each favorite moved takes a slot
// of its own. Only when no slot is free is this copy's favorite not written. A slot
// that the file now holds empty (address and description) was not emptied by a copy,
// which cannot do so: this copy's stays there.
//
// A favorite is also known by its address: one that a copy moved (Organize Favorites)
// while the other renamed it where it was, or left it there, stays one favorite, in
// the slot it was moved to, with the new name (the other copy's where both renamed it).
FavoriteSlots MergeFavorites(const FavoriteSlots& loaded, const FavoriteSlots& mine, const FavoriteSlots& inFile);

}  // namespace zlv
