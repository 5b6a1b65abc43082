#pragma once
// Page zoom: the steps Ctrl+plus and Ctrl+minus go through, and the level each site
// was last given during this run.
#include <map>
#include <string>

namespace zlv {

inline constexpr double kZoomDefault = 1.0;

// The next step above or below the level; the ends of the range stay where they are.
// A level between two steps goes to the nearer step in the asked direction.
double ZoomIn(double level);
double ZoomOut(double level);

// What a page's zoom is remembered by: its host, lower-cased, or its scheme for pages
// with no host (all local files share one level); "" for text that is no address.
std::string ZoomSite(const std::string& uri);

class ZoomMemory {
 public:
  // The level last remembered for the page's site, or the default.
  double LevelFor(const std::string& uri) const;
  // Remembers the level for the page's site; the default level is forgotten.
  void Remember(const std::string& uri, double level);

 private:
  std::map<std::string, double> levels_;
};

}  // namespace zlv
