#pragma once
// The question where to save something the user chose to save: the toolkit's file
// chooser, starting in the download folder, which asks itself before replacing a file.
#include <gtkmm/window.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

struct SaveFormat {
  std::string description;  // as the chooser lists it
  std::string extension;    // with its dot: ".mhtml"
};

struct SavePlace {
  std::string path;
  size_t format = 0;  // index into the formats offered
};

// `name` is offered with the first format's extension; choosing another format changes
// the extension of the name typed so far. The window is named "SaveDialog". `done` gets
// nothing when the user cancels or closes the chooser.
void ChooseSavePlace(Gtk::Window* owner, const std::string& title, const std::string& name,
                     const std::vector<SaveFormat>& formats, std::function<void(std::optional<SavePlace>)> done);

// The owner for a question about a view's page: the window the view is in, if any.
Gtk::Window* WindowOf(GtkWidget* widget);

}  // namespace zlv
