/*
 * Moves a zoom level along a fixed list of steps and keeps one level per site in a map. LevelFor
 * and Remember both build their key with ZoomSite, so pages of one host share a level.
 */
#include "reading/zoom_levels.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zlv {
namespace {

// Must stay in ascending order: ZoomIn takes the first larger step from the front, ZoomOut the
// first smaller one from the back.
constexpr std::array<double, 15> kSteps = {0.3, 0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.25,
                                           1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};
// Levels this close to a step count as that step (a level read back from the engine
// may differ from the one set in the last digits).
constexpr double kSameStep = 1e-3;

}  // namespace

double ZoomIn(double level) {
  if (!std::isfinite(level)) return kZoomDefault;
  // From 1.2 this gives 1.25, from 1.0 it gives 1.1; at 5.0 nothing is larger and the last step is
  // returned.
  for (double s : kSteps)
    if (s > level + kSameStep) return s;
  return kSteps.back();
}

double ZoomOut(double level) {
  if (!std::isfinite(level)) return kZoomDefault;
  for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
    if (*it < level - kSameStep) return *it;
  return kSteps.front();
}

std::string ZoomSite(const std::string& uri) {
  GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return "";
  const char* host = g_uri_get_host(parsed);
  std::string site;
  // A local file address has an empty host or none, so it gets "file:" as its key.
  if (host && *host) {
    gchar* lower = g_ascii_strdown(host, -1);
    site = lower;
    g_free(lower);
  } else {
    gchar* lower = g_ascii_strdown(g_uri_get_scheme(parsed), -1);
    site = std::string(lower) + ":";
    g_free(lower);
  }
  g_uri_unref(parsed);
  return site;
}

double ZoomMemory::LevelFor(const std::string& uri) const {
  auto it = levels_.find(ZoomSite(uri));
  return it == levels_.end() ? kZoomDefault : it->second;
}

void ZoomMemory::Remember(const std::string& uri, double level) {
  const std::string site = ZoomSite(uri);
  if (site.empty() || !std::isfinite(level)) return;
  // Dropping the entry is enough, as LevelFor answers the default for a site it does not find.
  if (std::abs(level - kZoomDefault) < kSameStep)
    levels_.erase(site);
  else
    levels_[site] = level;
}

}  // namespace zlv
