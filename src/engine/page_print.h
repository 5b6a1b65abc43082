#pragma once
// Printing a page through the system's print dialog. The settings and the page set-up
// of the last print are offered again for the rest of the run.
#include <webkit/webkit.h>

#include <functional>
#include <string>

namespace zlv {

// Shows the print dialog for the operation over the view's window; prints when the
// user accepts, and does nothing otherwise.
void RunPrintDialog(WebKitWebView* view, WebKitPrintOperation* operation);

// The user's own print command on the view's page.
void PrintPage(WebKitWebView* view);

// Prints the view's page into a PDF file at `path`, with the page set-up of the last
// print of this run (the default one before any), as the printer would get it; `done`
// gets "" or why it failed. Not called if the view goes first.
void PrintPageToPdf(WebKitWebView* view, const std::string& path, std::function<void(const std::string&)> done);

}  // namespace zlv
