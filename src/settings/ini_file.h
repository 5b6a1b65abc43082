#pragma once
// A private-profile (INI) file engine of our own: one key read or written per call,
// each call on the whole file, nothing cached.
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// The value of one key; the empty text when the file, the section or the key is
// missing or the entry has nothing after "=". Section and key match without regard
// to letter case. Values are read whole; a value that is not valid UTF-8 is taken
// as Windows-1252 and converted to UTF-8.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key);

// Writes one key (nullopt removes the key's entry). An existing entry is rewritten in
// place, a new key goes at the end of its section, a new section at the end of the
// file. The file is replaced atomically. Returns false when nothing could be written;
// the previous file is then left whole.
bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              const std::optional<std::string>& value);

// The same edits on file text in memory, for the engine's own use and for tests.
std::string IniReadText(std::string_view fileText, std::string_view section, std::string_view key);
std::string IniWriteText(std::string_view fileText, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value);

// While it lives, reads and writes of the path work on the file's text in memory, with
// exactly the effects they would have on the file; at the end the file is replaced once,
// atomically. A close's keys then cost one disk flush instead of one each, and nobody
// reading the file ever sees half a save. Hold it inside an IniSaveLock.
class IniWriteBatch {
 public:
  explicit IniWriteBatch(const std::string& path);
  ~IniWriteBatch();
  IniWriteBatch(const IniWriteBatch&) = delete;
  IniWriteBatch& operator=(const IniWriteBatch&) = delete;
  // Writes the file if anything changed; false when that write failed.
  bool Commit();

 private:
  bool owner_ = false;
};

// Held for a whole save sequence, so two copies closing at once do not interleave
// their writes. Blocks until the lock is had; a lock that cannot be taken at all
// (unwritable folder) is simply not held.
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
