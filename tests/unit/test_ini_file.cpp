// The config.ini engine: what a read returns and exactly what a write does to the file.
#include "settings/ini_file.h"
#include "settings/ini_encoding.h"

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

#include "support/file_text.h"
#include "support/temp_dir.h"

using zlv::IniRead;
using zlv::IniReadText;
using zlv::IniSaveLock;
using zlv::IniWrite;
using zlv::IniWriteText;
using zlv_test::IniFixture;
using zlv_test::ReadText;
using zlv_test::TempDir;
using zlv_test::WriteText;

namespace {

// The names of the entries of a folder; empty when it cannot be read.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  // The folder is listed without "." and "..", so a test can compare the set with exactly the
  // entries it made. Hidden files do count, so a leftover temporary file of any name shows up.
  // Each name is copied into the set before the folder is closed, as GLib owns the string.
  if (GDir* d = g_dir_open(dir.c_str(), 0, nullptr)) {
    while (const gchar* n = g_dir_read_name(d)) names.insert(n);
    g_dir_close(d);
  }
  return names;
}

// ---- File effects of one write ----------------------------------------------------------

struct WriteCase {
  // Shown through SCOPED_TRACE when a case fails, since all the cases run in one loop and the line
  // number alone would not tell them apart.
  const char* what;
  // The whole text of the file before the write, line ends and byte-order mark included.
  std::string start;
  const char* section;
  const char* key;
  // An absent value asks for the entry to be removed, while "" asks for an entry with nothing
  // after the =. The two leave different files, though both read back as "".
  std::optional<std::string> value;
  // The whole text after the write, compared byte for byte, so a row also proves that the lines it
  // does not name are unchanged.
  std::string expected;
};

// One table serves both the in-memory test and the on-disk test, so a row added here is checked
// both ways.
const std::vector<WriteCase>& WriteCases() {
  // A new key goes right after the last entry of the first block of its section, or right after
  // the header when the block has no entry. Comments are no entries: with ";Width=1" under the
  // header, the new Width line lands above it. A missing final line end stays missing after a new
  // key ("[Options]\nA=1" gives "[Options]\nA=1\nB=2"), but a new section closes the old last line
  // and ends its own.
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
      {"a key only under a repeated section is written in the first block",
       "[Options]\nA=1\n[Other]\n[Options]\nWidth=2\n", "Options", "Width", "5",
       "[Options]\nA=1\nWidth=5\n[Other]\n[Options]\nWidth=2\n"},
      {"a repeated section in other letter case is left alone",
       "[Options]\nWidth=1\n[options]\nWidth=2\n", "Options", "Width", "5",
       "[Options]\nWidth=5\n[options]\nWidth=2\n"},
      {"removing a key leaves a repeated section alone", "[Options]\nB=1\n[OPTIONS]\nB=2\n", "Options", "B",
       std::nullopt, "[Options]\n[OPTIONS]\nB=2\n"},
      {"a new key under a repeated section goes in its first block",
       "[Options]\nA=1\n[Other]\n[Options]\nC=2\n", "Options", "B", "9",
       "[Options]\nA=1\nB=9\n[Other]\n[Options]\nC=2\n"},
      {"lines that are not entries are kept", "[Options]\nnot an entry\nA=1\n[broken\n=orphan\n", "Options",
       "A", "2", "[Options]\nnot an entry\nA=2\n[broken\n=orphan\n"},
      {"a byte-order mark stays and does not hide the first section", "\xEF\xBB\xBF[Options]\nA=1\n", "Options",
       "A", "2", "\xEF\xBB\xBF[Options]\nA=2\n"},
      {"value holding = and [", "[Options]\nA=1\n", "Options", "A", "b=[c]", "[Options]\nA=b=[c]\n"},
      {"a quoted value is rewritten plain", "[Options]\nWidth=\"1\"\n", "Options", "Width", "5",
       "[Options]\nWidth=5\n"},
      {"a value in quotes gets one more pair, so it reads back whole", "[F]\n", "F", "t", "\"quoted\"",
       "[F]\nt=\"\"quoted\"\"\n"},
      {"so does one in single quotes", "[F]\n", "F", "t", "'it'", "[F]\nt=\"'it'\"\n"},
      {"a lone quote is written as it is", "[F]\n", "F", "t", "\"", "[F]\nt=\"\n"},
      {"a value that is not UTF-8 is stored as UTF-8", "[F]\n", "F", "t", "caf\xE9", "[F]\nt=caf\xC3\xA9\n"},
  };
  return cases;
}

TEST(IniWriteText, FileEffects) {
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.what);
    // This form takes text and returns text, so a failure here lies in the editing itself and not
    // in the handling of files.
    EXPECT_EQ(IniWriteText(c.start, c.section, c.key, c.value), c.expected);
  }
}

// The same effects through the real file, and every written key reads back.
TEST(IniWrite, FileEffectsOnDisk) {
  // One folder and one file name serve all the cases; WriteText puts each starting text in place
  // of what the case before left.
  TempDir dir;
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("config.ini");
    WriteText(path, c.start);
    // Removing a key or a section that is not there counts as success as well, so true means the
    // file is as asked, not that something changed.
    ASSERT_TRUE(IniWrite(path, c.section, c.key, c.value));
    EXPECT_EQ(ReadText(path), c.expected);
    // A read returns UTF-8 whatever bytes were passed in: "caf\xE9" must come back as
    // "caf\xC3\xA9". A removed entry reads as "", the same as one that never existed.
    std::string expectedRead = c.value ? zlv::ToUtf8Text(*c.value) : "";
    // CR and LF become one space each, not one for the pair, so "x\r\nB=evil" reads back as "x",
    // two spaces and "B=evil". Without this a value could begin a new line and be taken for
    // another entry or section.
    for (char& ch : expectedRead)
      if (ch == '\r' || ch == '\n') ch = ' ';
    // The quoted rows depend on this check. Reading drops one outer pair, so the value "quoted"
    // with its own quotes is stored with two pairs and comes back with one.
    EXPECT_EQ(IniRead(path, c.section, c.key), expectedRead);
  }
}

// ---- Reading ----------------------------------------------------------------------------

struct ReadCase {
  // The trace label again, as in WriteCase.
  const char* what;
  // A std::string and not a C string, because one row has a NUL inside its text.
  std::string text;
  const char* section;
  const char* key;
  // An empty string stands for a missing section, a missing key and an empty value alike, since
  // the read does not tell them apart.
  std::string expected;
};

void ExpectReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The section and key are given in whatever letter case the row chooses; the match must ignore
    // it on both sides.
    EXPECT_EQ(IniReadText(c.text, c.section, c.key), c.expected);
  }
}

TEST(IniReadText, Values) {
  // Blanks are trimmed at both ends of a value but kept inside it, so "  10 560  " gives "10 560".
  // The NUL row passes its length because a plain C string would stop at the NUL; its 9 bytes end
  // at the b, so that line also has no line end.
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
      {"only the first block of a repeated section counts",
       "[Options]\nA=1\n[Other]\nWidth=0\n[Options]\nWidth=2\n", "Options", "Width", ""},
      {"junk lines are skipped", "[Options]\n\x01\x02 junk\n[unclosed\nWidth=3\n", "Options", "Width", "3"},
      {"byte-order mark before the first section", "\xEF\xBB\xBF[Options]\nWidth=4\n", "Options", "Width", "4"},
      {"UTF-8 kept as is", "[F]\nt=Caf\xC3\xA9 \xE2\x82\xAC\n", "F", "t", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"Windows-1252 converted", "[F]\nt=Caf\xE9 \x80 \x93q\x94\n", "F", "t",
       "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"byte undefined in Windows-1252 kept as a control character", "[F]\nt=a\x81z\n", "F", "t", "a\xC2\x81z"},
      {"NUL inside a UTF-8 value", std::string("[F]\nt=a\0b\n", 9), "F", "t", std::string("a\0b", 3)},
  };
  ExpectReads(cases);
}

// Where the format leaves a choice, a value reads as the Windows profile functions
// read it: one pair of matching outer quotes goes, and only the first block of a
// section (any letter case) counts.
TEST(IniReadText, AsTheWindowsProfileFunctionsRead) {
  // Blanks outside the quotes go first, then one pair of quotes, and nothing is trimmed after
  // that: that is why " padded " keeps its blanks. A pair needs two characters of the same kind,
  // so a lone quote stays, and two pairs around twice leave one.
  const std::vector<ReadCase> cases = {
      {"double quotes", "[Options]\nWidth=\"10560\"\n", "Options", "Width", "10560"},
      {"single quotes", "[Options]\nDisablePopUps='True'\n", "Options", "DisablePopUps", "True"},
      {"quotes with blanks outside", "[Options]\nWidth =  \"10560\"  \n", "Options", "Width", "10560"},
      {"blanks inside quotes stay", "[F]\nt=\" padded \"\n", "F", "t", " padded "},
      {"empty quotes", "[F]\nt=\"\"\n", "F", "t", ""},
      {"a lone quote", "[F]\nt=\"\n", "F", "t", "\""},
      {"quotes that do not match", "[F]\nt='mixed\"\n", "F", "t", "'mixed\""},
      {"an opening quote only", "[F]\nt=\"open\n", "F", "t", "\"open"},
      {"a closing quote only", "[F]\nt=close\"\n", "F", "t", "close\""},
      {"only one pair goes", "[F]\nt=\"\"twice\"\"\n", "F", "t", "\"twice\""},
      {"quotes inside stay", "[F]\nt=\"a\"b\"\n", "F", "t", "a\"b"},
      {"quotes not at the start stay", "[F]\nt=a \"b\"\n", "F", "t", "a \"b\""},
      {"a key in a second block of the same name", "[Options]\nA=1\n[options]\nWidth=2\n", "Options", "Width",
       ""},
      {"the first block in any letter case", "[options]\nWidth=1\n[Options]\nWidth=2\n", "Options", "Width",
       "1"},
      {"a key in both blocks", "[Options]\nWidth=1\n[Other]\n[OPTIONS]\nWidth=2\n", "Options", "Width", "1"},
      {"another section between is still its own", "[Options]\n[Other]\nWidth=3\n[Options]\n", "Other",
       "Width", "3"},
  };
  ExpectReads(cases);
}

TEST(IniRead, MissingFileReadsEmpty) {
  TempDir dir;
  EXPECT_EQ(IniRead(dir.file("config.ini"), "Options", "Width"), "");
  // A missing folder is no different from a missing file: both read as "", without an error the
  // caller has to handle.
  EXPECT_EQ(IniRead(dir.file("no/such/config.ini"), "Options", "Width"), "");
}

TEST(IniRead, Windows1252FixtureReadsAsUtf8) {
  // The fixture is read in place here and must not be written to, since other tests use it too.
  const std::string path = IniFixture("windows1252.ini");
  EXPECT_EQ(IniRead(path, "Favorites", "fav1"), "https://example.com/caf\xC3\xA9");
  EXPECT_EQ(IniRead(path, "Favorites", "fav1text"),
            "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D");
  // The literal is split before the e because a hex escape takes every hex digit that follows;
  // joined, it would be read as the single escape \x9Fe. The same split is used before d, b and c
  // elsewhere.
  EXPECT_EQ(IniRead(path, "Favorites", "fav2text"), "Gr\xC3\xBC\xC3\x9F" "e");
  // Each value is judged on its own: one already in UTF-8 is left as it is.
  EXPECT_EQ(IniRead(path, "Favorites", "fav3text"), "\xC3\x9Cnic\xC3\xB6" "de already");
  // Byte 0x81 has no character in Windows-1252, so it becomes the control character U+0081, which
  // is C2 81 in UTF-8. The value is neither cut short nor dropped.
  EXPECT_EQ(IniRead(path, "Favorites", "fav4text"), "odd \xC2\x81 byte");
}

// ---- Encodings --------------------------------------------------------------------------

// UTF-16 with its byte-order mark (or without), as a test builds it: code points below
// U+10000, or a pair for the one above.
std::string Utf16(const std::u32string& text, bool bigEndian, bool mark = true) {
  std::string out;
  // Appends one 16-bit unit in the chosen byte order. The character for a NUL byte is added like
  // any other, as the text never passes through a C string.
  auto put = [&](char32_t w) {
    const char hi = static_cast<char>(w >> 8), lo = static_cast<char>(w & 0xFF);
    // The braces matter: they make a string of these two characters, where parentheses would mean
    // a count and a fill character.
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  };
  // The mark goes through the same function as the text, so it comes out as FF FE for
  // little-endian and FE FF for big-endian.
  if (mark) put(0xFEFF);
  for (const char32_t c : text) {
    // A code point beyond 16 bits is split into two surrogates of 10 bits each. For U+1F422,
    // taking off 0x10000 leaves 0xF422; its upper bits are 0x3D and its lower ten are 0x22, so the
    // pair is D83D DC22.
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

TEST(IniEncoding, Utf16FilesAreReadAndStayUtf16) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  // Holds one character that fits in a single unit and one that needs a pair, so both kinds must
  // survive the three writes below.
  const std::u32string start = U"[Favorites]\r\nfav1text=Caf\u00E9 \U0001F422\r\n[Options]\r\nWidth=12000\r\n";
  // The text after all three writes: fav1 is added at the end of its own section and not at the
  // end of the file, Width is replaced in place and Height follows it. The new lines take the CR
  // LF of the old ones.
  const std::u32string want = U"[Favorites]\r\nfav1text=Caf\u00E9 \U0001F422\r\nfav1=https://x.example/\r\n"
                              U"[Options]\r\nWidth=\u00C5\r\nHeight=9000\r\n";
  for (const bool mark : {true, false}) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (mark ? "" : ", no byte-order mark"));
      // Each of the four variants starts from a fresh copy, so nothing written for one carries
      // over to the next.
      WriteText(path, Utf16(start, bigEndian, mark));
      EXPECT_EQ(IniRead(path, "Options", "Width"), "12000");
      // The surrogate pair must be joined into one character of four UTF-8 bytes, not turned into
      // two of three bytes each.
      EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), "Caf\xC3\xA9 \xF0\x9F\x90\xA2");
      ASSERT_TRUE(IniWrite(path, "Favorites", "fav1", "https://x.example/"));
      // Values are passed as UTF-8 even when the file is UTF-16: these two bytes are U+00C5 and
      // must end up as one unit in the file.
      ASSERT_TRUE(IniWrite(path, "Options", "Width", "\xC3\x85"));
      ASSERT_TRUE(IniWrite(path, "Options", "Height", "9000"));
      // Comparing the raw bytes also catches a mark added to a file that had none.
      EXPECT_EQ(ReadText(path), Utf16(want, bigEndian, mark))
          << "the whole file stays UTF-16 in its byte order, with a mark only when it had one";
      EXPECT_EQ(IniRead(path, "Options", "Width"), "\xC3\x85");
      EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), "Caf\xC3\xA9 \xF0\x9F\x90\xA2");
    }
  }
}

// Without a mark, UTF-16 is known by its NULs; a UTF-8 file with a few NULs, or NULs
// on both sides alike, stays UTF-8.
TEST(IniEncoding, Utf16WithoutAMarkIsKnownByItsNuls) {
  // What tells the encodings apart is how many NULs there are and on which side of each byte pair
  // they fall. The Japanese row has 6 NULs in 24 bytes, all at odd offsets, and counts as
  // little-endian. The NUL in a UTF-8 value is 1 in 19 bytes. The padding row has 64, but 32 at
  // even and 32 at odd offsets, so it stays UTF-8.
  const struct {
    const char* what;
    // Built as a std::string with a length wherever it holds NULs, which would otherwise end it
    // early.
    std::string bytes;
    zlv::IniEncoding encoding;
    // Rows without a Width entry expect "", so for them just the encoding is put to the test.
    std::string width;
  } cases[] = {
      {"little-endian", Utf16(U"[Options]\nWidth=1\n", false, false), zlv::IniEncoding::Utf16LE, "1"},
      {"big-endian", Utf16(U"[Options]\nWidth=1\n", true, false), zlv::IniEncoding::Utf16BE, "1"},
      {"little-endian, mostly beyond ASCII", Utf16(U"[O]\n\u65E5\u672C\u8A9E\u65E5\u672C=\u8A9E\n", false, false),
       zlv::IniEncoding::Utf16LE, ""},
      {"a NUL in a UTF-8 value", std::string("[Options]\nWidth=1\0\n", 19), zlv::IniEncoding::Utf8,
       std::string("1\0", 2)},
      {"NUL padding after UTF-8", "[Options]\nWidth=1\n" + std::string(64, '\0'), zlv::IniEncoding::Utf8, "1"},
      {"one character, no line end", Utf16(U"x", false, false), zlv::IniEncoding::Utf16LE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Decoding yields the text, its encoding and whether there was a mark; EncodeIniFile needs all
    // three to rebuild the same bytes.
    const zlv::IniDecoded d = zlv::DecodeIniFile(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding);
    // IniReadText is given the raw bytes here, not the decoded text, so it has to recognise the
    // encoding by itself.
    EXPECT_EQ(IniReadText(c.bytes, "Options", "Width"), c.width);
    // The exact round trip is asked of the UTF-16 rows: no mark may be reported that was not
    // there, and none may be added on the way back, since these bytes are recognised without one.
    if (c.encoding != zlv::IniEncoding::Utf8) {
      EXPECT_FALSE(d.byteOrderMark);
      EXPECT_EQ(zlv::EncodeIniFile(d), c.bytes) << "written back as it came";
    }
  }
}

// Whatever edits made of a file, it reads back in the encoding it was written in: a
// mark is added where the bytes alone would tell another.
TEST(IniEncoding, AFileReadsBackInTheEncodingItWasWrittenIn) {
  // The first row has 6 NULs in 17 bytes, all at odd offsets (5, 7 and so on to 15), just as
  // little-endian text would. The two Japanese characters have no zero byte in UTF-16, so nothing
  // in the bytes would give them away. The last row is mostly ASCII, is recognised without help
  // and must therefore get no mark.
  const struct {
    const char* what;
    // The text in UTF-8, then the encoding to write, then whether a mark is there. The first row
    // leaves the last two at their defaults.
    zlv::IniDecoded file;
    // For the last row this is the first character of the text itself, which proves that no mark
    // was put before it.
    std::string prefix;  // what the bytes begin with
  } cases[] = {
      {"UTF-8 with NULs enough to pass for UTF-16", {std::string("[F]\na\0b\0c\0d\0e\0f\0\n", 17)}, "\xEF\xBB\xBF"},
      {"UTF-16 without a mark whose text has no ASCII left",
       {"\xE6\x97\xA5\xE6\x9C\xAC", zlv::IniEncoding::Utf16LE, false}, "\xFF\xFE"},
      {"UTF-16 big-endian, the same", {"\xE6\x97\xA5\xE6\x9C\xAC", zlv::IniEncoding::Utf16BE, false}, "\xFE\xFF"},
      {"UTF-16 without a mark that is still known for it", {"[F]\nt=1\n", zlv::IniEncoding::Utf16LE, false},
       std::string("[\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = zlv::EncodeIniFile(c.file);
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
    const zlv::IniDecoded back = zlv::DecodeIniFile(bytes);
    EXPECT_EQ(back.encoding, c.file.encoding);
    // The end of the text is what counts, so the check does not depend on how the decoder treats
    // the mark in front. A result shorter than the original makes substr throw, which fails the
    // test too.
    EXPECT_EQ(back.text.substr(back.text.size() - c.file.text.size()), c.file.text);
  }
}

// Line ends: CR LF, LF and a lone CR each end a line; a file is written back with its
// first one on every line, so that it never holds two kinds.
TEST(IniFile, EveryLineEndIsReadAndOneIsWritten) {
  // The first line end found decides for the whole file: CR LF followed by LF and CR gives CR LF
  // throughout, while LF followed by CR gives LF. A last line without any end stays without one,
  // even when a new key is added after it.
  const struct {
    const char* what;
    std::string start, expected;
  } cases[] = {
      {"CR only", "[Favorites]\rfav1=a\rfav1text=A\r[Options]\rWidth=1\r",
       "[Favorites]\rfav1=a\rfav1text=A\r[Options]\rWidth=5\rHeight=2\r"},
      {"CR only, no final line end", "[Options]\rWidth=1", "[Options]\rWidth=5\rHeight=2"},
      {"CR LF, then LF and CR: all CR LF", "[Options]\r\nWidth=1\nTop=3\rLeft=4\r\n",
       "[Options]\r\nWidth=5\r\nTop=3\r\nLeft=4\r\nHeight=2\r\n"},
      {"LF, then CR: all LF", "[Options]\nWidth=1\rTop=3\n", "[Options]\nWidth=5\nTop=3\nHeight=2\n"},
      {"CR only in UTF-16 without a mark", Utf16(U"[Options]\rWidth=1\r", true, false),
       Utf16(U"[Options]\rWidth=5\rHeight=2\r", true, false)},
  };
  TempDir dir;
  const std::string path = dir.file("config.ini");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each starting text holds Width=1, so this one check shows that a lone CR ends both the
    // header line and the entry.
    EXPECT_EQ(IniReadText(c.start, "Options", "Width"), "1");
    // The second write works on the output of the first. It must therefore find the same line end
    // and, in the UTF-16 row, the same encoding in what the first one produced.
    EXPECT_EQ(IniWriteText(IniWriteText(c.start, "Options", "Width", "5"), "Options", "Height", "2"), c.expected);
    WriteText(path, c.start);
    ASSERT_TRUE(IniWrite(path, "Options", "Width", "5"));
    ASSERT_TRUE(IniWrite(path, "Options", "Height", "2"));
    EXPECT_EQ(ReadText(path), c.expected);
  }
  // A write that changes no value still makes a mixed file whole; a whole one stays untouched.
  WriteText(path, "[Options]\nWidth=1\r\n");
  // Width already is 1, so a shortcut that skips equal values has to look at the line ends as
  // well. The first line ends in LF, so the CR of the second must go.
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "1"));
  EXPECT_EQ(ReadText(path), "[Options]\nWidth=1\n");
}

TEST(IniEncoding, BrokenUtf16IsReadWithoutHarm) {
  // The bytes are built in four parts: a marked little-endian start, the unit D800 (a first
  // surrogate with no second), then "b" and a line end with their own mark cut off, and one odd
  // byte. The length 2 keeps the NUL of the surrogate unit.
  const std::string loneSurrogate = Utf16(U"[F]\nt=a", false) + std::string("\x00\xD8", 2) +
                                    Utf16(U"b\n", false).substr(2) + "\x41";  // and half a unit at the end
  // The lone surrogate becomes one replacement character, U+FFFD, and the text around it is kept;
  // the half unit at the end does not disturb the value.
  EXPECT_EQ(IniReadText(loneSurrogate, "F", "t"), "a\xEF\xBF\xBD" "b");
  // A file that holds a mark and nothing else reads as an empty one.
  EXPECT_EQ(IniReadText(Utf16(U"", true), "F", "t"), "");
}

// A file in the Windows code page is converted whole at its first write, so that no
// file ever holds two encodings; every value, written or not, reads back the same.
TEST(IniEncoding, AFileInTheWindowsCodePageBecomesUtf8Whole) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteText(path, "[Favorites]\r\nfav1text=Caf\xE9\r\nfav2text=cr\xE8me \x80\r\n[Options]\r\nWidth=1\r\n");
  // The write names Width alone, yet both lines under Favorites must change too: E9 becomes C3 A9
  // and 80 becomes E2 82 AC.
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "2"));
  EXPECT_EQ(ReadText(path),
            "[Favorites]\r\nfav1text=Caf\xC3\xA9\r\nfav2text=cr\xC3\xA8me \xE2\x82\xAC\r\n[Options]\r\nWidth=2\r\n");

  // A file that older versions left half in one, half in the other.
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"Favorites", "fav1"}, {"Favorites", "fav1text"}, {"Favorites", "fav2text"},
      {"Favorites", "fav3text"}, {"Favorites", "fav4text"}};
  std::vector<std::string> before;
  // The expected values come from reading the fixture before any write, so this part tests that
  // the conversion changes no value, whatever the values are.
  for (const auto& [section, key] : keys) before.push_back(IniRead(IniFixture("windows1252.ini"), section, key));
  // Works on a copy, which leaves the fixture as it was.
  WriteText(path, ReadText(IniFixture("windows1252.ini")));
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "3"));
  const std::string after = ReadText(path);
  // The whole file is checked and not just the values, since one unconverted byte in a comment or
  // an unread key would leave it in two encodings.
  EXPECT_TRUE(g_utf8_validate(after.data(), static_cast<gssize>(after.size()), nullptr));
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i].second);
    EXPECT_EQ(IniRead(path, keys[i].first, keys[i].second), before[i]);
  }
}

// ---- Files that are no settings file -----------------------------------------------------

// Reading never waits on a FIFO nor reads a device without end; neither is replaced.
TEST(IniFile, OnlyARegularFileIsRead) {
  TempDir dir;
  const std::string fifo = dir.file("config.ini");
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
  // none does.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir.file("zero.ini");
  // A link, so the check has to look at what the path leads to and not at the link itself.
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  // SIGALRM ends the whole test program by default, so the alarm must be switched off again below,
  // or it would strike in a later test.
  alarm(20);  // a read that blocks fails the test instead of hanging it
  for (const std::string& path : {fifo, zero}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(IniRead(path, "Options", "Width"), "");
    EXPECT_FALSE(IniWrite(path, "Options", "Width", "1"));
    zlv::IniWriteBatch batch(path);
    // Here the batch refuses at once, because it has no file it may read as its starting text.
    // With a read-only file it accepts the write and fails at Commit.
    EXPECT_FALSE(batch.Write("Options", "Width", "1"));
  }
  alarm(0);
  // A replacement by renaming would have put a regular file where the link or the FIFO was.
  EXPECT_TRUE(g_file_test(zero.c_str(), G_FILE_TEST_IS_SYMLINK));
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The refused writes must not leave a temporary file behind either.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"config.ini", "zero.ini"}));
}

TEST(IniFile, AFileOverTheSizeLimitIsNeitherReadNorReplaced) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  // The limit itself still counts as readable; one byte more does not.
  for (const size_t size : {zlv::kIniMaxBytes, zlv::kIniMaxBytes + 1}) {
    SCOPED_TRACE(size);
    // The text ends inside a comment with no line end, so all the bytes added next belong to that
    // comment and the entries stay as they are.
    WriteText(path, "[Options]\nWidth=1\n;");
    // Growing a file with truncate fills it with NULs. They fall at even and odd offsets alike, so
    // they do not make the file look like UTF-16.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);  // a comment of NULs up to the size
    const bool readable = size <= zlv::kIniMaxBytes;
    EXPECT_EQ(IniRead(path, "Options", "Width"), readable ? "1" : "");
    EXPECT_EQ(IniWrite(path, "Options", "Height", "2"), readable);
    GStatBuf st;
    ASSERT_EQ(g_stat(path.c_str(), &st), 0);
    // "Height=2" and its line end are 9 bytes. The oversized file must keep its size exactly,
    // which shows it was not cut to the limit and written back.
    EXPECT_EQ(static_cast<size_t>(st.st_size), readable ? size + 9 : size);
  }
}

// The replacement of the file would go through a read-only mark, and the superuser's
// through a read-only folder; neither may. Every way of writing says so, naming the file.
TEST(IniWrite, ReadOnlyFileOrFolderIsLeftAlone) {
  // The permission to replace a file comes from its folder, not from the file, so renaming over a
  // 0444 file would succeed. That is why the file's own mode has to be asked about separately.
  const struct {
    const char* what;
    bool fileThere;
    // The file mode is not used in the row without a file.
    mode_t fileMode, folderMode;
  } cases[] = {
      {"read-only file", true, 0444, 0700},
      {"read-only folder", true, 0644, 0500},
      {"read-only folder without the file", false, 0, 0500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because the mode set on it below would get in the way of the
    // next.
    TempDir dir;
    const std::string path = dir.file("config.ini");
    const std::string old = "[Options]\nWidth=1\n";
    if (c.fileThere) {
      // The file has to be in place before its folder turns read-only, or it could not be created.
      WriteText(path, old);
      ASSERT_EQ(g_chmod(path.c_str(), c.fileMode), 0);
    }
    ASSERT_EQ(g_chmod(dir.path().c_str(), c.folderMode), 0);
    std::string why;
    // Asks without writing, so a caller can warn before there is anything to save. It must agree
    // with what the real writes below do.
    EXPECT_FALSE(zlv::IniCanBeWritten(path, &why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    // Cleared so that the message checked next comes from this call and not from the one before.
    why.clear();
    EXPECT_FALSE(IniWrite(path, "Options", "Width", "2", &why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    {
      // Lock and batch live in their own block, so both are gone before the folder is opened up
      // again; nothing they do at their end can then slip through.
      IniSaveLock lock(path);
      zlv::IniWriteBatch batch(path);
      EXPECT_TRUE(batch.Write("Options", "Width", "3")) << "a batch takes the write in memory";
      why.clear();
      // Writes in a batch touch the disk here and not earlier, so this is the result a caller must
      // check: the true from Write does not mean that anything was saved.
      EXPECT_FALSE(batch.Commit(&why));
      EXPECT_NE(why.find(path), std::string::npos) << why;
    }
    // An ordinary user can remove nothing from a folder without write permission, so it is given
    // back before the folder is cleaned up.
    g_chmod(dir.path().c_str(), 0700);
    // "<missing>" is what ReadText is expected to give for a file that is not there, so a file
    // created against the rules would show.
    EXPECT_EQ(ReadText(path), c.fileThere ? old : "<missing>");
    if (c.fileThere) {
      GStatBuf st;
      ASSERT_EQ(g_stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.fileMode);
    }
    EXPECT_EQ(Names(dir.path()), c.fileThere ? std::set<std::string>{"config.ini"} : std::set<std::string>{});
  }
}

// A file that can be written says so; a link to one is judged by its target.
TEST(IniWrite, WritablePlacesCanBeWritten) {
  TempDir dir;
  EXPECT_TRUE(zlv::IniCanBeWritten(dir.file("config.ini"))) << "no file yet";
  WriteText(dir.file("real.ini"), "[Options]\n");
  // The target of a relative link counts from the folder of the link, not from the folder the test
  // runs in.
  ASSERT_EQ(symlink("real.ini", dir.file("config.ini").c_str()), 0);
  EXPECT_TRUE(zlv::IniCanBeWritten(dir.file("config.ini")));
  ASSERT_EQ(g_chmod(dir.file("real.ini").c_str(), 0444), 0);
  EXPECT_FALSE(zlv::IniCanBeWritten(dir.file("config.ini")));
}

// What a copy killed during its write left is removed at the next save; nothing else.
TEST(IniSaveLock, RemovesOnlyOurOwnStaleTemporaryFiles) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteText(path, "[Options]\nWidth=1\n");
  // A leftover is the file's exact name, a dot and six letters or digits. The first three names
  // fit and must go. The others differ by length, by a character, by a suffix or by the name in
  // front. "backup" has six letters too, so a copy the user made under that name needs its own
  // exception, in each of these letter cases.
  for (const char* name : {"config.ini.Ab3dE9", "config.ini.x9QZ0a", "config.ini.123456", "config.ini.abc",
                           "config.ini.ABCDEFG", "config.ini.AB-DEF", "config.ini.bak", "other.ini.Ab3dE9",
                           "Config.ini.Ab3dE9", "config.ini.Ab3dE9~", "config.ini.backup", "config.ini.BACKUP",
                           "config.ini.Backup"})
    WriteText(dir.file(name), "scrap");
  // This name and the next fit the pattern, but they are a folder and a link and not regular
  // files, so they must stay.
  ASSERT_EQ(g_mkdir(dir.file("config.ini.DIR123").c_str(), 0700), 0);
  ASSERT_EQ(symlink("config.ini", dir.file("config.ini.LINK12").c_str()), 0);
  { IniSaveLock lock(path); }
  // The lock has already been taken and let go by now, so the cleaning needs no write to set it
  // off.
  EXPECT_EQ(Names(dir.path()),
            (std::set<std::string>{"config.ini", "config.ini.abc", "config.ini.ABCDEFG", "config.ini.AB-DEF",
                                   "config.ini.bak", "other.ini.Ab3dE9", "Config.ini.Ab3dE9", "config.ini.Ab3dE9~",
                                   "config.ini.backup", "config.ini.BACKUP", "config.ini.Backup",
                                   "config.ini.DIR123", "config.ini.LINK12"}));
  EXPECT_EQ(ReadText(path), "[Options]\nWidth=1\n");
}

// ---- Round trips ------------------------------------------------------------------------

TEST(IniWrite, LongValueRoundTripsWhole) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  std::string address = "https://www.example.org/search?q=";
  while (address.size() < 300) address += "abcdefghij";
  // The address starts at 33 characters and grows by 10, which gives 303; cutting it makes the
  // length exactly 300.
  address.resize(300);
  ASSERT_TRUE(IniWrite(path, "Favorites", "fav1", address));
  // Each write puts out the whole file again, so this one also has to carry the long line over
  // unharmed.
  ASSERT_TRUE(IniWrite(path, "Favorites", "fav1text", "after"));
  EXPECT_EQ(IniRead(path, "Favorites", "fav1"), address);
  EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), "after");
  const std::string huge(200000, 'x');
  // No length limit on a line may cut this value, either on the way out or on the way back.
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
    // The same key is used for every text, so each round also replaces a value in one script by
    // one in another.
    ASSERT_TRUE(IniWrite(path, "Favorites", "fav1text", t));
    EXPECT_EQ(IniRead(path, "Favorites", "fav1text"), t);
    // The line end is part of the search, so the value must stop there, with nothing added after
    // it.
    EXPECT_NE(ReadText(path).find("fav1text=" + t + "\n"), std::string::npos) << "stored bytes are the UTF-8 bytes";
  }
}

// ---- Replacing the file -----------------------------------------------------------------

TEST(IniWrite, CreatesFileAndRemovingFromNoFileCreatesNothing) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  // There is nothing to remove, so the call succeeds, but it must not leave an empty file behind.
  ASSERT_TRUE(IniWrite(path, "Options", "Width", std::nullopt));
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "1"));
  EXPECT_EQ(ReadText(path), "[Options]\nWidth=1\n");
}

TEST(IniWrite, UnwritablePlacesWriteNothing) {
  TempDir dir;
  WriteText(dir.file("plainfile"), "x");
  // No folder, a "folder" that is a file, and a config.ini that is a folder.
  EXPECT_FALSE(IniWrite(dir.file("missing/config.ini"), "Options", "Width", "1"));
  // The folder part of the path names a regular file, so no temporary file can be made beside the
  // target.
  EXPECT_FALSE(IniWrite(dir.file("plainfile/config.ini"), "Options", "Width", "1"));
  ASSERT_EQ(g_mkdir(dir.file("config.ini").c_str(), 0700), 0);
  EXPECT_FALSE(IniWrite(dir.file("config.ini"), "Options", "Width", "1"));
  // Neither the missing folder nor a temporary file may have been created along the way.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"config.ini", "plainfile"}));
  EXPECT_EQ(ReadText(dir.file("plainfile")), "x");
}

// A write that dies half way (here: the disk "fills" while the new text is being
// written) must leave the previous file exactly as it was, and no scraps beside it.
TEST(IniWrite, InterruptedWriteLeavesOldFileWhole) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string old = "; mine\n[Options]\nWidth=1\n[Favorites]\nfav1=https://a.example/\n";
  WriteText(path, old);

  // The limit on file size applies to a whole process, so the write runs in a child and the test
  // program keeps its own limits.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead, as it would on a full disk.
    signal(SIGXFSZ, SIG_IGN);  // a short write instead of death
    // 4096 bytes leave ample room for the old text but not for the 100000 bytes of the new value,
    // so the write fails part of the way through.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = IniWrite(path, "Favorites", "fav1text", std::string(100000, 'z'));
    // The status is turned round: 0 means that IniWrite reported the failure. _exit skips the exit
    // handlers and buffers inherited from the test program, which would otherwise run or be
    // printed twice.
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to judge, so this comes before the status is
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"config.ini"});
}

TEST(IniWrite, ReplacesTheFileRatherThanEditingIt) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteText(path, "[Options]\nWidth=1\n");
  // A reader holding the old file open keeps seeing a whole old file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(IniWrite(path, "Options", "Width", "22222"));
  char buf[64] = {};
  // The descriptor still refers to the old file, which lives on until it is closed even though its
  // name now leads to the new one. An edit in place would show 22222 here.
  const ssize_t n = pread(fd, buf, sizeof buf, 0);
  close(fd);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "[Options]\nWidth=1\n");
  EXPECT_EQ(ReadText(path), "[Options]\nWidth=22222\n");
}

TEST(IniWrite, KeepsFilePermissions) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteText(path, "[Options]\n");
  // 0640 differs from the 0600 that mkstemp gives and from the 0644 of a common umask, so it is
  // found again below only if the mode was carried over to the new file.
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
  WriteText(target, "[Options]\nWidth=1\n");
  // An absolute link, and a relative link to that link.
  ASSERT_EQ(symlink(target.c_str(), dir.file("abs.ini").c_str()), 0);
  // The path now leads through two links, config.ini to abs.ini to real/settings.ini, and the
  // write has to follow both to the end.
  ASSERT_EQ(symlink("abs.ini", dir.file("config.ini").c_str()), 0);

  ASSERT_TRUE(IniWrite(dir.file("config.ini"), "Options", "Width", "2"));
  // Renaming a new file over the given path would have replaced the link by a regular file and
  // left the target with its old text.
  EXPECT_TRUE(g_file_test(dir.file("config.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_TRUE(g_file_test(dir.file("abs.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ(ReadText(target), "[Options]\nWidth=2\n");
  EXPECT_EQ(IniRead(dir.file("config.ini"), "Options", "Width"), "2");

  // A link whose target does not exist yet: the target is created.
  ASSERT_EQ(symlink("real/new.ini", dir.file("dangling.ini").c_str()), 0);
  // The link cannot be resolved by asking for an existing file, as there is none; its text has to
  // be followed to the place where the file belongs.
  ASSERT_TRUE(IniWrite(dir.file("dangling.ini"), "Options", "Width", "3"));
  EXPECT_TRUE(g_file_test(dir.file("dangling.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ(ReadText(dir.file("real/new.ini")), "[Options]\nWidth=3\n");
}

TEST(IniWrite, LinkLoopWritesNothing) {
  TempDir dir;
  ASSERT_EQ(symlink("b.ini", dir.file("a.ini").c_str()), 0);
  ASSERT_EQ(symlink("a.ini", dir.file("b.ini").c_str()), 0);
  // Following a.ini leads to b.ini and back again, so the search for the target has to give up at
  // some point and report failure.
  EXPECT_FALSE(IniWrite(dir.file("a.ini"), "Options", "Width", "1"));
  EXPECT_TRUE(g_file_test(dir.file("a.ini").c_str(), G_FILE_TEST_IS_SYMLINK));
}

// ---- The save lock ----------------------------------------------------------------------

TEST(IniSaveLock, HeldWithoutLeavingFilesAndNotHeldWithoutFolder) {
  TempDir dir;
  {
    IniSaveLock lock(dir.file("config.ini"));
    EXPECT_TRUE(lock.held());
    // The lock may not show as a file in the settings folder even while it is held.
    EXPECT_TRUE(Names(dir.path()).empty());
  }
  EXPECT_TRUE(Names(dir.path()).empty());
  // The constructor neither throws nor creates the folder; a caller learns from held() that there
  // is no lock.
  IniSaveLock none(dir.file("missing/config.ini"));
  EXPECT_FALSE(none.held());
}

// The second taker waits for the first: what the first leaves before letting go
// is already there when the second gets the lock.
TEST(IniSaveLock, SecondProcessWaitsForTheFirst) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  // The child uses this pipe to say that it has the lock. Without that signal the parent might get
  // there first and find no Owner.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    IniSaveLock lock(path);
    // Each step that can go wrong has its own exit status, 2 to 4, and the parent accepts only 0.
    if (!lock.held()) _exit(2);
    if (write(ready[1], "x", 1) != 1) _exit(3);
    // Gives the parent time to reach its own lock while this one is still held. A lock that did
    // not wait would then read "" for Owner.
    g_usleep(300 * 1000);
    // IniWrite has to work while its own process holds the lock, so it cannot wait for that lock
    // itself.
    const bool ok = IniWrite(path, "Options", "Owner", "first");
    // _exit runs no destructors, so the lock is let go by the end of the process, as it would be
    // after a crash.
    _exit(ok ? 0 : 4);
  }
  // With its own copy of the write end closed, the parent's read returns 0 if the child dies
  // early, instead of waiting for ever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  {
    IniSaveLock lock(path);
    EXPECT_TRUE(lock.held());
    // Read under the lock and before waitpid, so it is the lock and not the end of the child that
    // makes the value visible.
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
      // Taken anew in each round, so the two processes can take turns; within a round, all 20
      // writes happen under one lock.
      IniSaveLock lock(path);
      for (int k = 1; k <= 10; ++k) {
        // Both values carry the tag: copy a writes "a3" for fav3 and "a" for fav3text. Any mix of
        // two saves can thus be seen afterwards.
        if (!IniWrite(path, "Favorites", "fav" + std::to_string(k), tag + std::to_string(k)) ||
            !IniWrite(path, "Favorites", "fav" + std::to_string(k) + "text", tag))
          _exit(1);
      }
    }
  };
  std::vector<pid_t> children;
  // Both children are started before either is waited for, or they would run one after the other
  // and never compete.
  for (const char* tag : {"a", "b"}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      save(tag);
      // The child must leave here, or it would go on with the loop and start children of its own.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write of a save failed";
  }
  // Either copy may be the last one; this value tells which, and everything else is measured
  // against it.
  const std::string last = IniRead(path, "Favorites", "fav1text");
  ASSERT_TRUE(last == "a" || last == "b");
  for (int k = 1; k <= 10; ++k) {
    // If the last save was b's, the file must hold b1 to b10 with b as every text; a single value
    // from a means that the saves overlapped.
    EXPECT_EQ(IniRead(path, "Favorites", "fav" + std::to_string(k)), last + std::to_string(k));
    EXPECT_EQ(IniRead(path, "Favorites", "fav" + std::to_string(k) + "text"), last);
  }
}

}  // namespace
