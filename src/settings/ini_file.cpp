#include "settings/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include <glib.h>

namespace zlv {
namespace {

constexpr std::string_view kBlank = " \t\r\n\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlank);
  return s.substr(first, last - first + 1);
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  return true;
}

// One line of the file: its text runs from begin to textEnd, its line ending
// (possibly none on the last line) from textEnd to end.
struct Line {
  size_t begin, textEnd, end;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back({pos, text.size(), text.size()});
      break;
    }
    const size_t textEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({pos, textEnd, nl + 1});
    pos = nl + 1;
  }
  return lines;
}

// New lines follow the style of the file's first line ending.
std::string_view LineEndingOf(std::string_view text) {
  const size_t nl = text.find('\n');
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
  return "\n";
}

enum class Kind { Other, Section, Entry };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section name or key
  std::string_view value;  // entries only
};

// Comments, blank lines and anything that is neither "[section]" nor "key=value"
// classify as Other: kept as they are, never matched.
Parsed Classify(std::string_view text, bool firstLine) {
  if (firstLine && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  const std::string_view t = Trim(text);
  if (t.empty() || t[0] == ';' || t[0] == '#') return {};
  if (t[0] == '[') {
    const size_t close = t.find(']');
    if (close == std::string_view::npos) return {};
    return {Kind::Section, Trim(t.substr(1, close - 1)), {}};
  }
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return {};
  return {Kind::Entry, key, Trim(t.substr(eq + 1))};
}

// Where a key stands in the file, as both reading and writing see it: the first
// matching entry of any block headed by the section counts.
struct Located {
  std::vector<Line> lines;
  std::optional<size_t> entry;             // first matching entry
  std::vector<size_t> allEntries;          // every matching entry, in order
  std::optional<size_t> sectionLastEntry;  // last entry (or the header) of the first matching block
  std::string_view value;                  // of the first matching entry
};

Located Locate(std::string_view text, std::string_view section, std::string_view key) {
  Located loc;
  loc.lines = SplitLines(text);
  bool inSection = false;
  bool inFirstBlock = false;
  for (size_t i = 0; i < loc.lines.size(); ++i) {
    const Line& line = loc.lines[i];
    const Parsed p = Classify(text.substr(line.begin, line.textEnd - line.begin), i == 0);
    if (p.kind == Kind::Section) {
      inSection = SameNameNoCase(p.name, section);
      inFirstBlock = inSection && !loc.sectionLastEntry;
      if (inFirstBlock) loc.sectionLastEntry = i;
    } else if (p.kind == Kind::Entry && inSection) {
      if (inFirstBlock) loc.sectionLastEntry = i;
      if (SameNameNoCase(p.name, key)) {
        if (!loc.entry) {
          loc.entry = i;
          loc.value = p.value;
        }
        loc.allEntries.push_back(i);
      }
    }
  }
  return loc;
}

// Valid UTF-8, allowing NUL bytes (which g_utf8_validate refuses).
bool IsUtf8(std::string_view s) {
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t nul = s.find('\0', pos);
    if (nul == std::string_view::npos) nul = s.size();
    if (!g_utf8_validate(s.data() + pos, static_cast<gssize>(nul - pos), nullptr)) return false;
    pos = nul + 1;
  }
  return true;
}

// Files saved by older tools hold the Windows code page. Its upper half, converted
// once; the five bytes it leaves undefined become the control characters of the
// same number, so no byte is lost.
const std::array<std::string, 128>& Windows1252Table() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> t;
    for (int i = 0; i < 128; ++i) {
      const char byte = static_cast<char>(0x80 + i);
      gsize written = 0;
      if (gchar* out = g_convert(&byte, 1, "UTF-8", "WINDOWS-1252", nullptr, &written, nullptr)) {
        t[i].assign(out, written);
        g_free(out);
      } else {
        char buf[6];
        t[i].assign(buf, static_cast<size_t>(g_unichar_to_utf8(0x80 + i, buf)));
      }
    }
    return t;
  }();
  return table;
}

std::string FromWindows1252(std::string_view s) {
  const auto& table = Windows1252Table();
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (const char ch : s) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80)
      out.push_back(ch);
    else
      out += table[byte - 0x80];
  }
  return out;
}

// A value may not end its line early, or it could add or change another key.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Follows symbolic links so the link itself stays and its target is rewritten.
std::string ResolveLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    gchar* target = g_file_read_link(p.c_str(), nullptr);
    if (!target) return p;
    if (g_path_is_absolute(target)) {
      p = target;
    } else {
      gchar* dir = g_path_get_dirname(p.c_str());
      gchar* joined = g_build_filename(dir, target, nullptr);
      p = joined;
      g_free(joined);
      g_free(dir);
    }
    g_free(target);
  }
  return p;
}

}  // namespace

std::string IniReadText(std::string_view fileText, std::string_view section, std::string_view key) {
  const Located loc = Locate(fileText, section, key);
  if (!loc.entry) return {};
  if (IsUtf8(loc.value)) return std::string(loc.value);
  return FromWindows1252(loc.value);
}

std::string IniWriteText(std::string_view fileText, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value) {
  const Located loc = Locate(fileText, section, key);
  std::string out;

  if (!value) {
    // Every duplicate goes too, or an older one would show through.
    out.reserve(fileText.size());
    size_t copied = 0;
    for (const size_t i : loc.allEntries) {
      out.append(fileText.substr(copied, loc.lines[i].begin - copied));
      copied = loc.lines[i].end;
    }
    out.append(fileText.substr(copied));
    return out;
  }

  const std::string entry = std::string(key) + "=" + OneLine(*value);
  const std::string_view eol = LineEndingOf(fileText);
  out.reserve(fileText.size() + entry.size() + section.size() + 8);

  if (loc.entry) {
    const Line& line = loc.lines[*loc.entry];
    out.append(fileText.substr(0, line.begin));
    out.append(entry);
    out.append(fileText.substr(line.textEnd));
  } else if (loc.sectionLastEntry) {
    const Line& after = loc.lines[*loc.sectionLastEntry];
    out.append(fileText.substr(0, after.end));
    if (after.textEnd == after.end) {
      // The last line of a file without a final line ending: keep it that way.
      out.append(eol);
      out.append(entry);
    } else {
      out.append(entry);
      out.append(eol);
    }
    out.append(fileText.substr(after.end));
  } else {
    out.append(fileText);
    if (!fileText.empty() && fileText.back() != '\n') out.append(eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(entry).append(eol);
  }
  return out;
}

namespace {

// The file's text as a write finds it: `readable` is false when a file is there but
// cannot be read, which must never be replaced by one built without it.
struct FileText {
  std::string text;
  bool exists = false;
  bool readable = true;
};

FileText ReadWhole(const std::string& target) {
  FileText f;
  gchar* data = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (g_file_get_contents(target.c_str(), &data, &length, &error)) {
    f.text.assign(data, length);
    g_free(data);
    f.exists = true;
  } else {
    f.readable = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_error_free(error);
  }
  return f;
}

// Replaces the file atomically, keeping its permissions.
bool ReplaceWhole(const std::string& target, const std::string& text, bool existed) {
  int mode = 0666;
  struct stat st;
  if (existed && stat(target.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
  GError* error = nullptr;
  if (!g_file_set_contents_full(target.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, mode, &error)) {
    g_error_free(error);
    return false;
  }
  return true;
}

// The batch in progress, if any: reads and writes of its file work on this text.
struct Batch {
  std::string target;
  FileText file;
  bool existed = false;
  bool dirty = false;
};
Batch* g_batch = nullptr;

Batch* BatchFor(const std::string& path) {
  return g_batch && ResolveLinks(path) == g_batch->target ? g_batch : nullptr;
}

// One write applied to a text; false when the file cannot be changed at all.
bool Apply(FileText& file, bool& changed, std::string_view section, std::string_view key,
           const std::optional<std::string>& value) {
  changed = false;
  if (!file.readable) return false;
  std::string updated = IniWriteText(file.text, section, key, value);
  if (file.exists ? updated == file.text : !value) return true;  // nothing to change
  file.text = std::move(updated);
  file.exists = true;
  changed = true;
  return true;
}

}  // namespace

std::string IniRead(const std::string& path, std::string_view section, std::string_view key) {
  if (Batch* b = BatchFor(path)) return IniReadText(b->file.text, section, key);
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &data, &length, nullptr)) return {};
  std::string result = IniReadText(std::string_view(data, length), section, key);
  g_free(data);
  return result;
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              const std::optional<std::string>& value) {
  bool changed = false;
  if (Batch* b = BatchFor(path)) {
    if (!Apply(b->file, changed, section, key, value)) return false;
    b->dirty = b->dirty || changed;
    return true;
  }
  const std::string target = ResolveLinks(path);
  FileText file = ReadWhole(target);
  const bool existed = file.exists;
  if (!Apply(file, changed, section, key, value)) return false;
  return !changed || ReplaceWhole(target, file.text, existed);
}

IniWriteBatch::IniWriteBatch(const std::string& path) {
  if (g_batch) return;  // batches do not nest; the outer one carries the writes
  auto* b = new Batch;
  b->target = ResolveLinks(path);
  b->file = ReadWhole(b->target);
  b->existed = b->file.exists;
  g_batch = b;
  owner_ = true;
}

bool IniWriteBatch::Commit() {
  if (!owner_ || !g_batch) return false;
  Batch* b = g_batch;
  g_batch = nullptr;
  owner_ = false;
  const bool ok = !b->dirty || ReplaceWhole(b->target, b->file.text, b->existed);
  delete b;
  return ok;
}

IniWriteBatch::~IniWriteBatch() { Commit(); }

// The folder is locked, not the file: every write puts a new file in place, so a
// lock on the old one would guard nothing.
IniSaveLock::IniSaveLock(const std::string& path) {
  gchar* dir = g_path_get_dirname(path.c_str());
  fd_ = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_free(dir);
  if (fd_ < 0) return;
  int rc;
  do {
    rc = flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    close(fd_);
    fd_ = -1;
  }
}

IniSaveLock::~IniSaveLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace zlv
