// The config.ini engine: what a read returns and exactly what a write does to the file.
#include "settings/ini_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

using zlv::IniRead;
using zlv::IniReadText;
using zlv::IniSaveLock;
using zlv::IniWrite;
using zlv::IniWriteText;

namespace {

// A scratch folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    gchar* dir = g_dir_make_tmp("zlv-ini-XXXXXX", nullptr);
    path_ = dir ? dir : "";
    g_free(dir);
  }
  ~TempDir() { RemoveTree(path_); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  static void RemoveTree(const std::string& path) {
    g_chmod(path.c_str(), 0700);
    if (GDir* dir = g_dir_open(path.c_str(), 0, nullptr)) {
      while (const gchar* name = g_dir_read_name(dir)) {
        const std::string child = path + "/" + name;
        if (g_file_test(child.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(child.c_str(), G_FILE_TEST_IS_SYMLINK))
          RemoveTree(child);
        else
          g_unlink(child.c_str());
      }
      g_dir_close(dir);
    }
    g_rmdir(path.c_str());
  }
  std::string path_;
};

std::string Slurp(const std::string& path) {
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &data, &length, nullptr)) return "<missing>";
  std::string s(data, length);
  g_free(data);
  return s;
}

void Spit(const std::string& path, const std::string& text) {
  ASSERT_TRUE(g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr));
}

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  if (GDir* d = g_dir_open(dir.c_str(), 0, nullptr)) {
    while (const gchar* n = g_dir_read_name(d)) names.insert(n);
    g_dir_close(d);
  }
  return names;
}

std::string Fixture(const std::string& name) { return std::string(ZLV_FIXTURES) + "/ini/" + name; }

// ---- File effects of one write ----------------------------------------------------------

struct WriteCase {
  const char* what;
  std::string start;
  const char* section;
  const char* key;
  std::optional<std::string> value;
  std::string expected;
};

const std::vector<WriteCase>& WriteCases() {
  static const std::vector<WriteCase> cases = {
      {"existing key is replaced where it stands", "[Options]\nWidth=1\nHeight=2\n", "Options", "Width", "5",
       "[Options]\nWidth=5\nHeight=2\n"},
      {"new key goes at the end of its section", "[Options]\nA=1\n[Favorites]\nfav1=x\n", "Options", "B", "2",
       "[Options]\nA=1\nB=2\n[Favorites]\nfav1=x\n"},
      {"new key goes after the last entry, before blank lines and comments",
       "[Options]\nA=1\n\n; about Other\n[Other]\n", "Options", "B", "2",
       "[Options]\nA=1\nB=2\n\n; about Other\n[Other]\n"},
      {"new key in an empty section", "[Options]\n[Other]\n", "Options", "B", "2", "[Options]\nB=2\n[Other]\n"},
      {"new section goes at the end of the file", "[Other]\nx=1\n", "Options", "B", "2",
       "[Other]\nx=1\n[Options]\nB=2\n"},
      {"empty file", "", "Options", "B", "2", "[Options]\nB=2\n"},
      {"new section after a last line without line ending", "[Other]\nx=1", "Options", "B", "2",
       "[Other]\nx=1\n[Options]\nB=2\n"},
      {"new key after a last line without line ending", "[Options]\nA=1", "Options", "B", "2",
       "[Options]\nA=1\nB=2"},
      {"new key after a header without line ending", "[Options]", "Options", "B", "2", "[Options]\nB=2"},
      {"absent value removes the entry", "[Options]\nA=1\nB=2\nC=3\n", "Options", "B", std::nullopt,
       "[Options]\nA=1\nC=3\n"},
      {"absent value removes a last line without line ending", "[Options]\nA=1\nB=2", "Options", "B",
       std::nullopt, "[Options]\nA=1\n"},
      {"absent value removes duplicates too", "[Options]\nB=1\nA=0\nB=2\n", "Options", "B", std::nullopt,
       "[Options]\nA=0\n"},
      {"removing a missing key changes nothing", "[Options]\nA=1\n", "Options", "B", std::nullopt,
       "[Options]\nA=1\n"},
      {"removing from a missing section adds no section", "[Other]\nB=1\n", "Options", "B", std::nullopt,
       "[Other]\nB=1\n"},
      {"empty value is kept as an empty entry", "[Options]\nB=2\n", "Options", "B", "", "[Options]\nB=\n"},
      {"names match without regard to case; the entry takes the program's form", "[oPTIONS]\nWIDTH = 1\n",
       "Options", "Width", "5", "[oPTIONS]\nWidth=5\n"},
      {"spaces around = and value are dropped from the rewritten entry", "[Options]\n  Width =  1  \n",
       "Options", "Width", "5", "[Options]\nWidth=5\n"},
      {"header with spaces inside the brackets", "[ Options ] ; main\nA=1\n", "Options", "A", "2",
       "[ Options ] ; main\nA=2\n"},
      {"CRLF kept on a replaced entry", "[Options]\r\nWidth=1\r\nHeight=2\r\n", "Options", "Width", "5",
       "[Options]\r\nWidth=5\r\nHeight=2\r\n"},
      {"CRLF used for a new key", "[Options]\r\nA=1\r\n", "Options", "B", "2", "[Options]\r\nA=1\r\nB=2\r\n"},
      {"CRLF used for a new section", "[Other]\r\nx=1\r\n", "Options", "B", "2",
       "[Other]\r\nx=1\r\n[Options]\r\nB=2\r\n"},
      {"CR and LF inside a value become spaces", "[Options]\nA=1\nB=2\n", "Options", "A",
       "x\r\nB=evil\n[Favorites]\rfav1=evil", "[Options]\nA=x  B=evil [Favorites] fav1=evil\nB=2\n"},
      {"commented-out entries are not the key", "[Options]\n;Width=1\n# Width=2\n", "Options", "Width", "5",
       "[Options]\nWidth=5\n;Width=1\n# Width=2\n"},
      {"entries before any section belong to none", "Width=1\n[Options]\n", "Options", "Width", "5",
       "Width=1\n[Options]\nWidth=5\n"},
      {"the same key in another section is left alone", "[Other]\nWidth=1\n[Options]\nWidth=2\n", "Options",
       "Width", "5", "[Other]\nWidth=1\n[Options]\nWidth=5\n"},
      {"a key under a repeated section is replaced where reading finds it",
       "[Options]\nA=1\n[Other]\n[Options]\nWidth=2\n", "Options", "Width", "5",
       "[Options]\nA=1\n[Other]\n[Options]\nWidth=5\n"},
      {"a new key under a repeated section goes in its first block",
       "[Options]\nA=1\n[Other]\n[Options]\nC=2\n", "Options", "B", "9",
       "[Options]\nA=1\nB=9\n[Other]\n[Options]\nC=2\n"},
      {"lines that are not entries are kept", "[Options]\nnot an entry\nA=1\n[broken\n=orphan\n", "Options",
       "A", "2", "[Options]\nnot an entry\nA=2\n[broken\n=orphan\n"},
      {"a byte-order mark stays and does not hide the first section", "\xEF\xBB\xBF[Options]\nA=1\n", "Options",
       "A", "2", "\xEF\xBB\xBF[Options]\nA=2\n"},
      {"value holding = and [", "[Options]\nA=1\n", "Options", "A", "b=[c]", "[Options]\nA=b=[c]\n"},
  };
  return cases;
}

TEST(IniWriteText, FileEffects) {
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniWriteText(c.start, c.section, c.key, c.value), c.expected);
  }
}

// The same effects through the real file, and every written key reads back.
TEST(IniWrite, FileEffectsOnDisk) {
  TempDir dir;
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("config.ini");
    Spit(path, c.start);
    ASSERT_TRUE(IniWrite(path, c.section, c.key, c.value));
    EXPECT_EQ(Slurp(path), c.expected);
    std::string expectedRead = c.value.value_or("");
    for (char& ch : expectedRead)
      if (ch == '\r' || ch == '\n') ch = ' ';
    EXPECT_EQ(IniRead(path, c.section, c.key), expectedRead);
  }
}

// ---- Reading ----------------------------------------------------------------------------

struct ReadCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  std::string expected;
};

TEST(IniReadText, Values) {
  const std::vector<ReadCase> cases = {
      {"plain", "[Options]\nWidth=10560\n", "Options", "Width", "10560"},
      {"missing section", "[Other]\nWidth=1\n", "Options", "Width", ""},
      {"missing key", "[Options]\nHeight=1\n", "Options", "Width", ""},
      {"nothing after =", "[Options]\nWidth=\n", "Options", "Width", ""},
      {"only spaces after =", "[Options]\nWidth=   \t\n", "Options", "Width", ""},
      {"empty text", "", "Options", "Width", ""},
      {"spaces around = and the value", "[Options]\n  Width \t=  10 560  \n", "Options", "Width", "10 560"},
      {"section and key in other letter case", "[OPTIONS]\nwidth=7\n", "options", "WIDTH", "7"},
      {"CRLF line endings", "[Options]\r\nWidth=7\r\nHeight=8\r\n", "Options", "Width", "7"},
      {"last line without line ending", "[Options]\nWidth=7", "Options", "Width", "7"},
      {"value holding =", "[Options]\nWidth=a=b\n", "Options", "Width", "a=b"},
      {"comment lines are not entries", "[Options]\n;Width=1\n#Width=2\n", "Options", "Width", ""},
      {"entry before any section", "Width=1\n[Options]\n", "Options", "Width", ""},
      {"key of another section", "[Other]\nWidth=1\n[Options]\nHeight=2\n", "Options", "Width", ""},
      {"first of duplicate keys", "[Options]\nWidth=1\nWidth=2\n", "Options", "Width", "1"},
      {"repeated section", "[Options]\nA=1\n[Other]\nWidth=0\n[Options]\nWidth=2\n", "Options", "Width", "2"},
      {"junk lines are skipped", "[Options]\n\x01\x02 junk\n[unclosed\nWidth=3\n", "Options", "Width", "3"},
      {"byte-order mark before the first section", "\xEF\xBB\xBF[Options]\nWidth=4\n", "Options", "Width", "4"},
      {"UTF-8 kept as is", "[F]\nt=Caf\xC3\xA9 \xE2\x82\xAC\n", "F", "t", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"Windows-1252 converted", "[F]\nt=Caf\xE9 \x80 \x93q\x94\n", "F", "t",
       "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"byte undefined in Windows-1252 kept as a control character", "[F]\nt=a\x81z\n", "F", "t", "a\xC2\x81z"},
      {"NUL inside a UTF-8 value", std::string("[F]\nt=a\0b\n", 9), "F", "t", std::string("a\0b", 3)},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniReadText(c.text, c.section, c.key), c.expected);
  }
}

TEST(IniRead, MissingFileReadsEmpty) {
  TempDir dir;
  EXPECT_EQ(IniRead(dir.file("config.ini"), "Options", "Width"), "");
  EXPECT_EQ(IniRead(dir.file("no/such/config.ini"), "Options", "Width"), "");
}

TEST(IniRead, Windows1252FixtureReadsAsUtf8) {
  const std::string path = Fixture("windows1252.ini");
  EXPECT_EQ(IniRead(path, "Favorites", "fav1"), "https://example.com/caf\xC3\xA9");
  EXPECT_EQ(IniRead(path, "Favorites", "fav1text"),
            "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D");
  EXPECT_EQ(IniRead(path, "Favorites", "fav2text"), "Gr\xC3\xBC\xC3\x9F" "e");
  // Each value is judged on its own: one already in UTF-8 is left as it is.
  EXPECT_EQ(IniRead(path, "Favorites", "fav3text"), "\xC3\x9Cnic\xC3\xB6" "de already");
  EXPECT_EQ(IniRead(path, "Favorites", "fav4text"), "odd \xC2\x81 byte");
}

// ---- Round trips ------------------------------------------------------------------------

TEST(IniWrite, LongValueRoundTripsWhole) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  std::string address = "https://www.example.org/search?q=";
  while (address.size() < 300) address += "abcdefghij";
  address.resize(300);
  ASSERT_TRUE(IniWrite(path, "Favorites", "fav1", address));
  ASSERT_TRUE(IniWrite(path, "Favorites", "fav1text", "after"));
  EXPECT_EQ(IniRead(path, "Favorites", "fav1"), address);
  EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), "after");
  const std::string huge(200000, 'x');
  ASSERT_TRUE(IniWrite(path, "Favorites", "fav2", huge));
  EXPECT_EQ(IniRead(path, "Favorites", "fav2"), huge);
}

TEST(IniWrite, NonAsciiWrittenAsUtf8AndReadBack) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::vector<std::string> texts = {
      "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC",            // Latin, euro sign
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",              // CJK
      "\xF0\x9F\x90\xA2 turtle",                            // outside the BMP
      "\xC3\xA9",                                           // a single accented letter
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(IniWrite(path, "Favorites", "fav1text", t));
    EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), t);
    EXPECT_NE(Slurp(path).find("fav1text=" + t + "\n"), std::string::npos) << "stored bytes are the UTF-8 bytes";
  }
}

// ---- Replacing the file -----------------------------------------------------------------

TEST(IniWrite, CreatesFileAndRemovingFromNoFileCreatesNothing) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  ASSERT_TRUE(IniWrite(path, "Options", "Width", std::nullopt));
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "1"));
  EXPECT_EQ(Slurp(path), "[Options]\nWidth=1\n");
}

TEST(IniWrite, UnwritablePlacesWriteNothing) {
  TempDir dir;
  Spit(dir.file("plainfile"), "x");
  // No folder, a "folder" that is a file, and a config.ini that is a folder.
  EXPECT_FALSE(IniWrite(dir.file("missing/config.ini"), "Options", "Width", "1"));
  EXPECT_FALSE(IniWrite(dir.file("plainfile/config.ini"), "Options", "Width", "1"));
  ASSERT_EQ(g_mkdir(dir.file("config.ini").c_str(), 0700), 0);
  EXPECT_FALSE(IniWrite(dir.file("config.ini"), "Options", "Width", "1"));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"config.ini", "plainfile"}));
  EXPECT_EQ(Slurp(dir.file("plainfile")), "x");
}

TEST(IniWrite, ReadOnlyFolderLeavesOldFileWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string old = "[Options]\nWidth=1\n";
  Spit(path, old);
  ASSERT_EQ(g_chmod(dir.path().c_str(), 0500), 0);
  EXPECT_FALSE(IniWrite(path, "Options", "Width", "2"));
  g_chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(Slurp(path), old);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"config.ini"});
}

// A write that dies half way (here: the disk "fills" while the new text is being
// written) must leave the previous file exactly as it was, and no scraps beside it.
TEST(IniWrite, InterruptedWriteLeavesOldFileWhole) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string old = "; mine\n[Options]\nWidth=1\n[Favorites]\nfav1=https://a.example/\n";
  Spit(path, old);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a short write instead of death
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = IniWrite(path, "Favorites", "fav1text", std::string(100000, 'z'));
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
  EXPECT_EQ(Slurp(path), old);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"config.ini"});
}

TEST(IniWrite, ReplacesTheFileRatherThanEditingIt) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  Spit(path, "[Options]\nWidth=1\n");
  // A reader holding the old file open keeps seeing a whole old file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "22222"));
  char buf[64] = {};
  const ssize_t n = pread(fd, buf, sizeof buf, 0);
  close(fd);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "[Options]\nWidth=1\n");
  EXPECT_EQ(Slurp(path), "[Options]\nWidth=22222\n");
}

TEST(IniWrite, KeepsFilePermissions) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  Spit(path, "[Options]\n");
  ASSERT_EQ(g_chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "1"));
  GStatBuf st;
  ASSERT_EQ(g_stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniWrite, WritesThroughSymbolicLinks) {
  TempDir dir;
  ASSERT_EQ(g_mkdir(dir.file("real").c_str(), 0700), 0);
  const std::string target = dir.file("real/settings.ini");
  Spit(target, "[Options]\nWidth=1\n");
  // An absolute link, and a relative link to that link.
  ASSERT_EQ(symlink(target.c_str(), dir.file("abs.ini").c_str()), 0);
  ASSERT_EQ(symlink("abs.ini", dir.file("config.ini").c_str()), 0);

  ASSERT_TRUE(IniWrite(dir.file("config.ini"), "Options", "Width", "2"));
  EXPECT_TRUE(g_file_test(dir.file("config.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_TRUE(g_file_test(dir.file("abs.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ(Slurp(target), "[Options]\nWidth=2\n");
  EXPECT_EQ(IniRead(dir.file("config.ini"), "Options", "Width"), "2");

  // A link whose target does not exist yet: the target is created.
  ASSERT_EQ(symlink("real/new.ini", dir.file("dangling.ini").c_str()), 0);
  ASSERT_TRUE(IniWrite(dir.file("dangling.ini"), "Options", "Width", "3"));
  EXPECT_TRUE(g_file_test(dir.file("dangling.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ(Slurp(dir.file("real/new.ini")), "[Options]\nWidth=3\n");
}

TEST(IniWrite, LinkLoopWritesNothing) {
  TempDir dir;
  ASSERT_EQ(symlink("b.ini", dir.file("a.ini").c_str()), 0);
  ASSERT_EQ(symlink("a.ini", dir.file("b.ini").c_str()), 0);
  EXPECT_FALSE(IniWrite(dir.file("a.ini"), "Options", "Width", "1"));
  EXPECT_TRUE(g_file_test(dir.file("a.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
}

// ---- The save lock ----------------------------------------------------------------------

TEST(IniSaveLock, HeldWithoutLeavingFilesAndNotHeldWithoutFolder) {
  TempDir dir;
  {
    IniSaveLock lock(dir.file("config.ini"));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(Names(dir.path()).empty());
  }
  EXPECT_TRUE(Names(dir.path()).empty());
  IniSaveLock none(dir.file("missing/config.ini"));
  EXPECT_FALSE(none.held());
}

// The second taker waits for the first: what the first leaves before letting go
// is already there when the second gets the lock.
TEST(IniSaveLock, SecondProcessWaitsForTheFirst) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    IniSaveLock lock(path);
    if (!lock.held()) _exit(2);
    if (write(ready[1], "x", 1) != 1) _exit(3);
    g_usleep(300 * 1000);
    const bool ok = IniWrite(path, "Options", "Owner", "first");
    _exit(ok ? 0 : 4);
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  {
    IniSaveLock lock(path);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(IniRead(path, "Options", "Owner"), "first");
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Two copies closing at once: the file ends as one copy's whole save, not a mix.
TEST(IniSaveLock, ConcurrentSavesDoNotInterleave) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  auto save = [&](const std::string& tag) {
    for (int round = 0; round < 5; ++round) {
      IniSaveLock lock(path);
      for (int k = 1; k <= 10; ++k) {
        IniWrite(path, "Favorites", "fav" + std::to_string(k), tag + std::to_string(k));
        IniWrite(path, "Favorites", "fav" + std::to_string(k) + "text", tag);
      }
    }
  };
  std::vector<pid_t> children;
  for (const char* tag : {"a", "b"}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      save(tag);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
  const std::string last = IniRead(path, "Favorites", "fav1text");
  ASSERT_TRUE(last == "a" || last == "b");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(IniRead(path, "Favorites", "fav" + std::to_string(k)), last + std::to_string(k));
    EXPECT_EQ(IniRead(path, "Favorites", "fav" + std::to_string(k) + "text"), last);
  }
}

}  // namespace
