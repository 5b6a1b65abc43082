// The web engine's options: what a user may type, and their file.
#include "options/engine_options.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace zlv {
namespace {

// The folder is made on the first call and then shared by the tests of this file, so a test that
// needs a fresh file has to choose a name no other test uses.
std::string TempFile(const std::string& name) {
  static const zlv_test::TempDir dir;
  return dir.file(name);
}

using zlv_test::WriteText;

// Options set to known values for the round trip and for the bad-value table. That table looks for
// them as text, such as SeparatorLeft=6120, so a value changed here has to be changed there too.
// The choices that need companions have them: a manual proxy its host and port, the own search its
// address, the home page its address. A value equal to its default would make the bad-value check
// for that option prove nothing.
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
  o.maximized = true;
  return o;
}

TEST(EngineOptions, TypedHomeAddresses) {
  // In the table below, the letter after \xbc is a c, which is itself a hex digit. The literal is
  // split there, since otherwise the escape would swallow the letter.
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
    // The callback answers no to whatever it is asked, so the results do not depend on what lies
    // on the disk. An absolute path is still turned into a file address.
    const Checked got = CheckHomeAddress(c.typed, [](const std::string&) { return false; });
    if (c.kept) {
      EXPECT_TRUE(got.ok()) << got.error;
      EXPECT_EQ(got.value, c.kept);
    } else {
      // A refusal has to carry its reason, because the error text is what tells it apart from a
      // success for the user.
      EXPECT_FALSE(got.ok()) << got.value;
      EXPECT_FALSE(got.error.empty());
    }
  }
  // 5004 characters with no other fault, so it is the length that is refused.
  EXPECT_FALSE(CheckHomeAddress(std::string(5000, 'a') + ".com", nullptr).ok());
}

TEST(EngineOptions, ProxyFields) {
  // Blanks around a host are trimmed and the brackets of an IPv6 address removed, so the stored
  // host is bare. A scheme, a port or a path in this field is refused, not cut off.
  EXPECT_EQ(CheckProxyHost(" proxy.example ").value, "proxy.example");
  EXPECT_EQ(CheckProxyHost("[::1]").value, "::1");
  EXPECT_EQ(CheckProxyHost("10.1.2.3").value, "10.1.2.3");
  for (const char* bad : {"", "http://proxy", "proxy:8080", "pro xy", "a/b"}) EXPECT_FALSE(CheckProxyHost(bad).ok()) << bad;
  // The port must be a whole number from 1 to 65535. "80a" shows that trailing letters refuse it,
  // instead of 80 being taken from the front.
  EXPECT_EQ(ParseProxyPort("8080"), 8080);
  EXPECT_EQ(ParseProxyPort(" 1 "), 1);
  for (const char* bad : {"", "0", "65536", "-1", "80a", "999999"}) EXPECT_FALSE(ParseProxyPort(bad)) << bad;
  EXPECT_EQ(ParseBypassHosts("localhost, 127.0.0.1;*.example.com  10.0.0.0/8 [::1]:80 .lan"),
            (std::vector<std::string>{"localhost", "127.0.0.1", "*.example.com", "10.0.0.0/8", "[::1]:80", ".lan"}));
  // An empty field is a valid list without hosts, which differs from the refusal below, where one
  // bad entry refuses the whole list.
  EXPECT_EQ(ParseBypassHosts(""), std::vector<std::string>{});
  for (const char* bad : {"good, bad host!", "10.0.0.0/x", "http://x"}) EXPECT_FALSE(ParseBypassHosts(bad)) << bad;
  EngineOptions o;
  o.proxyHost = "::1";
  o.proxyPort = 8080;
  // ProxyURI puts the brackets back around an IPv6 host, since without them its colons could not
  // be told from the one before the port.
  EXPECT_EQ(ProxyURI(o), "http://[::1]:8080");
  o.proxyHost = "proxy";
  EXPECT_EQ(ProxyURI(o), "http://proxy:8080");
}

// The choice and the address are kept apart: storing an address changes nothing until the choice
// is HomePage::Address, so a user can switch away and back without typing it again.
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

TEST(EngineOptions, FileRoundTripsAndAnUnreadableFileGivesTheDefaults) {
  // The test does not create sub/folder, so saving has to make the missing folders itself.
  const std::string path = TempFile("sub/folder/internet-options.ini");
  EXPECT_EQ(LoadEngineOptions(path), EngineOptions{}) << "no file yet";
  EXPECT_TRUE(ReadEngineOptions(path).unreadable.empty()) << "a missing file is no problem";
  // The second save replaces the first in the same file, so a value left over from the defaults
  // would show up in the comparison.
  for (const EngineOptions& o : {EngineOptions{}, EveryOptionChanged()}) {
    ASSERT_TRUE(SaveEngineOptions(path, o));
    EXPECT_EQ(LoadEngineOptions(path), o);
    EXPECT_TRUE(ReadEngineOptions(path).ignored.empty());
  }
  GStatBuf st;
  ASSERT_EQ(g_stat(path.c_str(), &st), 0);
  // Masks out the file type and leaves the permission bits: the owner may read and write, and
  // nobody else has access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file by an older copy that lacks keys keeps what it has.
  WriteText(path, "[Privacy]\nJavaScript=false\n");
  // The expected value starts from the defaults and changes the one key the file holds, so an
  // absent key has to count as its default.
  EngineOptions partial;
  partial.javaScript = false;
  EXPECT_EQ(LoadEngineOptions(path), partial);

  // What is no options file at all gives the defaults, and says why.
  for (const std::string& text : {std::string("\x01\x02 not a key file"), std::string("[General\nHomePage=blank\n"),
                                  std::string(2 << 20, '#')}) {
    // The trace is cut to 40 characters because the third text has 2 << 20 = 2097152 of them. A
    // line of # is a comment in a key file, so that text is refused for its size, not for its
    // form.
    SCOPED_TRACE(text.substr(0, 40));
    WriteText(path, text);
    const OptionsRead read = ReadEngineOptions(path);
    EXPECT_EQ(read.values, EngineOptions{});
    EXPECT_FALSE(read.unreadable.empty());
  }
  // Not a regular file: a folder (and a FIFO, which must not block the start).
  const std::string folder = TempFile("a-folder");
  g_mkdir(folder.c_str(), 0700);
  EXPECT_EQ(LoadEngineOptions(folder), EngineOptions{});
  const std::string fifo = TempFile("a-fifo");
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
  // would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(LoadEngineOptions(fifo), EngineOptions{});
}

// One value this program cannot use costs that option alone: it keeps its default, the
// read says which key it was, and every other option is read as written.
TEST(EngineOptions, ABadValueIsIgnoredAlone) {
  const std::string good = FormatEngineOptions(EveryOptionChanged());
  // Gives a copy of the good text with the first match replaced, so each row starts from a file
  // that is right but for one value. If the text to replace is not there, the expectation names it
  // and replace then throws, because npos lies beyond the string's end.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // The lost functions refer to this object, so it has to live as long as the table that holds
  // them.
  const EngineOptions d;
  // The text is a whole options file with one spoiled value, and lost undoes the matching fields
  // in the expected result. Two of the numbers sit at edges: 2147483648 is one more than int32_t
  // can hold, and with SeparatorLeft given twice the later -1 is judged, the option falling back
  // to its default and not to the earlier 6120.
  const struct Case {
    std::string text;
    const char* noted;  // the key the read names
    std::function<void(EngineOptions&)> lost;  // what falls back to its default
  } cases[] = {
      {with("SeparatorLeft=6120", "SeparatorLeft=-500"), "SeparatorLeft=-500 in [Layout]",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SeparatorLeft=6120", "SeparatorLeft=99999999999999"), "SeparatorLeft=99999999999999",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SeparatorLeft=6120", "SeparatorLeft=2147483648"), "SeparatorLeft=2147483648",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SeparatorLeft=6120", "SeparatorLeft=abc"), "SeparatorLeft=abc",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SeparatorLeft=6120", "SeparatorLeft=1e9"), "SeparatorLeft=1e9",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SeparatorLeft=6120", "SeparatorLeft=6120\nSeparatorLeft=-1"), "SeparatorLeft=-1",
       [&](EngineOptions& o) { o.sideSeparatorLeft = d.sideSeparatorLeft; }},
      {with("SideBySide=true", "SideBySide=yes"), "SideBySide=yes in [Layout]",
       [&](EngineOptions& o) { o.sideBySide = d.sideBySide; }},
      {with("Maximized=true", "Maximized=2"), "Maximized=2 in [Window]",
       [&](EngineOptions& o) { o.maximized = d.maximized; }},
      {with("Cookies=never", "Cookies=sometimes"), "Cookies=sometimes",
       [&](EngineOptions& o) { o.cookies = d.cookies; }},
      {with("JavaScript=false", "JavaScript=maybe"), "JavaScript=maybe",
       [&](EngineOptions& o) { o.javaScript = d.javaScript; }},
      {with("SpellChecking=false", "SpellChecking=off"), "SpellChecking=off",
       [&](EngineOptions& o) { o.spellChecking = d.spellChecking; }},
      {with("ProxyPort=3128", "ProxyPort=70000"), "ProxyPort=70000",
       [&](EngineOptions& o) {  // a manual proxy without its port is no proxy at all
         o.proxyPort = d.proxyPort;
         o.proxy = d.proxy;
       }},
      {with("ProxyHost=proxy.example.net", "ProxyHost=evil host"), "ProxyHost=evil host",
       [&](EngineOptions& o) {
         // The choice of a manual proxy falls with its host, but the valid port 3128 is kept, as
         // each value is judged by itself.
         o.proxyHost = d.proxyHost;
         o.proxy = d.proxy;
       }},
      {with("Engine=own", "Engine=altavista"), "Engine=altavista", [&](EngineOptions& o) { o.search = d.search; }},
      {with("Address=https://search.example/?q=%s", "Address=https://search.example/"), "Address=https://search.example/",
       [&](EngineOptions& o) {
         // An own search address has to contain %s, the place for the words searched for. Without
         // it the address is dropped, and with it the choice of the own engine.
         o.searchAddress = d.searchAddress;
         o.search = d.search;
       }},
      {with("Days=30", "Days=0"), "Days=0", [&](EngineOptions& o) { o.historyDays = d.historyDays; }},
      {with("Days=30", "Days=-5"), "Days=-5", [&](EngineOptions& o) { o.historyDays = d.historyDays; }},
      {with("Days=30", "Days=99999"), "Days=99999", [&](EngineOptions& o) { o.historyDays = d.historyDays; }},
      {with("HomeAddress=https://example.org/start", "HomeAddress=javascript:alert(1)"), "HomeAddress=javascript",
       [&](EngineOptions& o) {
         // A home page of the kind Address cannot stand without its address, so both go back to
         // their defaults.
         o.homeAddress = d.homeAddress;
         o.home = d.home;
       }},
      {with("DownloadFolder=/tmp/saved here", "DownloadFolder=relative/path"), "DownloadFolder=relative/path",
       [&](EngineOptions& o) { o.downloadFolder = d.downloadFolder; }},
      {with("ProxyBypass=localhost;*.corp.example;10.0.0.0/8;", "ProxyBypass=ok;not ok!;"), "ProxyBypass=ok;not ok!;",
       [&](EngineOptions& o) { o.proxyBypass = d.proxyBypass; }},
      {with("AtStart=last-pages", "AtStart=last-pages\xff"), "AtStart=last-pages\xef\xbf\xbd",
       [&](EngineOptions& o) { o.atStart = d.atStart; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const OptionsRead read = ParseEngineOptions(c.text);
    EXPECT_TRUE(read.unreadable.empty()) << read.unreadable;
    // The whole set of options is compared, not just the spoiled one, so a bad value that also
    // disturbed another option would fail here.
    EngineOptions want = EveryOptionChanged();
    c.lost(want);
    EXPECT_EQ(read.values, want);
    // Stops before front() is called on an empty list, which would be undefined.
    ASSERT_FALSE(read.ignored.empty());
    EXPECT_NE(read.ignored.front().find(c.noted), std::string::npos) << read.ignored.front();
  }
  // A huge value is named, not quoted whole.
  const OptionsRead huge = ParseEngineOptions("[Layout]\nSeparatorLeft=" + std::string(100000, '9') + "\n");
  // The value has 100000 digits, yet the note about it must stay under 100 characters.
  ASSERT_EQ(huge.ignored.size(), 1u);
  EXPECT_LT(huge.ignored[0].size(), 100u);
}

// A change writes that change alone into the file as it stands: another copy's change
// since, a value this copy could not read and a key it does not know all stay.
TEST(EngineOptions, AChangeKeepsWhatItDidNotChange) {
  const std::string path = TempFile("changed-internet-options.ini");
  WriteText(path,
            "# the user's own note\n[General]\nHomePage=blank\nFutureKey=kept\n[Layout]\nSeparatorLeft=-500\n"
            "[Privacy]\nCookies=never\n");
  // This snapshot is the base for the saves below: SaveChangedOptions writes what differs between
  // its second and third argument, not what differs from the file. The unusable -500 reads as 0
  // and is the same in both, so it is not written over.
  const EngineOptions before = LoadEngineOptions(path);  // what this copy read
  EXPECT_EQ(before.home, HomePage::Blank);
  EXPECT_EQ(before.sideSeparatorLeft, 0);
  // Another copy turns JavaScript off meanwhile.
  EngineOptions other = before;
  other.javaScript = false;
  ASSERT_TRUE(SaveChangedOptions(path, before, other));
  // This copy changes the search engine only.
  EngineOptions after = before;
  // This copy still believes JavaScript is on. As that field is equal in before and after, the
  // save leaves it out, and the false written by the other copy survives.
  after.search = SearchEngine::Bing;
  ASSERT_TRUE(SaveChangedOptions(path, before, after));
  // The raw text is searched because a note and an unknown key leave no trace in the values read
  // back.
  const std::string text = zlv_test::ReadText(path);
  for (const char* kept : {"# the user's own note", "FutureKey=kept", "SeparatorLeft=-500", "Cookies=never",
                           "JavaScript=false", "Engine=bing", "HomePage=blank"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
  EXPECT_EQ(text.find("HomeAddress"), std::string::npos) << "nothing else was written:\n" << text;

  // A choice that needs its companions writes them with it.
  EngineOptions proxy = after;
  proxy.proxy = ProxyMode::Manual;
  proxy.proxyHost = "proxy.example";
  proxy.proxyPort = 8080;
  ASSERT_TRUE(SaveChangedOptions(path, after, proxy));
  // The result is this copy's options with one difference, the JavaScript setting that the other
  // copy turned off and this one has not read.
  EngineOptions want = proxy;
  want.javaScript = false;
  EXPECT_EQ(LoadEngineOptions(path), want);

  // A file that is no key file is kept aside before anything replaces it.
  const std::string damaged = "\x01\x02 not a key file";
  WriteText(path, damaged);
  // Starts from the defaults, so whatever differs from them in after is written to the new file:
  // the blank home page, the cookie rule and the search engine. That is enough for the file to
  // read back equal to after, while the damaged text lies beside it under the name ending in
  // .unreadable.
  ASSERT_TRUE(SaveChangedOptions(path, EngineOptions{}, after));
  EXPECT_EQ(zlv_test::ReadText(path + ".unreadable"), damaged);
  EXPECT_EQ(LoadEngineOptions(path), after);

  // A file that cannot be replaced says why.
  const std::string folder = TempFile("a-folder-in-the-way");
  // A folder at the file's path cannot be replaced by a file, which makes the save fail without
  // relying on permissions that would not hold back a test run as root.
  g_mkdir(folder.c_str(), 0700);
  std::string why;
  EXPECT_FALSE(SaveChangedOptions(folder, before, after, &why));
  EXPECT_FALSE(why.empty());
}

TEST(EngineOptions, SpellingLanguagesComeFromTheLocale) {
  using L = std::vector<std::string>;
  // The names run from the preferred to the less preferred, each followed by its shorter forms.
  // The encoding and the modifier are cut off and repeats dropped. A bare language counts only if
  // it has not come with a country already: after pt_BR the name pt adds nothing, while nl is
  // kept. When no usable name is left, the answer is en_US.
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

namespace zlv {
namespace {

TEST(AdBlockingOptions, ListsAndSitesAreReadWholeOrLeftOut) {
  // A missing key and an empty one differ: without FilterLists the default list applies, while
  // "FilterLists=" means no lists at all. A list with one bad entry is left out as a whole, so the
  // default comes back and the good entry is not used alone. Such a key counts as one ignored
  // value.
  const struct {
    const char* what;
    std::string text;
    bool blockAds;
    std::vector<std::string> lists, allowed;
    size_t ignored;
  } cases[] = {
      {"none given: on, with EasyList", "", true, {kEasyListAddress}, {}, 0},
      {"off", "[Privacy]\nBlockAds=false\n", false, {kEasyListAddress}, {}, 0},
      {"lists of each kind", "[Privacy]\nFilterLists=https://a.example/l.json;file:///home/me/l.json;\n", true,
       {"https://a.example/l.json", "file:///home/me/l.json"}, {}, 0},
      {"no list at all", "[Privacy]\nFilterLists=\n", true, {}, {}, 0},
      {"one list that is no address leaves the key out", "[Privacy]\nFilterLists=https://a.example/l.json;ftp://x/;\n",
       true, {kEasyListAddress}, {}, 1},
      {"allowed sites", "[Privacy]\nAdsAllowedOn=news.example;127.0.0.1;\n", true, {kEasyListAddress},
       {"news.example", "127.0.0.1"}, 0},
      {"a site that is no host name", "[Privacy]\nAdsAllowedOn=news.example;a/b;\n", true, {kEasyListAddress}, {}, 1},
      {"a yes that is no Boolean", "[Privacy]\nBlockAds=sometimes\n", true, {kEasyListAddress}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OptionsRead read = ParseEngineOptions(c.text);
    EXPECT_EQ(read.values.blockAds, c.blockAds);
    EXPECT_EQ(read.values.filterLists, c.lists);
    EXPECT_EQ(read.values.adsAllowedOn, c.allowed);
    EXPECT_EQ(read.ignored.size(), c.ignored);
    // What is written reads back as the same.
    EXPECT_EQ(ParseEngineOptions(FormatEngineOptions(read.values)).values, read.values);
  }
}

TEST(AdBlockingOptions, AnAllowedSiteAllowsItsSubdomainsOnly) {
  EngineOptions o;
  o.adsAllowedOn = {"example.org"};
  const struct {
    const char* uri;
    bool allowed;
  } cases[] = {
      {"https://example.org/news", true},       {"https://www.example.org/", true},
      {"http://EXAMPLE.org:8080/", true},      {"https://notexample.org/", false},
      {"https://example.org.evil.test/", false}, {"about:blank", false},
      {"not an address", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(AdsAllowed(o, c.uri), c.allowed);
  }
}

TEST(AdBlockingOptions, TypedListsAreDividedByBlanksOrCommas) {
  // Several separators in a row count as one, and the repeated first address is dropped while the
  // order of the others stays.
  EXPECT_EQ(ParseFilterLists(" https://a.example/1.json,  http://b.example/2.json https://a.example/1.json "),
            (std::vector<std::string>{"https://a.example/1.json", "http://b.example/2.json"}));
  EXPECT_EQ(ParseFilterLists(""), std::vector<std::string>{});
  // One unusable address refuses the whole input with nullopt. This differs from empty input,
  // which is a valid choice of no lists, so a caller has to test for a value before looking at the
  // list's size.
  EXPECT_EQ(ParseFilterLists("https://a.example/1.json javascript:alert(1)"), std::nullopt);
}

}  // namespace
}  // namespace zlv
