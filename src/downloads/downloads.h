#pragma once
// Downloads: each goes to the user's download folder under a safe name of its own, never
// over an existing file; one the page started by itself asks first.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

// The folder downloads go to: the one chosen in the Internet Options, else the XDG
// download folder, else ~/Downloads. The one place that answers it.
std::string DownloadFolderPath();
// The same, created when missing.
std::string DownloadFolder();

// The user asked the view for this address (typed it, chose it, clicked it): a download
// it turns into starts without a question.
void NoteUserAsked(WebKitWebView* view, const std::string& uri);
// The user chose to save this address (an image, a link) from the page's menu: the
// download it starts asks where to save it.
void NoteUserSavesAs(WebKitWebView* view, const std::string& uri);

// Takes charge of every download of the session.
void HandleDownloads(WebKitNetworkSession* session);

}  // namespace zlv
