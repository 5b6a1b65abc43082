// Installing: `cmake --install` into a prefix, and the per-user install script, checked
// on the files they leave and by the desktop's own validators; and the installed
// program, started through its link or its desktop entry, keeping config.ini in its
// real folder.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the real install commands as child processes and judges them by what they leave on disk.
// The prefix install runs once and its tests share the stored result, while the per-user script
// runs inside each test against a new throwaway home. Both kinds go through the same check of
// desktop files, icons and metainfo. The later tests also start the installed program through its
// link, its desktop entry or a web link. They find its process by executable, wait for its window,
// signal it and wait for its end before they look further.
const std::string kAppId = "org.example.Zelvane";
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Below share/ (the prefix's, or the user's data folder).
std::vector<std::string> DataFiles() {
  // The paths are relative so that one list serves the prefix, the default data folder and a
  // custom one. It comes to ten files: three fixed ones and one PNG for each of the seven sizes.
  std::vector<std::string> files = {"applications/" + kAppId + ".desktop", "metainfo/" + kAppId + ".metainfo.xml",
                                    "icons/hicolor/scalable/apps/" + kAppId + ".svg"};
  for (int s : kIconSizes)
    files.push_back("icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) + "/apps/" + kAppId + ".png");
  return files;
}

// A status of -1 means that the program could not be started or did not exit by itself. The output
// is standard output followed by standard error, not interleaved, or the reason why the start
// failed.
struct Result {
  int status = -1;
  std::string output;
};

// Runs a program; `env` entries are NAME=VALUE to set or NAME alone to unset.
Result RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                  const std::string& cwd = "") {
  // This is a copy of the environment, so the changes reach the child and not the test process.
  // Entries apply in order, and the last one for a name wins.
  gchar** envp = g_get_environ();
  for (const std::string& e : env) {
    const size_t eq = e.find('=');
    // Both calls take over the array and may return another, so the result has to be stored back.
    // The split is at the first equals sign: DBUS_SESSION_BUS_ADDRESS=unix:path=x sets the value
    // unix:path=x.
    envp = eq == std::string::npos ? g_environ_unsetenv(envp, e.c_str())
                                   : g_environ_setenv(envp, e.substr(0, eq).c_str(), e.c_str() + eq + 1, TRUE);
  }
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlive the call. The spawn needs a null
  // pointer after the last one.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Result r;
  gchar *out = nullptr, *err = nullptr;
  gint wait = 0;
  GError* error = nullptr;
  // This returns only when the child has ended and its output pipes are closed. A background
  // program that inherited the pipes would hold the test here, so commands that leave one running
  // redirect its output.
  if (g_spawn_sync(cwd.empty() ? nullptr : cwd.c_str(), args.data(), envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                   &out, &err, &wait, &error)) {
    // The value from the spawn is a wait status, not an exit code. A child ended by a signal
    // becomes -1 and so can't pass for a success.
    r.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    r.output = std::string(out ? out : "") + (err ? err : "");
  } else {
    r.output = error->message;
    g_error_free(error);
  }
  g_free(out);
  g_free(err);
  g_strfreev(envp);
  return r;
}

bool Have(const char* program) {
  gchar* p = g_find_program_in_path(program);
  g_free(p);
  return p != nullptr;
}

// A file that is missing or can't be opened reads as an empty string, so a comparison fails with a
// message instead of an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A fresh folder whose path holds a space, as many home folders do.
fs::path TempFolder() {
  gchar* d = g_dir_make_tmp("zlv install XXXXXX", nullptr);
  fs::path p = d ? d : "/tmp";
  g_free(d);
  return p;
}

// The first 24 bytes are enough: an 8-byte signature, a 4-byte chunk length, the name IHDR at 12,
// the width at 16 and the height at 20. A missing, short or different file gives no size, which
// never equals an expected one.
std::optional<std::pair<int, int>> PngSize(const fs::path& p) {
  const std::string head = ReadAll(p).substr(0, 24);
  if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto be32 = [&](size_t at) {
    int v = 0;
    // PNG numbers have the high byte first. The cast matters where char is signed: the width 128
    // ends in the byte 0x80, which would otherwise extend to a negative number.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  return std::pair{be32(16), be32(20)};
}

// The command line the desktop runs for the entry, as GLib parses it.
std::vector<std::string> DesktopExec(const fs::path& entry) {
  GKeyFile* kf = g_key_file_new();
  std::vector<std::string> argv;
  if (g_key_file_load_from_file(kf, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    gchar* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
    gchar** parsed = nullptr;
    // The parser removes quotes as a shell does, so a path with a space stays one argument only if
    // the entry quotes it. It knows nothing of field codes, so %U comes through unchanged. An
    // unreadable entry or a missing key leaves the list empty.
    if (exec && g_shell_parse_argv(exec, nullptr, &parsed, nullptr))
      for (gchar** a = parsed; *a; ++a) argv.push_back(*a);
    g_strfreev(parsed);
    g_free(exec);
  }
  g_key_file_free(kf);
  return argv;
}

// An unreadable entry and a missing key both give an empty string. A list value comes back whole,
// with its closing semicolon.
std::string DesktopKey(const fs::path& entry, const char* key) {
  GKeyFile* kf = g_key_file_new();
  std::string value;
  if (g_key_file_load_from_file(kf, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    gchar* v = g_key_file_get_string(kf, "Desktop Entry", key, nullptr);
    value = v ? v : "";
    g_free(v);
  }
  g_key_file_free(kf);
  return value;
}

// Every file the install must leave, checked the same way for both kinds of install.
void ExpectDesktopFiles(const fs::path& share, const fs::path& program) {
  for (const std::string& f : DataFiles()) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(fs::is_regular_file(share / f));
    // file_size throws for a missing file, so a missing one counts as 0 bytes and the loop goes on
    // to report the others.
    EXPECT_GT(fs::exists(share / f) ? fs::file_size(share / f) : 0, 0u);
  }
  for (int s : kIconSizes) {
    const fs::path png = share / "icons/hicolor" / (std::to_string(s) + "x" + std::to_string(s)) / "apps" / (kAppId + ".png");
    // The image itself must have the size its folder promises. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(PngSize(png), (std::pair{s, s})) << png;
  }
  EXPECT_EQ(ReadAll(share / "icons/hicolor/scalable/apps" / (kAppId + ".svg")),
            ReadAll(fs::path(ZLV_SOURCE_DIR) / "resources/icons/zelvane.svg"));
  // The entry has to name the program by its full path as a single argument. For the user install
  // that is the file in the program folder, not the link in the bin folder.
  const fs::path entry = share / "applications" / (kAppId + ".desktop");
  // A launcher or another program hands over the addresses to open.
  EXPECT_EQ(DesktopExec(entry), (std::vector<std::string>{program.string(), "%U"}));
  EXPECT_EQ(DesktopKey(entry, "MimeType"),
            "text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;");
  // The icon is given by its theme name, without folder or suffix, so the desktop can choose among
  // the installed sizes.
  EXPECT_EQ(DesktopKey(entry, "Icon"), kAppId);
  EXPECT_NE(ReadAll(share / "metainfo" / (kAppId + ".metainfo.xml"))
                .find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------
class PrefixInstall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = TempFolder() / "my prefix";
    // The result is only stored here. Each test asserts its status first, so a failed install
    // shows its output there.
    install_ = RunProgram({ZLV_CMAKE, "--install", ZLV_BUILD_DIR, "--prefix", prefix_.string()});
  }
  static void TearDownTestSuite() { fs::remove_all(prefix_.parent_path()); }
  static fs::path prefix_;
  static Result install_;
};
fs::path PrefixInstall::prefix_;
Result PrefixInstall::install_;

TEST_F(PrefixInstall, GivesTheProgramInThePrefixAndEveryDesktopFileBelowIt) {
  ASSERT_EQ(install_.status, 0) << install_.output;
  EXPECT_EQ(access((prefix_ / "ZLV").c_str(), X_OK), 0);
  EXPECT_FALSE(fs::exists(prefix_ / "config.ini")) << "settings come from the program, never from the install";
  ExpectDesktopFiles(prefix_ / "share", prefix_ / "ZLV");
}

TEST_F(PrefixInstall, DesktopEntryPassesDesktopFileValidate) {
  ASSERT_EQ(install_.status, 0) << install_.output;
  if (!Have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  const Result r = RunProgram({"desktop-file-validate", (prefix_ / "share/applications" / (kAppId + ".desktop")).string()});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "") << "warnings count too";
}

TEST_F(PrefixInstall, MetainfoPassesAppstreamValidate) {
  ASSERT_EQ(install_.status, 0) << install_.output;
  if (!Have("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (appstream)";
  // Without network access the verdict doesn't depend on whether the addresses in the metainfo can
  // be reached.
  const Result r =
      RunProgram({"appstreamcli", "validate", "--no-net", (prefix_ / "share/metainfo" / (kAppId + ".metainfo.xml")).string()});
  EXPECT_EQ(r.status, 0) << r.output;
}

// ---------------------------------------------------------------------------------
class UserInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = TempFolder() / "home";
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_.parent_path()); }
  Result Install(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    args.insert(args.begin(), std::string(ZLV_SOURCE_DIR) + "/tools/install-user.sh");
    // These go after the caller's entries, so the throwaway home and the build folder win over
    // anything passed in.
    env.insert(env.end(), {"HOME=" + home_.string(), "ZLV_BUILD=" + std::string(ZLV_BUILD_DIR)});
    // Unless the caller sets XDG_DATA_HOME, it is unset for the script. A value inherited from the
    // session would otherwise send the desktop files outside the throwaway home.
    if (std::none_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("XDG_DATA_HOME=", 0) == 0; }))
      env.push_back("XDG_DATA_HOME");
    return RunProgram(args, env);
  }
  fs::path Opt() const { return home_ / ".local/opt/zelvane"; }
  fs::path Link() const { return home_ / ".local/bin/ZLV"; }
  fs::path home_;
};

TEST_F(UserInstall, PutsTheProgramFolderTheLinkAndTheDesktopFilesInTheUsersFolders) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    fs::path share;
  };
  const fs::path custom = home_ / "my data";
  // Both cases use the same home, so the second run also installs over the program folder and link
  // left by the first.
  for (const Case& c : {Case{"default data folder", {}, home_ / ".local/share"},
                        Case{"XDG_DATA_HOME", {"XDG_DATA_HOME=" + custom.string()}, custom}}) {
    SCOPED_TRACE(c.name);
    const Result r = Install({}, c.env);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(access((Opt() / "ZLV").c_str(), X_OK), 0);
    ASSERT_TRUE(fs::is_symlink(Link()));
    // Both sides are resolved, so a symbolic link higher up in the temporary path can't make equal
    // files look different.
    EXPECT_EQ(fs::canonical(Link()), fs::canonical(Opt() / "ZLV"));
    ExpectDesktopFiles(c.share, Opt() / "ZLV");
  }
}

TEST_F(UserInstall, UpdateKeepsTheSettingsAndUninstallLeavesOnlyThem) {
  const Result first = Install();
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string settings = "[Favorites]\nfav1=https://www.example.org/\nfav1text=Mine\n";
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the script runs again.
  std::ofstream(Opt() / "config.ini") << settings;

  const Result again = Install();
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ReadAll(Opt() / "config.ini"), settings);
  EXPECT_TRUE(fs::is_symlink(Link()));

  const Result gone = Install({"--uninstall"});
  ASSERT_EQ(gone.status, 0) << gone.output;
  EXPECT_FALSE(fs::exists(Opt() / "ZLV"));
  // is_symlink looks at the link itself. With its target already gone, exists would report a
  // dangling link as absent.
  EXPECT_FALSE(fs::is_symlink(Link()));
  for (const std::string& f : DataFiles()) EXPECT_FALSE(fs::exists(home_ / ".local/share" / f)) << f;
  EXPECT_EQ(ReadAll(Opt() / "config.ini"), settings);
}

TEST_F(UserInstall, LeavesAnythingElseCalledZlvInTheBinFolderAlone) {
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case& c : {Case{"a file of the user's", false}, Case{"a link to another program", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home_);
    fs::create_directories(Link().parent_path());
    const fs::path other = home_ / "other-ZLV";
    // In the first case the user's file itself has the link's name; in the second it lies
    // elsewhere and a link with that name points to it.
    std::ofstream(c.link ? other : Link()) << "#!/bin/sh\necho mine\n";
    if (c.link) fs::create_symlink(other, Link());

    const Result r = Install();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("leaving it alone"), std::string::npos) << r.output;
    // The kind must not change either: a plain file stays a file and a link stays a link.
    EXPECT_EQ(c.link, fs::is_symlink(Link()));
    EXPECT_EQ(ReadAll(c.link ? other : Link()), "#!/bin/sh\necho mine\n");
    if (c.link) {
      EXPECT_EQ(fs::read_symlink(Link()), other);
    }
    EXPECT_FALSE(fs::exists(Opt() / "ZLV")) << "nothing is installed when the link cannot be made";
  }
}

// The running copy of the installed program, found by its executable.
std::optional<pid_t> FindProgram(const fs::path& program, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The exe links in /proc show resolved paths, so the wanted path is resolved as well. This
  // throws if the program isn't there, so it must be installed first.
  const fs::path want = fs::canonical(program);
  do {
    for (const auto& e : fs::directory_iterator("/proc")) {
      std::error_code ec;
      const fs::path exe = fs::read_symlink(e.path() / "exe", ec);
      // Entries that are no process, or whose link can't be read, set the error code and are
      // passed over. Names such as self lead to the test's own executable, which doesn't match, so
      // only a numeric name gets converted.
      if (!ec && exe == want) return static_cast<pid_t>(std::stoi(e.path().filename().string()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

// The condition is tested before the clock, so it runs at least once even with a limit of 0
// seconds.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool Ended(pid_t pid) {
  // Collects every finished child, including those adopted from a launcher that has ended. It
  // takes the exit status of any child, so nothing else may be waiting for one at this moment.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold blanks or parentheses, so the last
  // closing one counts. In "1234 (ZLV) S" it is at 9 and the state letter at 11. No stat file
  // means the process is gone, and Z means it has ended but wasn't collected.
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

TEST_F(UserInstall, ProgramStartedThroughTheLinkOrTheDesktopEntryKeepsItsSettingsInItsFolder) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const Result installed = Install();
  ASSERT_EQ(installed.status, 0) << installed.output;
  // Whatever the desktop starts comes back to this test when its launcher ends.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const fs::path elsewhere = home_ / "Documents";
  fs::create_directories(elsewhere);
  // The program's data, cache and configuration go below the throwaway home and are removed with
  // it.
  std::vector<std::string> env = {"XDG_DATA_HOME=" + (home_ / "data").string(),
                                  "XDG_CACHE_HOME=" + (home_ / "cache").string(),
                                  "XDG_CONFIG_HOME=" + (home_ / "config").string()};
  // With no session bus, one started on demand would outlive the program; none is needed.
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS"))
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_ / "no-bus").string());
  // Started in the background with nothing of ours open, as a desktop starts programs.
  struct Case {
    const char* name;
    const char* command;
    fs::path target;
    const char* needs;
  };
  const fs::path entry = home_ / ".local/share/applications" / (kAppId + ".desktop");
  // The shell gets the target as $0, quoted because the path holds a space. The link is started
  // with an ampersand so that the shell returns at once, while gio launch returns by itself.
  for (const Case& c : {Case{"the link, from another folder", "\"$0\" </dev/null >/dev/null 2>&1 &", Link(), "sh"},
                        Case{"the desktop entry", "gio launch \"$0\" </dev/null >/dev/null 2>&1", entry, "gio"}}) {
    SCOPED_TRACE(c.name);
    // Only this case is left out; GTEST_SKIP would leave the whole test.
    if (!Have(c.needs)) {
      std::cout << "[ SKIPPED  ] " << c.name << ": " << c.needs << " is not installed\n";
      continue;
    }
    // A file left by the case before would satisfy the check below without this run having saved
    // anything.
    fs::remove(Opt() / "config.ini");
    // The working folder is neither the program's nor the link's, so settings saved relative to it
    // would show up there.
    const Result launched = RunProgram({"sh", "-c", c.command, c.target.string()}, env, elsewhere.string());
    ASSERT_EQ(launched.status, 0) << launched.output;
    const std::optional<pid_t> pid = FindProgram(Opt() / "ZLV", 30);
    ASSERT_TRUE(pid) << "the program did not start";
    // Closed as the system would once its window is up: the close saves the settings.
    const bool shown = WaitFor(
        [&] { return RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(*pid)}).status == 0; }, 60);
    // The signal goes out before the assertion, which leaves the test at once and would leave the
    // program running. SIGTERM lets it save; without a window it is simply killed.
    kill(*pid, shown ? SIGTERM : SIGKILL);
    ASSERT_TRUE(shown) << "no window";
    ASSERT_TRUE(WaitFor([&] { return Ended(*pid); }, 30));
    EXPECT_TRUE(fs::exists(Opt() / "config.ini"));
    EXPECT_FALSE(fs::exists(Link().parent_path() / "config.ini"));
    EXPECT_FALSE(fs::exists(elsewhere / "config.ini"));
  }
}

// The program's command line as the system shows it.
std::vector<std::string> CommandLineOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/cmdline");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  // Each argument ends with a null byte, so blanks inside one survive. For "ZLV", null, "a b",
  // null, the loop cuts at 3 and 7 and stops at 8. Without a final null the rest is the last
  // argument.
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    args.push_back(all.substr(at, end - at));
    at = end == std::string::npos ? all.size() : end + 1;
  }
  return args;
}

// Set as the default browser the desktop's way, Zelvane is what a link opened from another
// program starts, with the link's address.
TEST_F(UserInstall, AsTheDefaultBrowserItOpensLinksFromOtherPrograms) {
  if (!Have("xdg-settings") || !Have("xdg-open")) GTEST_SKIP() << "xdg-utils is not installed";
  // xdg-utils splits the folders it searches at blanks: this home has none.
  fs::remove_all(home_.parent_path());
  gchar* plain = g_dir_make_tmp("zlv-default-browser-XXXXXX", nullptr);
  ASSERT_NE(plain, nullptr);
  // Install, Opt, Link and TearDown all work from home_, so replacing it moves the whole test to
  // the new folder.
  home_ = fs::path(plain) / "home";
  g_free(plain);
  fs::create_directories(home_);
  const Result installed = Install();
  ASSERT_EQ(installed.status, 0) << installed.output;
  // The user's own folders, as a desktop session without a desktop of its own has them.
  const std::vector<std::string> env = {"HOME=" + home_.string(), "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                        "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                        "GNOME_DESKTOP_SESSION_ID", "BROWSER"};
  const Result set = RunProgram({"xdg-settings", "set", "default-web-browser", kAppId + ".desktop"}, env);
  ASSERT_EQ(set.status, 0) << set.output;
  const Result get = RunProgram({"xdg-settings", "get", "default-web-browser"}, env);
  EXPECT_EQ(get.output, kAppId + ".desktop\n");
  for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https", "text/html"}) {
    const Result handler = RunProgram({"xdg-mime", "query", "default", type}, env);
    EXPECT_EQ(handler.output, kAppId + ".desktop\n") << type;
  }

  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "opening a link needs an X display";
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  // The setting belongs to the process and is made here too, so that Ended can collect the program
  // when this test runs alone.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::vector<std::string> run = env;
  for (const char* folder : {"XDG_CACHE_HOME", "XDG_STATE_HOME"}) run.push_back(folder);
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS"))
    run.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_ / "no-bus").string());
  // The blanks and the ampersand would split or cut the link if any step on the way handled it
  // unquoted.
  const std::string link = "http://127.0.0.1:9/from another program?x=1&y=2";
  const Result opened = RunProgram({"sh", "-c", "xdg-open \"$0\" </dev/null >/dev/null 2>&1 &", link}, run);
  ASSERT_EQ(opened.status, 0) << opened.output;
  const std::optional<pid_t> pid = FindProgram(Opt() / "ZLV", 30);
  ASSERT_TRUE(pid) << "the program did not start";
  const std::vector<std::string> args = CommandLineOf(*pid);
  // Leaves out the program's own name. The check for an empty list keeps the start within range if
  // the process has already ended.
  EXPECT_EQ(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()),
            std::vector<std::string>{link});
  const bool shown = WaitFor(
      [&] { return RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(*pid)}).status == 0; }, 60);
  kill(*pid, shown ? SIGTERM : SIGKILL);
  EXPECT_TRUE(shown) << "no window";
  EXPECT_TRUE(WaitFor([&] { return Ended(*pid); }, 30));
}

}  // namespace
