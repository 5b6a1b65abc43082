#pragma once
// A private-profile (INI) file engine of our own: one key read or written per call,
// each call on the whole file, nothing cached.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// A file larger than this is no settings file: it reads as missing and is never
// replaced. Only a regular file is read at all.
inline constexpr size_t kIniMaxBytes = 16 * 1024 * 1024;

// The value of one key; the empty text when the file, the section or the key is
// missing or the entry has nothing after "=". Section and key match without regard
// to letter case; only the first block of a section counts, and one pair of matching
// outer quotes ('...' or "...") is taken off the value, as the Windows profile
// functions read it. Values are read whole. A UTF-16 file is read by its byte-order
// mark or its NUL bytes; otherwise text that is not valid UTF-8 is taken as
// Windows-1252. CR LF, LF and a lone CR each end a line.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key);

// Writes one key (nullopt removes the key's entry). An existing entry is rewritten in
// place, a new key goes at the end of its section, a new section at the end of the
// file. The file is replaced atomically, whole in one encoding and with one kind of
// line end: UTF-16 stays UTF-16 in its byte order, anything else becomes UTF-8; every
// line gets the file's first line end. Returns false when nothing could be written (a
// file that cannot be read, or that the user may not write, or a folder that takes no
// new file, included), with `why` in plain words naming the file; the previous file is
// then left whole.
[[nodiscard]] bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
                            const std::optional<std::string>& value, std::string* why = nullptr);

// Whether a write of the file could be kept at all, as the write itself would judge
// it; when not, `why` says so in plain words naming the file.
[[nodiscard]] bool IniCanBeWritten(const std::string& path, std::string* why = nullptr);

// The same edits on file text in memory, for the engine's own use and for tests.
std::string IniReadText(std::string_view fileText, std::string_view section, std::string_view key);
std::string IniWriteText(std::string_view fileText, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value);

// One key read or written, as the steps of a save see the file.
using IniReader = std::function<std::string(std::string_view section, std::string_view key)>;
using IniWriter = std::function<void(std::string_view section, std::string_view key,
                                     const std::optional<std::string>& value)>;

// One save of a file: its text is read once, when the batch begins; Read and Write work
// on that text in memory, with exactly the effects IniRead and IniWrite would have on
// the file; Commit replaces the file once, atomically. A close's keys then cost one disk
// flush instead of one each, and nobody reading the file ever sees half a save. IniRead
// and IniWrite themselves always go to the file. Hold it inside an IniSaveLock.
class IniWriteBatch {
 public:
  explicit IniWriteBatch(const std::string& path);
  ~IniWriteBatch();
  IniWriteBatch(const IniWriteBatch&) = delete;
  IniWriteBatch& operator=(const IniWriteBatch&) = delete;

  std::string Read(std::string_view section, std::string_view key) const;
  // False, with `why`, when the write cannot be applied (a file that could not be read,
  // or a batch already committed); the first such failure is also Commit's.
  bool Write(std::string_view section, std::string_view key, const std::optional<std::string>& value,
             std::string* why = nullptr);
  // The same two, for the key-by-key steps of a save. They refer to this batch.
  IniReader Reader() const;
  IniWriter Writer();

  // Writes the file if anything changed; false, with `why`, when a write of the batch
  // could not be applied or the file could not be replaced. A batch not committed
  // commits when it ends and warns when that fails.
  [[nodiscard]] bool Commit(std::string* why = nullptr);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Held for a whole save sequence, so two copies closing at once do not interleave
// their writes. Blocks until the lock is had; a lock that cannot be taken at all
// (unwritable folder) is simply not held. Once held, it removes the temporary files
// that a copy killed during its write left beside the file.
class IniSaveLock {
 public:
  explicit IniSaveLock(const std::string& path);
  ~IniSaveLock();
  IniSaveLock(const IniSaveLock&) = delete;
  IniSaveLock& operator=(const IniSaveLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace zlv
