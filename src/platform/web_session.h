#pragma once
// What both panes (and the windows they open) share: one web context with the
// program's own URI scheme, and one persistent network session.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

inline constexpr const char* kHomeURI = "zelvane://start/";

WebKitNetworkSession* SharedNetworkSession();
// True when another running copy holds the persistent data folders, so this copy
// browses with an ephemeral session instead.
bool SessionIsEphemeral();
// Registers the built-in pages' scheme; idempotent, called before the first view.
void PrepareWebContext();

}  // namespace zlv
