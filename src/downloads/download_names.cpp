/*
 * Reduces a suggested name to a plain file name of limited length, tells from the extension
 * whether a file is of a kind that runs, and puts a number before the extension.
 */
#include "downloads/download_names.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/text.h"

namespace zlv {
namespace {

constexpr size_t kMaxNameBytes = 200;

// Where the extension starts: ".gz" in "a.gz", ".tar.gz" in "a.tar.gz", none in "a".
size_t ExtensionStart(const std::string& name) {
  size_t dot = name.rfind('.');
  // A dot at the very start, as in ".profile", does not begin an extension.
  if (dot == std::string::npos || dot == 0) return name.size();
  const size_t before = name.rfind('.', dot - 1);
  // In "a.tar.gz" the last dot is at 5 and the one before at 1; the text between is ".tar", so the
  // extension starts at 1.
  if (before != std::string::npos && before > 0 && name.compare(before, dot - before, ".tar") == 0) dot = before;
  return dot;
}

}  // namespace

std::string SafeFileName(const std::string& suggested) {
  gchar* valid = g_utf8_make_valid(suggested.c_str(), static_cast<gssize>(suggested.size()));
  std::string name = valid;
  g_free(valid);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  std::string clean;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) continue;
    clean += static_cast<char>(c);
  }
  // Dots and blanks go from both ends, so ".." ends up empty and becomes "download".
  size_t b = 0;
  while (b < clean.size() && (clean[b] == '.' || clean[b] == ' ')) ++b;
  size_t e = clean.size();
  while (e > b && (clean[e - 1] == ' ' || clean[e - 1] == '.')) --e;
  clean = clean.substr(b, e - b);
  if (const size_t dot = clean.rfind('.'); dot != std::string::npos && dot > 0) {
    size_t hidden = dot;
    while (hidden > 0 && (clean[hidden - 1] == ' ' || clean[hidden - 1] == '.')) --hidden;
    // Blanks can push the real extension out of sight: "photo.jpg   .exe" becomes
    // "photo.jpg_.exe".
    if (hidden < dot) clean = clean.substr(0, hidden) + "_" + clean.substr(dot);
  }
  // A name a command line would take for an option ("-rf") once the user passes it on.
  if (!clean.empty() && clean[0] == '-') clean[0] = '_';
  if (clean.size() > kMaxNameBytes) {
    const size_t ext = ExtensionStart(clean);
    // An extension of 100 bytes or more is cut like the rest. A 300-byte name ending in ".pdf" has
    // its stem cut to at most 196 bytes, leaving room for the 4.
    const std::string extension = clean.size() - ext < kMaxNameBytes / 2 ? clean.substr(ext) : "";
    const std::string stem = clean.substr(0, clean.size() - extension.size());
    clean = std::string(Utf8Cut(stem, kMaxNameBytes - extension.size())) + extension;
  }
  return clean.empty() ? "download" : clean;
}

bool RunsWhenOpened(const std::string& name) {
  static const std::set<std::string> kRun = {"desktop", "sh",  "bash",    "zsh", "csh", "ksh", "fish", "run",
                                             "bin",     "exe", "appimage", "com", "bat", "cmd", "msi",  "jar",
                                             "py",      "pl",  "rb",       "php", "command", "x86_64", "elf"};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 >= name.size()) return false;
  // Only the last extension counts, in lower case: "Setup.EXE" is looked up as "exe".
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return kRun.count(ext) > 0;
}

std::string NumberedName(const std::string& name, int n) {
  if (n <= 0) return name;
  const size_t ext = ExtensionStart(name);
  // "a.tar.gz" with 2 becomes "a (2).tar.gz".
  return name.substr(0, ext) + " (" + std::to_string(n) + ")" + name.substr(ext);
}

}  // namespace zlv
