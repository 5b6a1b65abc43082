#include "history/visit_recorder.h"

#include <memory>
#include <string>

#include <glib.h>

#include "engine/page_gestures.h"
#include "engine/web_browser.h"
#include "history/history.h"
#include "history/visit_recorder_pace.h"

namespace zlv {
namespace {

bool Recordable(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("file://", 0) == 0;
}

}  // namespace

void RecordVisits(WebBrowser& browser) {
  struct Shown {
    std::string url, title;
  };
  auto last = std::make_shared<Shown>();
  auto pace = std::make_shared<VisitPace>();
  auto seen = [&browser, last, pace] {
    // The address never holds a password: LocationURL leaves it out.
    const std::string url = browser.LocationURL();
    if (url != browser.CommittedURL()) return;  // a title of a load still on its way
    if (!Recordable(url) || browser.ShowsErrorPage()) {
      *last = {};  // the page that loads after a failure is a visit
      return;
    }
    const std::string title = browser.LocationName();
    History& history = History::Get();
    if (url != last->url) {
      // What a click or key in the page led to is the user's; what the page did alone is
      // paced, so that a page cannot fill the history.
      if (pace->Admit(url, g_get_monotonic_time(), RecentGesture(browser.view()))) history.AddVisit(url, title);
    } else if (title != last->title && !title.empty()) {
      history.SetTitle(url, title);
    }
    *last = {url, title};
  };
  // A page taken from the other pane (Swap Panes) changes hands with nothing loaded: it
  // is the one this pane shows now, no new visit.
  browser.signal_page_taken().connect([&browser, last](const std::string&) {
    const std::string url = browser.LocationURL();
    if (Recordable(url) && !browser.ShowsErrorPage() && url == browser.CommittedURL())
      *last = {url, browser.LocationName()};
    else
      *last = {};
  });
  browser.signal_navigate_complete2().connect(seen);
  // A title may come in without a report of its own (before the commit, from a new page
  // process): the load's progress brings it along.
  browser.signal_progress_change().connect([seen](int, int) { seen(); });
}

}  // namespace zlv
