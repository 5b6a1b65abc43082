#pragma once
// Two browsers trade what they show: each takes the other's live page with its whole
// back/forward history.
namespace zlv {

class WebBrowser;

// Nothing is loaded or sent again: the pages themselves change hands, with what was
// typed into them, where they are scrolled to, the scripts they run and the loads under
// way. Their widgets trade places in the container that holds both (and what lies over
// each stays where it was, over the page that takes its place); a browser whose page had
// the keyboard gives it to the page it takes.
void ExchangePages(WebBrowser& a, WebBrowser& b);

}  // namespace zlv
