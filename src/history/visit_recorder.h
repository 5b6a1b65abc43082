#pragma once
// Hands the pages a browser shows to the history.
namespace zlv {

class WebBrowser;

// Each page the browser shows is a visit, its title kept as it arrives. Not recorded:
// the program's own pages (the start page, pages about a failed load), blank pages, and
// a page shown again in place (Refresh, or the reload after Delete browsing data), and
// what the page does on its own beyond its pace (see VisitPace).
void RecordVisits(WebBrowser& browser);

}  // namespace zlv
