#pragma once
// Where a download goes and under what name: pure rules, so no page can choose a path.
#include <string>

namespace zlv {

// The server's name made safe to create in one folder: its last path part, without
// control characters, leading dots or blanks; valid UTF-8 of at most 200 bytes with its
// extension kept; "download" when nothing is left. Blanks or dots just before the last
// extension become one "_", so "invoice.pdf .desktop" cannot pass for a PDF; a leading
// "-" becomes "_", so no command given the name takes it for an option.
std::string SafeFileName(const std::string& suggested);

// The desktop would run the file rather than show it when opened: a launcher, a script,
// a program. Such a download is marked in the list and never made executable.
bool RunsWhenOpened(const std::string& name);

// "name.ext" for 0, then "name (1).ext", "name (2).ext"... A leading dot never starts
// the extension; ".tar.gz" and the like stay together.
std::string NumberedName(const std::string& name, int n);

}  // namespace zlv
