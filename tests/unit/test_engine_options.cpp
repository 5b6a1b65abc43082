// The web engine's options: what a user may type, and their file.
#include "options/engine_options.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace zlv {
namespace {

// The folder is made on the first call and shared by all later calls in the process. Asking twice
// for one name therefore gives the same file, so tests that must not affect each other need
// different names.
std::string TempFile(const std::string& name) {
  static const zlv_test::TempDir dir;
  return dir.file(name);
}

using zlv_test::WriteText;

// Gives the round trip a value for each option that a lost key would betray. An option added to
// EngineOptions needs a line here as well, or the round trip does not exercise it. The damaged
// texts further down search for these exact values, so changing one means changing its rows there.
EngineOptions EveryOptionChanged() {
  EngineOptions o;
  o.home = HomePage::Address;
  o.homeAddress = "https://example.org/start";
  o.atStart = AtStart::LastPages;
  o.cookies = CookiePolicy::Never;
  o.javaScript = false;
  o.spellChecking = false;
  o.downloadFolder = "/tmp/saved here";
  o.proxy = ProxyMode::Manual;
  o.proxyHost = "proxy.example.net";
  o.proxyPort = 3128;
  o.proxyBypass = {"localhost", "*.corp.example", "10.0.0.0/8"};
  o.search = SearchEngine::Own;
  o.searchAddress = "https://search.example/?q=%s";
  o.historyDays = 30;
  o.sideBySide = true;
  o.sideSeparatorLeft = 6120;
  return o;
}

TEST(EngineOptions, TypedHomeAddresses) {
  struct Case {
    const char* typed;
    const char* kept;  // nullptr: refused
  } cases[] = {
      {"example.com", "https://example.com"},
      {"  http://localhost:8080/a?b#c ", "http://localhost:8080/a?b#c"},
      {"https://b\xc3\xbc" "cher.example/", "https://b\xc3\xbc" "cher.example/"},
      {"file:///tmp/page.html", "file:///tmp/page.html"},
      {"/tmp/page.html", "file:///tmp/page.html"},
      {"", nullptr},
      {"   ", nullptr},
      {"exa mple.com", nullptr},
      {"javascript:alert(1)", nullptr},
      {"zelvane://start/", nullptr},
      {"data:text/html,hi", nullptr},
      {"https://", nullptr},
      {"http://-bad-.example/", nullptr},
      {"http://a..b/", nullptr},
      {"https://example.com/\x01", nullptr},
      {"file:///", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The callback answers false for any string, so no row depends on a positive answer from it.
    const Checked got = CheckHomeAddress(c.typed, [](const std::string&) { return false; });
    if (c.kept) {
      EXPECT_TRUE(got.ok()) << got.error;
      EXPECT_EQ(got.value, c.kept);
    } else {
      EXPECT_FALSE(got.ok()) << got.value;
      EXPECT_FALSE(got.error.empty());
    }
  }
  // 5004 characters are refused, here with no callback to ask.
  EXPECT_FALSE(CheckHomeAddress(std::string(5000, 'a') + ".com", nullptr).ok());
}

TEST(EngineOptions, ProxyFields) {
  EXPECT_EQ(CheckProxyHost(" proxy.example ").value, "proxy.example");
  // The brackets of an IPv6 address are taken off for keeping, and ProxyURI puts them back.
  EXPECT_EQ(CheckProxyHost("[::1]").value, "::1");
  EXPECT_EQ(CheckProxyHost("10.1.2.3").value, "10.1.2.3");
  for (const char* bad : {"", "http://proxy", "proxy:8080", "pro xy", "a/b"}) EXPECT_FALSE(CheckProxyHost(bad).ok()) << bad;
  EXPECT_EQ(ParseProxyPort("8080"), 8080);
  EXPECT_EQ(ParseProxyPort(" 1 "), 1);
  // Ports run from 1 to 65535, and the whole text must be a number: "80a" is refused rather than
  // read as 80.
  for (const char* bad : {"", "0", "65536", "-1", "80a", "999999"}) EXPECT_FALSE(ParseProxyPort(bad)) << bad;
  // Commas, semicolons and blanks all separate hosts, and each entry is kept as typed, including
  // brackets and a port.
  EXPECT_EQ(ParseBypassHosts("localhost, 127.0.0.1;*.example.com  10.0.0.0/8 [::1]:80 .lan"),
            (std::vector<std::string>{"localhost", "127.0.0.1", "*.example.com", "10.0.0.0/8", "[::1]:80", ".lan"}));
  EXPECT_EQ(ParseBypassHosts(""), std::vector<std::string>{});
  // One bad entry refuses the whole list, so the "good" in the first row is not kept. This result
  // differs from the empty list that an empty text gives.
  for (const char* bad : {"good, bad host!", "10.0.0.0/x", "http://x"}) EXPECT_FALSE(ParseBypassHosts(bad)) << bad;
  EngineOptions o;
  o.proxyHost = "::1";
  o.proxyPort = 8080;
  // Without the brackets, the colons of the address would run into the one before the port.
  EXPECT_EQ(ProxyURI(o), "http://[::1]:8080");
  o.proxyHost = "proxy";
  EXPECT_EQ(ProxyURI(o), "http://proxy:8080");
}

TEST(EngineOptions, HomePageFollowsTheChoice) {
  EngineOptions o;
  EXPECT_EQ(HomePageURI(o), "zelvane://start/");
  o.homeAddress = "https://example.org/";
  EXPECT_EQ(HomePageURI(o), "zelvane://start/") << "an address kept aside is not the home page";
  o.home = HomePage::Blank;
  EXPECT_EQ(HomePageURI(o), "about:blank");
  o.home = HomePage::Address;
  EXPECT_EQ(HomePageURI(o), "https://example.org/");
}

TEST(EngineOptions, FileRoundTripsAndDamageGivesTheDefaults) {
  const std::string path = TempFile("sub/folder/internet-options.ini");
  EXPECT_EQ(LoadEngineOptions(path), EngineOptions{}) << "no file yet";
  // The second round overwrites the file of the first, so nothing of the defaults may linger in
  // it.
  for (const EngineOptions& o : {EngineOptions{}, EveryOptionChanged()}) {
    ASSERT_TRUE(SaveEngineOptions(path, o));
    EXPECT_EQ(LoadEngineOptions(path), o);
  }
  GStatBuf st;
  ASSERT_EQ(g_stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: only the owner may read or
  // write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file by an older copy that lacks keys keeps what it has.
  WriteText(path, "[Privacy]\nJavaScript=false\n");
  // A missing key takes its default, unlike a key with a bad value, which costs the whole file.
  EngineOptions partial;
  partial.javaScript = false;
  EXPECT_EQ(LoadEngineOptions(path), partial);

  // Any value this program would not write spoils the whole file, not just its key.
  const std::string good = FormatEngineOptions(EveryOptionChanged());
  // Replaces the first match only. The rows for the search address spell out its old value,
  // because "Address=" alone is also the end of "HomeAddress=". If the text is not found, the
  // expectation names it and the replace then throws, so a change in the file format cannot turn a
  // row into a test of undamaged text.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // The rows that empty an address do so while that address is in use, with the home set to
  // Address and the engine to "own". The last row is 2 MiB of "#", a single comment line in a key
  // file.
  const std::string damaged[] = {
      "\x01\x02 not a key file",
      "[General\nHomePage=blank\n",
      with("Cookies=never", "Cookies=sometimes"),
      with("JavaScript=false", "JavaScript=maybe"),
      with("SpellChecking=false", "SpellChecking=off"),
      with("ProxyPort=3128", "ProxyPort=70000"),
      with("Engine=own", "Engine=altavista"),
      with("Address=https://search.example/?q=%s", "Address=https://search.example/"),
      with("Address=https://search.example/?q=%s", "Address="),
      with("Days=30", "Days=0"),
      with("Days=30", "Days=-5"),
      with("Days=30", "Days=99999"),
      with("SideBySide=true", "SideBySide=sideways"),
      with("SeparatorLeft=6120", "SeparatorLeft=-40"),
      with("SeparatorLeft=6120", "SeparatorLeft=1e9"),
      with("ProxyHost=proxy.example.net", "ProxyHost=evil host"),
      with("HomeAddress=https://example.org/start", "HomeAddress=javascript:alert(1)"),
      with("HomeAddress=https://example.org/start", "HomeAddress="),
      with("DownloadFolder=/tmp/saved here", "DownloadFolder=relative/path"),
      with("ProxyBypass=localhost;*.corp.example;10.0.0.0/8;", "ProxyBypass=ok;not ok!;"),
      std::string(2 << 20, '#'),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 80));
    WriteText(path, text);
    EXPECT_EQ(LoadEngineOptions(path), EngineOptions{});
  }

  // Not a regular file: a folder (and a FIFO, which must not block the start).
  const std::string folder = TempFile("a-folder");
  g_mkdir(folder.c_str(), 0700);
  EXPECT_EQ(LoadEngineOptions(folder), EngineOptions{});
  const std::string fifo = TempFile("a-fifo");
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a load that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(LoadEngineOptions(fifo), EngineOptions{});
}

TEST(EngineOptions, AnotherCopysChangesSurviveThisCopysChange) {
  const EngineOptions before;  // what this copy loaded
  EngineOptions after = before;
  after.javaScript = false;  // what this copy changed
  EngineOptions onDisk = before;
  onDisk.cookies = CookiePolicy::Never;  // what another copy wrote meanwhile
  onDisk.home = HomePage::Blank;
  EngineOptions want = onDisk;
  want.javaScript = false;
  // Only fields that differ between before and after are carried over. JavaScript differs, so it
  // becomes false; the cookies and home page are equal in both, so the values on disk stay.
  EXPECT_EQ(MergeChangedOptions(onDisk, before, after), want);
}

TEST(EngineOptions, SpellingLanguagesComeFromTheLocale) {
  using L = std::vector<std::string>;
  // Names are listed from the most specific form to the least. Encoding and modifier are dropped,
  // and repeats collapse into one. A bare language counts only if no form with a country came
  // before it, so "pt" after "pt_BR" is dropped but "nl" stays. When nothing usable is left, the
  // result is "en_US".
  const struct {
    const char* what;
    L names, languages;
  } cases[] = {
      {"one locale", {"de_AT.UTF-8", "de_AT", "de.UTF-8", "de", "C"}, {"de_AT"}},
      {"a modifier", {"ca_ES.UTF-8@valencia", "ca_ES@valencia", "ca_ES", "ca@valencia", "ca", "C"}, {"ca_ES"}},
      {"LANGUAGE lists two", {"fr_CA.UTF-8", "fr_CA", "fr", "en_GB", "en", "C"}, {"fr_CA", "en_GB"}},
      {"a language without a country", {"pt_BR", "pt", "nl", "C"}, {"pt_BR", "nl"}},
      {"three-letter codes", {"ast_ES.UTF-8", "ast_ES", "ast", "C"}, {"ast_ES"}},
      {"the C locale", {"C"}, {"en_US"}},
      {"POSIX and C.UTF-8", {"C.UTF-8", "POSIX", "C"}, {"en_US"}},
      {"nothing at all", {}, {"en_US"}},
      {"junk", {"", "_", "x", "DE_de", "d3_DE"}, {"en_US"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpellingLanguages(c.names), c.languages);
  }
}

}  // namespace
}  // namespace zlv
