#pragma once
// The "Downloads" window: each download with its progress, its result and its place;
// one can be cancelled, and the folder it went to opened. It shows itself without
// taking the keyboard, says "No downloads yet" while there are none, and closes with
// its Close button ("DownloadsClose").
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <map>
#include <string>

namespace zlv {

class DownloadsWindow : public Gtk::Window {
 public:
  static DownloadsWindow& Get();
  // From now on every download the model places is listed here (the window made and
  // shown with the first); once, before the first download.
  static void Listen();
  // A download with its destination chosen: listed under the name of its file, and
  // the window shown (without the keyboard) if it was not.
  void Add(WebKitDownload* download, const std::string& name);
  void SetFailed(WebKitDownload* download, const std::string& why);

  struct Row;
  // The rows, newest last, for whoever wants to read them (tests do).
  const std::map<WebKitDownload*, Row*>& Rows() const { return rows_; }
  std::string StatusOf(WebKitDownload* download) const;
  // The name as listed: a file the desktop would run carries a warning mark.
  std::string NameOf(WebKitDownload* download) const;

 private:
  DownloadsWindow();
  static void OnProgress(GObject*, GParamSpec*, gpointer self);
  static void OnFinished(WebKitDownload*, gpointer self);
  static void OnFailed(WebKitDownload*, GError*, gpointer self);
  static void OnCreated(WebKitDownload*, gchar*, gpointer self);
  // Never taller or wider than the work area of the monitor it is on.
  void FitWorkArea();

  Gtk::Box outer_{Gtk::Orientation::VERTICAL};
  Gtk::ScrolledWindow scroll_;
  Gtk::Box list_{Gtk::Orientation::VERTICAL};
  Gtk::Label empty_{"No downloads yet"};
  Gtk::Button close_{"Close"};
  std::map<WebKitDownload*, Row*> rows_;
};

}  // namespace zlv
