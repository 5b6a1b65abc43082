#pragma once
// What a program wrote to standard error, and the toolkit's complaints in it.
#include <string>
#include <vector>

namespace zlv_test {

// The lines of a standard error text that are a library's criticals or warnings
// ("Gtk-CRITICAL **", "GLib-GObject-WARNING **", a program's own g_warning): each one is
// a fault, however harmless it looks.
std::vector<std::string> ToolkitComplaints(const std::string& text);
// The lines joined for a failure message.
std::string Joined(const std::vector<std::string>& lines);

// This process's own standard error, sent to a file from construction until Stop(),
// then given back; what was written meanwhile is returned (and also copied to the real
// standard error, so a failing run still shows it).
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  std::string Stop();

 private:
  int saved_ = -1;
  std::string path_;
};

}  // namespace zlv_test
