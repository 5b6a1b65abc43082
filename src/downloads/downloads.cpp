#include "downloads/downloads.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include "downloads/download_names.h"
#include "downloads/save_chooser.h"
#include "engine/page_gestures.h"
#include "options/internet_options.h"
#include "safety/page_guard.h"
#include "safety/page_questions.h"

namespace zlv {
namespace {

constexpr int kMaxNumbered = 10000;
constexpr const char kPartSuffix[] = ".wkdownload";

// Whether the user asked the download's view for its address (or, `savesAs`, chose to
// save it, which is taken once).
bool Asked(WebKitDownload* download, bool savesAs) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view) return false;
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  if (!uri) return false;
  return savesAs ? TakeUserSavesAs(view, uri) : UserAsked(view, uri);
}

// Reserves a name nobody has in the folder by creating the file ourselves: the engine
// then writes over our empty file and nothing else, even if another file of that name
// appears in the meantime.
std::string ReserveName(const std::string& folder, const std::string& name) {
  for (int n = 0; n < kMaxNumbered; ++n) {
    const std::string path = folder + "/" + NumberedName(name, n);
    // The engine writes into "<name>.wkdownload" first: a file of that name is someone's too.
    if (g_file_test((path + kPartSuffix).c_str(), G_FILE_TEST_EXISTS)) continue;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

std::string BaseName(const std::string& path) {
  gchar* base = g_path_get_basename(path.c_str());
  std::string out = base;
  g_free(base);
  return out;
}

void Place(WebKitDownload* download, const std::string& name) {
  const std::string path = ReserveName(DownloadFolder(), name);
  // Listed by the name the file has on disk ("report (1).txt"), which the user looks for.
  signal_download_placed().emit(download, path.empty() ? name : BaseName(path));
  if (path.empty()) {
    signal_download_failed().emit(download, "No file could be made in " + DownloadFolder());
    webkit_download_cancel(download);
    return;
  }
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, path.c_str());
}

// The user chose to save this one: it goes where the user says, replacing a file only
// after the chooser has asked.
void AskWhere(WebKitDownload* download, const std::string& name) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  std::string base = name, extension;
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    base = name.substr(0, dot);
    extension = name.substr(dot);
  }
  g_object_ref(download);
  ChooseSavePlace(view ? WindowOf(GTK_WIDGET(view)) : nullptr, "Save As", base, {{extension.empty() ? "All Files" : "As it is (*" + extension + ")", extension}},
                  [download](std::optional<SavePlace> place) {
                    if (place) {
                      signal_download_placed().emit(download, BaseName(place->path));
                      webkit_download_set_allow_overwrite(download, TRUE);
                      webkit_download_set_destination(download, place->path.c_str());
                    } else {
                      webkit_download_cancel(download);
                    }
                    g_object_unref(download);
                  });
}

gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer) {
  const std::string name = SafeFileName(suggested ? suggested : "");
  if (Asked(download, true)) {
    AskWhere(download, name);
    return TRUE;
  }
  if (Asked(download, false)) {
    Place(download, name);
    return TRUE;
  }
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view) {  // no page to ask over, and none the user asked for
    webkit_download_cancel(download);
    return TRUE;
  }
  std::string host = PageHost(view);
  if (host.empty()) host = "A page";
  g_object_ref(download);
  AskForPageOnce(view, PageQuestion::Download, "Download", host + " wants to download " + name, "Save", "Cancel",
                 [download, name](bool save, bool) {
                   if (save)
                     Place(download, name);
                   else
                     webkit_download_cancel(download);
                   g_object_unref(download);
                 });
  return TRUE;  // the destination is set once the user answers
}

void OnDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), nullptr);
}

}  // namespace

std::string DownloadFolder() {
  const std::string folder = DownloadFolderPath();
  g_mkdir_with_parents(folder.c_str(), 0700);
  return folder;
}

void HandleDownloads(WebKitNetworkSession* session) {
  g_signal_connect(session, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

sigc::signal<void(WebKitDownload*, const std::string&)>& signal_download_placed() {
  static sigc::signal<void(WebKitDownload*, const std::string&)> placed;
  return placed;
}

sigc::signal<void(WebKitDownload*, const std::string&)>& signal_download_failed() {
  static sigc::signal<void(WebKitDownload*, const std::string&)> failed;
  return failed;
}

}  // namespace zlv
