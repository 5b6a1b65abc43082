#include "settings/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include <glib.h>

#include "platform/text.h"
#include "settings/ini_encoding.h"

namespace zlv {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  return true;
}

// One line of the decoded text (whose line ends are all "\n"): its text runs from begin
// to textEnd, its line end (none on a last line without one) from textEnd to end.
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
    lines.push_back({pos, nl, nl + 1});
    pos = nl + 1;
  }
  return lines;
}

// The file's own line end replaces this one when the text is encoded.
constexpr std::string_view kEol = "\n";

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

// Where a key stands in the file, as both reading and writing see it. Only the first
// block headed by the section counts, as with the Windows profile functions: a block
// of the same name further down is neither read nor written.
struct Located {
  std::vector<Line> lines;
  std::optional<size_t> entry;             // first matching entry
  std::vector<size_t> allEntries;          // every matching entry of the block, in order
  std::optional<size_t> sectionLastEntry;  // last entry (or the header) of the block
  std::string_view value;                  // of the first matching entry
};

Located Locate(std::string_view text, std::string_view section, std::string_view key) {
  Located loc;
  loc.lines = SplitLines(text);
  bool inBlock = false;
  for (size_t i = 0; i < loc.lines.size(); ++i) {
    const Line& line = loc.lines[i];
    const Parsed p = Classify(text.substr(line.begin, line.textEnd - line.begin), i == 0);
    if (p.kind == Kind::Section) {
      if (inBlock) break;  // the block is over; nothing after it counts
      inBlock = SameNameNoCase(p.name, section);
      if (inBlock) loc.sectionLastEntry = i;
    } else if (p.kind == Kind::Entry && inBlock) {
      loc.sectionLastEntry = i;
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

// One pair of matching outer quotes is not part of the value, as the Windows profile
// functions read it: Width="10560" is 10560.
bool Quoted(std::string_view v) {
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}
std::string_view Unquoted(std::string_view v) { return Quoted(v) ? v.substr(1, v.size() - 2) : v; }

// A value may not end its line early, or it could add or change another key.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// The text after "=" that reads back as the value: one line, in UTF-8 (a value that is
// not is taken as the Windows code page, as reading it from a file would), without the
// blanks around it that reading drops (or the next save of what was read would differ),
// and a value that is itself quoted gets one more pair, which reading takes off again.
std::string StoredForm(std::string_view value) {
  const std::string v = OneLine(ToUtf8Text(value));
  const std::string t(Trim(v));
  return Quoted(t) ? "\"" + t + "\"" : t;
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

namespace {

std::string ReadDecoded(std::string_view text, std::string_view section, std::string_view key) {
  const Located loc = Locate(text, section, key);
  if (!loc.entry) return {};
  return std::string(Unquoted(loc.value));
}

std::string WriteDecoded(std::string_view fileText, std::string_view section, std::string_view key,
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

  const std::string entry = std::string(key) + "=" + StoredForm(*value);
  const std::string_view eol = kEol;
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

}  // namespace

std::string IniReadText(std::string_view fileText, std::string_view section, std::string_view key) {
  return ReadDecoded(DecodeIniFile(fileText).text, section, key);
}

std::string IniWriteText(std::string_view fileText, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value) {
  IniDecoded d = DecodeIniFile(fileText);
  d.text = WriteDecoded(d.text, section, key, value);
  return EncodeIniFile(d);
}

namespace {

// The file's text as a write finds it, decoded: `readable` is false when a file is
// there but cannot be read, which must never be replaced by one built without it, and
// `problem` then says why. `canonical` (looked at only for a write) is true when the
// file's bytes are what writing its text would give; a file that is not, in two
// encodings or with two kinds of line end, is written whole at its next write.
struct FileText {
  IniDecoded decoded;
  bool exists = false;
  bool readable = true;
  bool canonical = true;
  std::string problem;
};

std::string Said(const char* format, const std::string& path, const char* detail = nullptr) {
  gchar* text = g_strdup_printf(format, path.c_str(), detail);
  std::string out = text;
  g_free(text);
  return out;
}

// Only a regular file of a sensible size is read: a FIFO would block the start and a
// link to a device could feed it without end.
FileText ReadWhole(const std::string& target, bool forWrite = false) {
  FileText f;
  const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    f.readable = errno == ENOENT;
    if (!f.readable) f.problem = Said("%s cannot be read: %s", target, g_strerror(errno));
    return f;
  }
  struct stat st;
  f.readable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kIniMaxBytes);
  if (!f.readable) f.problem = Said("%s is not a settings file (not a regular file, or over 16 MiB)", target);
  std::string bytes;
  if (f.readable) {
    bytes.resize(static_cast<size_t>(st.st_size) + 1);  // one more, to see a file that grew meanwhile
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        f.readable = false;
        f.problem = Said("%s cannot be read: %s", target, g_strerror(errno));
      }
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got > kIniMaxBytes) {
      f.readable = false;
      f.problem = Said("%s is not a settings file (over 16 MiB)", target);
    }
    bytes.resize(got);
  }
  close(fd);
  if (!f.readable) return f;
  f.exists = true;
  f.decoded = DecodeIniFile(bytes);
  if (forWrite) f.canonical = EncodeIniFile(f.decoded) == bytes;
  return f;
}

// A file the user may not write is left as it is, as a plain write would have left
// it; the atomic replacement alone would not stop at it. No write bit at all counts
// as read-only even for the superuser.
bool MayReplace(const std::string& target, std::string* why) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (why) *why = Said("%s cannot be looked at: %s", target, g_strerror(errno));
    return false;
  }
  if ((st.st_mode & 0222) == 0) {
    if (why) *why = Said("%s is read-only", target);
    return false;
  }
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return true;
  if (why) *why = Said("%s cannot be written: %s", target, g_strerror(errno));
  return false;
}

// The replacement is a new file in the file's folder: a folder the user may not write,
// one on a read-only disk, or one with no write bit at all (for the superuser too, as
// with the file) takes none.
bool FolderTakesNewFiles(const std::string& target, std::string* why) {
  gchar* dir = g_path_get_dirname(target.c_str());
  const std::string folder = dir;
  g_free(dir);
  struct stat st;
  const char* problem = nullptr;
  if (stat(folder.c_str(), &st) != 0) {
    problem = g_strerror(errno);
  } else if (!S_ISDIR(st.st_mode)) {
    problem = g_strerror(ENOTDIR);
  } else if ((st.st_mode & 0222) == 0) {
    problem = "the folder is read-only";
  } else if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    problem = g_strerror(errno);
  }
  if (!problem) return true;
  if (why) *why = Said("%s cannot be written in its folder: %s", target, problem);
  return false;
}

// Replaces the file atomically, keeping its permissions.
bool ReplaceWhole(const std::string& target, const IniDecoded& file, bool existed, std::string* why) {
  int mode = 0666;
  struct stat st;
  if (existed) {
    if (!MayReplace(target, why)) return false;
    if (stat(target.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
  }
  if (!FolderTakesNewFiles(target, why)) return false;
  const std::string bytes = EncodeIniFile(file);
  GError* error = nullptr;
  if (!g_file_set_contents_full(target.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, mode, &error)) {
    if (why) *why = error->message;
    g_error_free(error);
    return false;
  }
  return true;
}

// One write applied to a text; false when the file cannot be changed at all. A file
// that is not in its canonical form counts as changed by any write.
bool Apply(FileText& file, bool& changed, std::string_view section, std::string_view key,
           const std::optional<std::string>& value, std::string* why) {
  changed = false;
  if (!file.readable) {
    if (why) *why = file.problem;
    return false;
  }
  std::string updated = WriteDecoded(file.decoded.text, section, key, value);
  if (file.exists ? updated == file.decoded.text && file.canonical : !value) return true;  // nothing to change
  file.decoded.text = std::move(updated);
  file.exists = true;
  file.canonical = true;
  changed = true;
  return true;
}

// The names of the temporary files that replacing `target` makes: the name, a dot
// and six random letters or digits. Six letters that read as a word ("backup",
// "BACKUP", "Backup") are taken for a name a user gave a copy, and left alone.
bool IsOurTempName(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + 7 || name.substr(0, base.size()) != base || name[base.size()] != '.')
    return false;
  const std::string_view tail = name.substr(base.size() + 1);
  int lower = 0, upper = 0;
  for (const char c : tail) {
    if (!g_ascii_isalnum(c)) return false;
    lower += g_ascii_islower(c) ? 1 : 0;
    upper += g_ascii_isupper(c) ? 1 : 0;
  }
  const bool word = lower == 6 || upper == 6 || (lower == 5 && g_ascii_isupper(tail[0]));
  return !word;
}

// What a copy killed during its write left beside the file. Only regular files of
// that exact form, of this user and with no other name are taken; the caller holds
// the save lock, so no copy of the program is writing one now.
void RemoveStaleTempFiles(const std::string& target) {
  gchar* dir = g_path_get_dirname(target.c_str());
  gchar* base = g_path_get_basename(target.c_str());
  if (GDir* d = g_dir_open(dir, 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(d)) {
      if (!IsOurTempName(name, base)) continue;
      const std::string path = std::string(dir) + "/" + name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid())
        unlink(path.c_str());
    }
    g_dir_close(d);
  }
  g_free(base);
  g_free(dir);
}

}  // namespace

std::string IniRead(const std::string& path, std::string_view section, std::string_view key) {
  const FileText file = ReadWhole(path);
  return ReadDecoded(file.decoded.text, section, key);
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              const std::optional<std::string>& value, std::string* why) {
  bool changed = false;
  const std::string target = ResolveLinks(path);
  FileText file = ReadWhole(target, true);
  const bool existed = file.exists;
  if (!Apply(file, changed, section, key, value, why)) return false;
  return !changed || ReplaceWhole(target, file.decoded, existed, why);
}

bool IniCanBeWritten(const std::string& path, std::string* why) {
  const std::string target = ResolveLinks(path);
  const FileText file = ReadWhole(target);
  if (!file.readable) {
    if (why) *why = file.problem;
    return false;
  }
  return (!file.exists || MayReplace(target, why)) && FolderTakesNewFiles(target, why);
}

// The file's text while a batch holds it.
struct IniWriteBatch::State {
  std::string target;
  FileText file;
  bool existed = false;
  bool dirty = false;
  bool committed = false;
  std::string failure;  // why a write of the batch could not be applied; empty when none
};

IniWriteBatch::IniWriteBatch(const std::string& path) : state_(std::make_unique<State>()) {
  state_->target = ResolveLinks(path);
  state_->file = ReadWhole(state_->target, true);
  state_->existed = state_->file.exists;
}

std::string IniWriteBatch::Read(std::string_view section, std::string_view key) const {
  return ReadDecoded(state_->file.decoded.text, section, key);
}

bool IniWriteBatch::Write(std::string_view section, std::string_view key, const std::optional<std::string>& value,
                          std::string* why) {
  State& s = *state_;
  std::string failure = s.committed ? "the save of " + s.target + " has already ended" : "";
  bool changed = false;
  if (failure.empty() && Apply(s.file, changed, section, key, value, &failure)) {
    s.dirty = s.dirty || changed;
    return true;
  }
  if (s.failure.empty()) s.failure = failure;
  if (why) *why = failure;
  return false;
}

IniReader IniWriteBatch::Reader() const {
  return [this](std::string_view section, std::string_view key) { return Read(section, key); };
}

IniWriter IniWriteBatch::Writer() {
  return [this](std::string_view section, std::string_view key, const std::optional<std::string>& value) {
    (void)Write(section, key, value);  // the first failure is Commit's to report
  };
}

bool IniWriteBatch::Commit(std::string* why) {
  State& s = *state_;
  if (s.committed) {
    if (why) *why = "no save in progress";
    return false;
  }
  s.committed = true;
  bool ok = s.failure.empty();
  if (!ok && why) *why = s.failure;
  // What could be applied is still written: a file that cannot be read took no write.
  std::string replaceWhy;
  if (s.dirty && !ReplaceWhole(s.target, s.file.decoded, s.existed, &replaceWhy)) {
    // The first failure is the one reported; a replace that fails after it is logged.
    if (ok && why)
      *why = replaceWhy;
    else if (!ok)
      g_warning("Could not write %s", replaceWhy.c_str());
    ok = false;
  }
  return ok;
}

IniWriteBatch::~IniWriteBatch() {
  if (state_->committed) return;
  std::string why;
  if (!Commit(&why)) g_warning("Could not write %s", why.c_str());
}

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
    return;
  }
  RemoveStaleTempFiles(ResolveLinks(path));
}

IniSaveLock::~IniSaveLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace zlv
