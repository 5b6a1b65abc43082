#pragma once
// Two browsers trade what they show: each takes the other's page with its whole
// back/forward history.
namespace zlv {

class WebBrowser;

// Each page is loaded again from its history entry (the engine's cache serves it), so
// what was typed into a form and not sent is not carried over.
void ExchangePages(WebBrowser& a, WebBrowser& b);

}  // namespace zlv
