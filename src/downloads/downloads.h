#pragma once
// Downloads: each goes to the user's download folder under a safe name of its own, never
// over an existing file; one the page started by itself asks first. The model says what
// happens to each download by its signals; the Downloads window listens.
#include <sigc++/signal.h>
#include <webkit/webkit.h>

#include <string>

namespace zlv {

// The download folder (see DownloadFolderPath), created when missing.
std::string DownloadFolder();

// Takes charge of every download of the session.
void HandleDownloads(WebKitNetworkSession* session);

// A download has its destination and goes on, under the name shown for it.
sigc::signal<void(WebKitDownload*, const std::string& name)>& signal_download_placed();
// A placed download that could not go on, and why.
sigc::signal<void(WebKitDownload*, const std::string& why)>& signal_download_failed();

}  // namespace zlv
