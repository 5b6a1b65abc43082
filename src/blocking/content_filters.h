#pragma once
// Ad and tracker blocking with the engine's own content filters: each list of the
// Internet Options (in the engine's content-blocker format, EasyList by default) is
// fetched in the background at most once a day (a list on the web once the user first
// opens a page of the web), compiled once into the engine's filter
// store in the cache folder, and used from there at every start, so a start never waits
// for the network. A list that cannot be fetched or compiled keeps the last good one and
// is said once. Every view of the program, a pane's or a page's own window, is filtered
// alike, except on the sites the user allowed.
#include <sigc++/signal.h>
#include <webkit/webkit.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zlv {

class ContentFilters {
 public:
  static ContentFilters& Get();

  // Each view from its making: filtered as the options and its page's site say.
  void Attach(WebKitWebView* view);
  // Every list's filter is in place (or Ads are not blocked): for tests.
  bool Ready() const;
  // Fetches every list now, whatever day it was last fetched.
  void FetchNow();
  // A sentence for the user about a list that could not be used.
  sigc::signal<void(const std::string&)>& signal_problem() { return problem_; }

 private:
  ContentFilters();
  void FollowOptions();
  void Load(const std::string& address);
  void Fetch(const std::string& address);
  // Fetched after the delay; a list on the web waits until a page of the web is opened.
  void FetchWhenDue(const std::string& address, unsigned delaySeconds);
  void Compile(const std::string& address, GBytes* list);
  // `reached`: the list's server or file answered (the list is damaged or refused).
  void Failed(const std::string& address, const std::string& why, bool reached);
  void ApplyTo(WebKitWebView* view);
  void ApplyToAll();
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void OnViewGone(gpointer self, GObject* view);

  WebKitUserContentFilterStore* store_ = nullptr;
  std::string folder_;
  std::vector<std::string> lists_;  // the options' addresses, as last followed
  std::map<std::string, WebKitUserContentFilter*> filters_;  // by address, each held
  std::set<std::string> settled_;   // lists whose load from the store has answered
  std::set<std::string> told_;      // lists whose failure was said already
  std::set<std::string> fetching_;
  std::set<std::string> due_;  // lists on the web waiting for the first page of the web
  bool web_seen_ = false;
  std::vector<WebKitWebView*> views_;
  bool on_ = true;
  sigc::signal<void(const std::string&)> problem_;
};

}  // namespace zlv
