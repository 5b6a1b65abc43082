#pragma once
// The engine's options while the program runs: their one truth. Whatever depends on an
// option reads it here; a change reaches both panes at once (one settings object, one
// network session) and is kept in the options file.
#include <sigc++/signal.h>
#include <webkit/webkit.h>

#include <string>

#include "options/engine_options.h"

namespace zlv {

class InternetOptions {
 public:
  // Read from the options file at first use, and applied to the engine then.
  static InternetOptions& Get();

  const EngineOptions& Values() const { return values_; }
  // Takes checked values: applies what differs and writes the file.
  void Change(const EngineOptions& next);
  sigc::signal<void()>& signal_changed() { return changed_; }
  // What the options file held that could not be used, as a sentence for the user; ""
  // when every value was read.
  const std::string& ReadProblem() const { return read_problem_; }
  // A change that could not be written to the file, with the reason; the change still
  // applies while the program runs.
  sigc::signal<void(const std::string&)>& signal_save_failed() { return save_failed_; }

  // Reads the file again and applies it, as a start does. For tests, which start the
  // program many times in one process.
  void ReadFileAgain();

  std::string HomePageURI() const { return zlv::HomePageURI(values_); }

  // $XDG_CONFIG_HOME/zelvane: the options file and what a close keeps beside it.
  static std::string Folder();
  static std::string FilePath();

 private:
  InternetOptions();
  void Read();
  void Apply(const EngineOptions* before);

  EngineOptions values_;
  std::string read_problem_;
  sigc::signal<void()> changed_;
  sigc::signal<void(const std::string&)> save_failed_;
};

// A page has taken the keyboard: what is typed into it from now on is checked, so the
// spelling dictionaries load now if checking is on. Until then they are not loaded:
// they hold the user-interface thread for some 15 ms and keep 5 MB and more.
void PageMayBeTyped();

// The folder downloads go to: the one chosen in the Internet Options, else the XDG
// download folder, else ~/Downloads. The one place that answers it.
std::string DownloadFolderPath();

}  // namespace zlv
