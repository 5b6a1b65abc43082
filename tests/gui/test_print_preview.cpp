// Print Preview with real keys: the pages as the print makes them, as many as the printed
// PDF has; Escape closes it and Print goes on to the print dialog.
#include <glib/gstdio.h>
#include <webkit/webkit.h>

#include <string>

#include "engine/page_print.h"
#include "mainwindow/frm_main.h"
#include "reading/print_preview.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Key;
using zlv_test::Pump;
using zlv_test::WaitUntil;

namespace {

// The pages of a PDF, as poppler's pdfinfo counts them; -1 when it cannot.
int PdfPages(const std::string& path) {
  gchar* out = nullptr;
  gint status = 0;
  const std::string command = "pdfinfo '" + path + "'";
  if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr) || status != 0) {
    g_free(out);
    return -1;
  }
  const std::string text = out ? out : "";
  g_free(out);
  const size_t at = text.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 6));
}

}  // namespace

TEST(PrintPreview, ShowsAsManyPagesAsThePrintedPdfHasAndEscapeClosesIt) {
  zlv_test::ShownMainWindow w;
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "tall.html"));

  // The same page printed to a file, as "Print to File" makes it.
  const std::string pdf = zlv_test::MakeTempFolder("printed") + "/page.pdf";
  bool printed = false;
  std::string failure;
  PrintPageToPdf(w.WB(Pane::Bottom).view(), pdf, [&](const std::string& why) {
    failure = why;
    printed = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return printed; }, 60));
  ASSERT_EQ(failure, "");
  const int pages = PdfPages(pdf);
  ASSERT_GT(pages, 1) << "a tall page prints on several";

  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
  ASSERT_TRUE(Key("ctrl+shift+p"));
  ASSERT_TRUE(WaitUntil([] { return ShownPrintPreview() && ShownPrintPreview()->PageCount() > 0; }, 60));
  EXPECT_EQ(ShownPrintPreview()->PageCount(), pages);
  EXPECT_EQ(ShownPrintPreview()->Said(), std::to_string(pages) + " pages");
  ASSERT_TRUE(WaitUntil([] { return ShownPrintPreview()->is_active(); }, 10));

  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitUntil([] { return ShownPrintPreview() == nullptr; }, 10));
}

TEST(PrintPreview, PrintGoesOnToThePrintDialog) {
  zlv_test::ShownMainWindow w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  ShowPrintPreview(w.WB(Pane::Top).view());
  ASSERT_TRUE(WaitUntil([] { return ShownPrintPreview() && ShownPrintPreview()->PageCount() > 0; }, 60));
  EXPECT_EQ(ShownPrintPreview()->Said(), "1 page");
  auto* print = zlv_test::FindInTree(*ShownPrintPreview(), [](Gtk::Widget& x) {
    auto* b = dynamic_cast<Gtk::Button*>(&x);
    return b && b->get_label() == "_Print...";
  });
  ASSERT_NE(print, nullptr);
  static_cast<Gtk::Button*>(print)->activate();
  ASSERT_TRUE(WaitUntil([] { return zlv_test::ShownWindowNamed("PrintDialog") != nullptr; }, 20));
  EXPECT_TRUE(WaitUntil([] { return ShownPrintPreview() == nullptr; }, 10));
  zlv_test::ShownWindowNamed("PrintDialog")->close();
  Pump(0.3);
}

ZLV_GUI_TEST_MAIN()
