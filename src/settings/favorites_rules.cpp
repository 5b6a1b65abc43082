/*
 * Decides whether a favorite slot is taken and which caption it shows. Loading and adding each
 * pass the description through their own caption function and compare the result with "(none)";
 * the answer is kept in Taken. Finding a free slot and showing a caption then read Taken, not the
 * texts.
 */
#include "settings/favorites_rules.h"

#include <cstddef>
#include <utility>

namespace zlv {

namespace {

constexpr std::size_t kMinAddressChars = 8;

// Length of the UTF-8 sequence starting at s[i], or 1 for a byte that does not
// start a well-formed one (counted as one character, as a decoder would show it).
std::size_t SequenceLength(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  // A sequence cut short by the end of the text counts as single bytes, which also keeps the loop
  // below inside the string.
  if (len == 1 || i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

}  // namespace

bool SlotIsFree(const std::string& caption) { return caption == kNoneCaption; }

std::optional<int> FirstFreeSlot(const FavoriteSlots& slots) {
  for (int i = 0; i < kFavoriteCount; ++i) {
    if (!slots[static_cast<std::size_t>(i)].Taken) return i + 1;
  }
  return std::nullopt;
}

FavoriteSlot LoadedSlot(std::string url, std::string description) {
  // Must be worked out before the return, which moves the description away.
  const bool taken = !SlotIsFree(CaptionAfterLoad(description));
  return {std::move(url), std::move(description), taken};
}

FavoriteSlot AddedSlot(std::string url, std::optional<std::string> description) {
  // An absent or empty description gives "", which differs from "(none)", so the slot is taken.
  const bool taken = !SlotIsFree(CaptionAfterAdd(description));
  return {std::move(url), std::move(description), taken};
}

FavoriteSlot EditedSlot(const FavoriteSlot& slot, std::string url, std::string description) {
  // Without this case AddedSlot would mark a free slot as taken with an empty caption.
  if (!slot.Taken && description.empty()) return {std::move(url), std::move(description), false};
  return AddedSlot(std::move(url), std::move(description));
}

FavoriteSlot RemovedSlot() { return {std::string(), std::string(), false}; }

std::string CaptionOf(const FavoriteSlot& slot) {
  return slot.Taken ? slot.Description.value_or(std::string()) : std::string(kNoneCaption);
}

bool AddressCanBeAdded(const std::string& url) {
  std::size_t chars = 0;
  // Counts characters, not bytes: seven two-byte letters fill 14 bytes yet are too few. Counting
  // stops at the eighth.
  for (std::size_t i = 0; i < url.size() && chars < kMinAddressChars; ++chars) {
    i += SequenceLength(url, i);
  }
  return chars >= kMinAddressChars;
}

std::string CaptionAfterAdd(const std::optional<std::string>& description) {
  return description.value_or(std::string());
}

std::string CaptionAfterLoad(const std::string& description) {
  return description.empty() ? std::string(kNoneCaption) : description;
}

bool EntryOpens(const std::string& caption) { return caption != kNoneCaption; }

}  // namespace zlv
