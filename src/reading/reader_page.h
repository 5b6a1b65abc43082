#pragma once
// The reader view's page: an article's title, byline and text in one readable column,
// in the theme's colours. Knows nothing of the engine, so it is tested without one.
#include <string>

namespace zlv {

struct Article {
  std::string title, byline, siteName;
  std::string content;  // the article's markup, as the extraction gives it
  std::string dir, lang;
};

// The whole page. The page forbids every script, plug-in and frame, so markup the
// extraction let through cannot run; images and links stay.
std::string ReaderPageHtml(const Article& article, bool dark);

}  // namespace zlv
