#pragma once
// Saving what the user asks to save, where the user chooses: a page as one web archive
// or as its HTML alone, and an image, a link or a medium from the page's context menu.
#include <webkit/webkit.h>

#include <functional>
#include <string>

namespace zlv {

enum class PageFormat { WebArchive, HtmlOnly };

// Asks where, then saves the view's page in the format chosen there.
void SavePageAs(WebKitWebView* view);
// Saves without asking: what the chooser's answer leads to. `done` gets "" on success,
// else why it failed.
void SavePageTo(WebKitWebView* view, const std::string& path, PageFormat format,
                std::function<void(const std::string& error)> done);

// The context menu's entries that save an image, a link or a medium ask where first.
void OfferSaveAs(WebKitWebView* view);

}  // namespace zlv
