#pragma once
// Print Preview: the page as it will be printed, page by page, with the settings of the
// last print of this run, before the print dialog; drawn from the very PDF a print to
// file would make.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>

namespace zlv {

class frmPrintPreview : public Gtk::Window {
 public:
  explicit frmPrintPreview(WebKitWebView* view);
  ~frmPrintPreview() override;

  // How many pages the print would have; 0 until they are drawn.
  int PageCount() const { return pages_; }
  // What the preview says: "Preparing the preview...", "3 pages", or why it failed.
  std::string Said() const { return state_.get_text(); }

 private:
  void Show(const std::string& failure);

  GWeakRef view_;
  std::string folder_, pdf_;
  int pages_ = 0;
  Gtk::Box frame_{Gtk::Orientation::VERTICAL, 6}, sheets_{Gtk::Orientation::VERTICAL, 12};
  Gtk::Box buttons_{Gtk::Orientation::HORIZONTAL, 6};
  Gtk::Label state_;
  Gtk::ScrolledWindow scroll_;
  Gtk::Button print_, close_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Opens the preview of the view's page over its window (another preview is closed).
void ShowPrintPreview(WebKitWebView* view);
// The shown preview, if any: for tests.
frmPrintPreview* ShownPrintPreview();

}  // namespace zlv
