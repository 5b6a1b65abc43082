// Arbitrary bytes as a config.ini: the start-up reads, then a close's save over the
// same text. Nothing may crash, and every key the save writes must read back as written
// (whatever the file's encoding, and a quoted value too).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "settings/ini_file.h"
#include "settings/ini_values.h"
#include "settings/stored_settings.h"

namespace {

std::string Expected(const std::optional<std::string>& value) {
  if (!value) return {};
  std::string s = *value;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  const char* blank = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(blank);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

[[noreturn]] void Fail(const char* what, std::string_view section, std::string_view key, const std::string& want,
                       const std::string& got) {
  std::fprintf(stderr, "%s [%.*s] %.*s: wanted \"%s\", read \"%s\"\n", what, static_cast<int>(section.size()),
               section.data(), static_cast<int>(key.size()), key.data(), want.c_str(), got.c_str());
  std::abort();
}

float ToSingle(const std::optional<double>& d) {
  if (!d) return 0;
  if (*d > 1e38) return 1e38f;  // a double beyond a single's range cannot be cast
  if (*d < -1e38) return -1e38f;
  return static_cast<float>(*d);
}

// One close's save over `text`; records the last value each key was given.
std::string Save(std::string text, const zlv::StoredSettings& s, uint8_t flags,
                 std::map<std::pair<std::string, std::string>, std::string>& written) {
  const zlv::IniWriter write = [&](std::string_view section, std::string_view key,
                                   const std::optional<std::string>& value) {
    text = zlv::IniWriteText(text, section, key, value);
    const std::string want = Expected(value);
    const std::string got = zlv::IniReadText(text, section, key);
    if (got != want) Fail("write did not read back", section, key, want, got);
    written[{std::string(section), std::string(key)}] = want;
    if (value && (key == "Width" || key == "Top" || key == "TopBar")) {
      const auto back = zlv::ParseSingle(got);
      if (!back || zlv::FormatSingle(*back) != got) Fail("number did not read back", section, key, want, got);
    }
  };

  std::array<zlv::FavoriteSlot, zlv::kFavoriteCount> slots;
  for (int k = 0; k < zlv::kFavoriteCount; ++k) {
    slots[k].URL = s.favURL[k];
    // Some descriptions absent, so removals are exercised too.
    if (((flags >> (k % 8)) & 1) && k % 3 == 0)
      slots[k].Description = std::nullopt;
    else
      slots[k].Description = s.favText[k];
  }
  zlv::WriteFavorites(slots, write);

  zlv::WindowGeometry window;
  window.normalState = (flags & 0x80) == 0;
  window.width = ToSingle(s.width);
  window.height = ToSingle(s.height);
  window.top = s.top;
  window.left = s.left;
  zlv::WriteSize(window, s.topBar.value_or(0), write);
  zlv::WriteOptions(s.disablePopUps.value_or(false), s.showNavButtons.value_or(true), write);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  const uint8_t flags = size ? data[size - 1] : 0;

  const zlv::StoredSettings s = zlv::ReadStoredSettings(
      [&](std::string_view section, std::string_view key) { return zlv::IniReadText(original, section, key); });

  // Keys the program never writes, looked up before and after.
  const std::pair<const char*, const char*> others[] = {
      {"Options", "Theme"}, {"Extra", "fav1"}, {"Favorites", "Colour"}, {"", "Width"}, {"Options", "fav1"}};
  std::string before[std::size(others)];
  for (size_t i = 0; i < std::size(others); ++i)
    before[i] = zlv::IniReadText(original, others[i].first, others[i].second);

  std::map<std::pair<std::string, std::string>, std::string> written;
  const std::string saved = Save(original, s, flags, written);

  // A later write must not have disturbed an earlier one.
  for (const auto& [where, want] : written) {
    const std::string got = zlv::IniReadText(saved, where.first, where.second);
    if (got != want) Fail("later write changed an earlier key", where.first, where.second, want, got);
  }
  for (size_t i = 0; i < std::size(others); ++i) {
    const std::string got = zlv::IniReadText(saved, others[i].first, others[i].second);
    if (got != before[i]) Fail("save changed a key it does not own", others[i].first, others[i].second, before[i], got);
  }

  // Saving what was just saved changes nothing.
  const zlv::StoredSettings again = zlv::ReadStoredSettings(
      [&](std::string_view section, std::string_view key) { return zlv::IniReadText(saved, section, key); });
  std::map<std::pair<std::string, std::string>, std::string> ignored;
  if (Save(saved, again, flags, ignored) != saved) {
    std::fprintf(stderr, "a second identical save changed the file\n");
    std::abort();
  }
  return 0;
}
