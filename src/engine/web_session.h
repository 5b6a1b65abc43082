#pragma once
// What both panes (and the windows they open) share: one web context with the
// program's own URI scheme and a memory limit, and one persistent network session.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

WebKitNetworkSession* SharedNetworkSession();
// True when another running copy holds the persistent data folders, so this copy
// browses with an ephemeral session instead.
bool SessionIsEphemeral();
// Registers the built-in pages' scheme; idempotent, called before the first view.
void PrepareWebContext();
// The context every view of the program is made in: its web processes have a memory
// limit (a quarter of the machine's memory, at most 4 GiB), checked ten times a second,
// past which they are ended.
WebKitWebContext* ProgramWebContext();
// The settings object that every web view of the program shares.
WebKitSettings* SharedWebSettings();
// The reader view's pages: each stands at "zelvane-reader:" and the address of the page
// it was made of, kept here for the last few such pages. One no longer kept (after a
// restart) takes the reader to that page instead.
inline constexpr char kReaderScheme[] = "zelvane-reader";
std::string KeepReaderPage(const std::string& pageAddress, std::string html);
// For tests: a smaller limit in MiB; only before the first view.
void SetWebProcessMemoryLimit(unsigned mib);

}  // namespace zlv
