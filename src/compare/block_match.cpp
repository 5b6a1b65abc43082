#include "compare/block_match.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zlv {
namespace {

// Two blocks whose words overlap at least this much (Dice's coefficient over their
// words) are versions of one block; below it, one was removed and another added.
constexpr double kSameBlockLikeness = 0.5;
// A block that stands elsewhere in the other page is called moved only when it says
// something: a lone "Edit" or "Top" link found elsewhere is no move.
constexpr size_t kMovedMinWords = 3;
// Above these sizes the exact and the weighted alignments fall back to cheaper ones, so
// a hostile pair of pages cannot make the comparison quadratic.
constexpr size_t kExactTableCells = 1'000'000;
constexpr size_t kLikenessTableCells = 250'000;
constexpr size_t kWordTableCells = 1'000'000;
constexpr size_t kLikenessWindow = 16;

struct Word {
  size_t begin, end;
  int id;
};

bool IsWordByte(unsigned char c) {
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

class Interner {
 public:
  int Id(std::string_view s) {
    auto [it, added] = ids_.try_emplace(std::string(s), static_cast<int>(ids_.size()));
    return it->second;
  }

 private:
  std::unordered_map<std::string, int> ids_;
};

// Words are runs of letters and digits; each other visible character is a word of its
// own; blanks only separate. A non-breaking space (U+00A0) counts as a blank.
std::vector<Word> SplitWords(const std::string& text, Interner& words) {
  std::vector<Word> out;
  size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (IsBlank(c)) {
      ++at;
      continue;
    }
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) {
      at += 2;
      continue;
    }
    size_t end = at + 1;
    if (IsWordByte(c)) {
      while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])) &&
             !(static_cast<unsigned char>(text[end]) == 0xC2 && end + 1 < text.size() &&
               static_cast<unsigned char>(text[end + 1]) == 0xA0))
        ++end;
    }
    out.push_back({at, end, words.Id(std::string_view(text).substr(at, end - at))});
    at = end;
  }
  return out;
}

struct Prepared {
  std::vector<int> key;                  // one id per block: its kind and words
  std::vector<std::vector<Word>> words;  // per block
  std::vector<std::vector<int>> sorted;  // per block: its word ids, sorted
};

Prepared Prepare(const std::vector<TextBlock>& blocks, Interner& words, Interner& keys) {
  Prepared p;
  p.key.reserve(blocks.size());
  p.words.reserve(blocks.size());
  p.sorted.reserve(blocks.size());
  std::string key;
  for (const TextBlock& block : blocks) {
    p.words.push_back(SplitWords(block.text, words));
    key.assign(1, static_cast<char>('0' + static_cast<int>(block.kind)));
    std::vector<int> ids;
    ids.reserve(p.words.back().size());
    for (const Word& w : p.words.back()) {
      key += '\x1f';
      key.append(block.text, w.begin, w.end - w.begin);
      ids.push_back(w.id);
    }
    std::sort(ids.begin(), ids.end());
    p.sorted.push_back(std::move(ids));
    p.key.push_back(keys.Id(key));
  }
  return p;
}

double Likeness(const std::vector<int>& x, const std::vector<int>& y) {
  if (x.empty() && y.empty()) return 1;
  size_t i = 0, j = 0, common = 0;
  while (i < x.size() && j < y.size()) {
    if (x[i] == y[j]) {
      ++common, ++i, ++j;
    } else if (x[i] < y[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return 2.0 * static_cast<double>(common) / static_cast<double>(x.size() + y.size());
}

using Pairs = std::vector<std::pair<size_t, size_t>>;

// The longest run of (a, b) pairs, already in a's order, that also rises in b.
Pairs LongestRising(const Pairs& candidates) {
  std::vector<size_t> tails, before(candidates.size(), static_cast<size_t>(-1));
  for (size_t k = 0; k < candidates.size(); ++k) {
    const size_t bPos = candidates[k].second;
    auto it = std::lower_bound(tails.begin(), tails.end(), bPos,
                               [&](size_t t, size_t v) { return candidates[t].second < v; });
    if (it != tails.begin()) before[k] = *(it - 1);
    if (it == tails.end()) {
      tails.push_back(k);
    } else {
      *it = k;
    }
  }
  Pairs out;
  for (size_t k = tails.empty() ? static_cast<size_t>(-1) : tails.back(); k != static_cast<size_t>(-1); k = before[k])
    out.push_back(candidates[k]);
  std::reverse(out.begin(), out.end());
  return out;
}

// The pairs of two short runs, in both runs' order, whose weights add up to the most;
// a weight of 0 or less is no pair. With weights of 1 for equal items, their longest
// common subsequence.
template <typename Weight>
Pairs HeaviestByTable(size_t aLo, size_t aHi, size_t bLo, size_t bHi, Weight weight) {
  const size_t n = aHi - aLo, m = bHi - bLo;
  std::vector<double> t((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> double& { return t[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;) {
      const double w = weight(aLo + i, bLo + j);
      at(i, j) = std::max({at(i + 1, j), at(i, j + 1), w > 0 ? at(i + 1, j + 1) + w : 0.0});
    }
  Pairs out;
  for (size_t i = 0, j = 0; i < n && j < m;) {
    const double w = weight(aLo + i, bLo + j);
    if (w > 0 && at(i, j) == at(i + 1, j + 1) + w) {
      out.emplace_back(aLo + i, bLo + j);
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return out;
}

// Blocks that are word for word the same, in an order both pages share: the common
// start and end, then blocks found once in each page as anchors (their longest rising
// run), then the same again between anchors; short stretches with no anchor by table.
Pairs AlignExact(const std::vector<int>& a, const std::vector<int>& b) {
  Pairs matches;
  struct Range {
    size_t aLo, aHi, bLo, bHi;
  };
  std::vector<Range> todo{{0, a.size(), 0, b.size()}};
  while (!todo.empty()) {
    Range r = todo.back();
    todo.pop_back();
    while (r.aLo < r.aHi && r.bLo < r.bHi && a[r.aLo] == b[r.bLo]) matches.emplace_back(r.aLo++, r.bLo++);
    while (r.aLo < r.aHi && r.bLo < r.bHi && a[r.aHi - 1] == b[r.bHi - 1]) matches.emplace_back(--r.aHi, --r.bHi);
    if (r.aLo == r.aHi || r.bLo == r.bHi) continue;

    struct Seen {
      size_t inA = 0, inB = 0, bPos = 0;
    };
    std::unordered_map<int, Seen> seen;
    seen.reserve((r.aHi - r.aLo) + (r.bHi - r.bLo));
    for (size_t i = r.aLo; i < r.aHi; ++i) ++seen[a[i]].inA;
    for (size_t j = r.bLo; j < r.bHi; ++j) {
      Seen& s = seen[b[j]];
      ++s.inB;
      s.bPos = j;
    }
    Pairs candidates;
    for (size_t i = r.aLo; i < r.aHi; ++i) {
      const Seen& s = seen[a[i]];
      if (s.inA == 1 && s.inB == 1) candidates.emplace_back(i, s.bPos);
    }
    const Pairs anchors = LongestRising(candidates);
    if (anchors.empty()) {
      if ((r.aHi - r.aLo) * (r.bHi - r.bLo) <= kExactTableCells) {
        const Pairs common =
            HeaviestByTable(r.aLo, r.aHi, r.bLo, r.bHi, [&](size_t i, size_t j) { return a[i] == b[j] ? 1.0 : 0.0; });
        matches.insert(matches.end(), common.begin(), common.end());
      }
      continue;
    }
    size_t aFrom = r.aLo, bFrom = r.bLo;
    for (const auto& [i, j] : anchors) {
      matches.emplace_back(i, j);
      todo.push_back({aFrom, i, bFrom, j});
      aFrom = i + 1, bFrom = j + 1;
    }
    todo.push_back({aFrom, r.aHi, bFrom, r.bHi});
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// Within one stretch that no exact match crosses, the blocks that are versions of each
// other, keeping both pages' order: by weighted table where the stretch is short, else
// each block against the other page's blocks near the same share of the stretch.
Pairs PairVersions(const std::vector<TextBlock>& a, const std::vector<TextBlock>& b, const Prepared& pa,
                   const Prepared& pb, size_t aLo, size_t aHi, size_t bLo, size_t bHi) {
  auto likeness = [&](size_t i, size_t j) {
    if (a[i].kind != b[j].kind) return 0.0;
    return Likeness(pa.sorted[i], pb.sorted[j]);
  };
  const size_t n = aHi - aLo, m = bHi - bLo;
  Pairs out;
  if (n == 0 || m == 0) return out;
  if (n * m <= kLikenessTableCells) {
    return HeaviestByTable(aLo, aHi, bLo, bHi, [&](size_t i, size_t j) {
      const double l = likeness(i, j);
      return l >= kSameBlockLikeness ? l : 0.0;
    });
  }
  size_t nextB = bLo;
  for (size_t i = aLo; i < aHi && nextB < bHi; ++i) {
    const size_t centre = bLo + (i - aLo) * m / n;
    const size_t from = std::max(nextB, centre > kLikenessWindow ? centre - kLikenessWindow : 0);
    const size_t to = std::min(bHi, centre + kLikenessWindow + 1);
    double best = kSameBlockLikeness;
    size_t bestJ = bHi;
    for (size_t j = from; j < to; ++j) {
      const double l = likeness(i, j);
      if (l >= best) best = l, bestJ = j;
      if (best == 1) break;
    }
    if (bestJ < bHi) {
      out.emplace_back(i, bestJ);
      nextB = bestJ + 1;
    }
  }
  return out;
}

// The words of each version that the other lacks, as spans of its text; neighbouring
// words run together into one span.
void MarkChangedWords(const std::vector<Word>& x, const std::vector<Word>& y, std::vector<TextSpan>& xOut,
                      std::vector<TextSpan>& yOut) {
  size_t lo = 0, xHi = x.size(), yHi = y.size();
  while (lo < xHi && lo < yHi && x[lo].id == y[lo].id) ++lo;
  while (xHi > lo && yHi > lo && x[xHi - 1].id == y[yHi - 1].id) --xHi, --yHi;
  std::vector<bool> xKept(x.size(), true), yKept(y.size(), true);
  for (size_t i = lo; i < xHi; ++i) xKept[i] = false;
  for (size_t j = lo; j < yHi; ++j) yKept[j] = false;
  if ((xHi - lo) * (yHi - lo) <= kWordTableCells) {
    for (const auto& [i, j] :
         HeaviestByTable(lo, xHi, lo, yHi, [&](size_t i, size_t j) { return x[i].id == y[j].id ? 1.0 : 0.0; }))
      xKept[i] = yKept[j] = true;
  }
  auto spans = [](const std::vector<Word>& words, const std::vector<bool>& kept, std::vector<TextSpan>& out) {
    for (size_t k = 0; k < words.size(); ++k) {
      if (kept[k]) continue;
      if (!out.empty() && k > 0 && !kept[k - 1]) {
        out.back().end = words[k].end;
      } else {
        out.push_back({words[k].begin, words[k].end});
      }
    }
  };
  spans(x, xKept, xOut);
  spans(y, yKept, yOut);
}

bool Paired(const BlockResult& r) { return r.mark == BlockMark::Same || r.mark == BlockMark::Changed; }

std::vector<Difference> Differences(const Comparison& c) {
  std::vector<Difference> out;
  bool open = false;
  auto extend = [&](size_t i, size_t j, bool inA, bool inB) {
    if (!open) out.push_back({i, i, j, j}), open = true;
    if (inA) out.back().aEnd = i + 1;
    if (inB) out.back().bEnd = j + 1;
  };
  size_t i = 0, j = 0;
  while (i < c.a.size() || j < c.b.size()) {
    if (i < c.a.size() && (!Paired(c.a[i]) || j >= c.b.size())) {
      extend(i, j, true, false);
      ++i;
    } else if (j < c.b.size() && (!Paired(c.b[j]) || i >= c.a.size())) {
      extend(i, j, false, true);
      ++j;
    } else if (c.a[i].partner != j) {
      // Pairs always rise in both pages; a crossing would be a fault, kept as a difference.
      extend(i, j, true, true);
      ++i, ++j;
    } else {
      if (c.a[i].mark == BlockMark::Changed) {
        extend(i, j, true, true);
      } else {
        open = false;
      }
      ++i, ++j;
    }
  }
  return out;
}

}  // namespace

Comparison CompareBlocks(const std::vector<TextBlock>& a, const std::vector<TextBlock>& b) {
  Interner words, keys;
  const Prepared pa = Prepare(a, words, keys), pb = Prepare(b, words, keys);
  Comparison c;
  c.a.resize(a.size());
  c.b.resize(b.size());
  auto pair = [&](size_t i, size_t j, BlockMark mark) {
    c.a[i].mark = c.b[j].mark = mark;
    c.a[i].partner = j;
    c.b[j].partner = i;
  };

  const Pairs exact = AlignExact(pa.key, pb.key);
  size_t aFrom = 0, bFrom = 0;
  for (size_t k = 0; k <= exact.size(); ++k) {
    const size_t aTo = k < exact.size() ? exact[k].first : a.size();
    const size_t bTo = k < exact.size() ? exact[k].second : b.size();
    for (const auto& [i, j] : PairVersions(a, b, pa, pb, aFrom, aTo, bFrom, bTo)) {
      pair(i, j, BlockMark::Changed);
      MarkChangedWords(pa.words[i], pb.words[j], c.a[i].changedWords, c.b[j].changedWords);
    }
    if (k < exact.size()) {
      pair(exact[k].first, exact[k].second, BlockMark::Same);
      aFrom = exact[k].first + 1, bFrom = exact[k].second + 1;
    }
  }

  // What is left and found word for word elsewhere in the other page was moved.
  std::unordered_map<int, std::vector<size_t>> leftInB;
  for (size_t j = b.size(); j-- > 0;)
    if (c.b[j].mark == BlockMark::OnlyHere && pb.words[j].size() >= kMovedMinWords) leftInB[pb.key[j]].push_back(j);
  for (size_t i = 0; i < a.size(); ++i) {
    if (c.a[i].mark != BlockMark::OnlyHere) continue;
    auto it = leftInB.find(pa.key[i]);
    if (it == leftInB.end() || it->second.empty()) continue;
    pair(i, it->second.back(), BlockMark::Moved);
    it->second.pop_back();
  }

  c.differences = Differences(c);
  return c;
}

double FollowerPlace(const Comparison& c, const std::vector<TextBlock>& a, const std::vector<TextBlock>& b,
                     bool leaderIsA, double leaderY) {
  const std::vector<BlockResult>& lead = leaderIsA ? c.a : c.b;
  const std::vector<TextBlock>& leadBlocks = leaderIsA ? a : b;
  const std::vector<TextBlock>& followBlocks = leaderIsA ? b : a;
  if (lead.size() != leadBlocks.size() || (leaderIsA ? c.b.size() : c.a.size()) != followBlocks.size())
    return leaderY;

  // Points (leader's place, follower's place) through which the follower moves.
  std::vector<std::pair<double, double>> points;
  auto add = [&](double x, double y) {
    if (!points.empty() && (x < points.back().first || y < points.back().second)) return;  // never backwards
    points.emplace_back(x, y);
  };
  const std::vector<BlockResult>& follow = leaderIsA ? c.b : c.a;
  size_t lastFollow = static_cast<size_t>(-1);  // the follower's block of the last pair
  for (size_t i = 0; i < lead.size();) {
    if (Paired(lead[i])) {
      const TextBlock& x = leadBlocks[i];
      const TextBlock& y = followBlocks[lead[i].partner];
      add(x.top, y.top);
      add(x.top + x.height, y.top + y.height);
      lastFollow = lead[i].partner;
      ++i;
      continue;
    }
    // A run of blocks only the leader has: where the follower has nothing in their place
    // either, it waits at the end of the last pair while they pass.
    size_t end = i;
    while (end < lead.size() && !Paired(lead[end])) ++end;
    const size_t nextFollow = end < lead.size() ? lead[end].partner : follow.size();
    const size_t firstFollow = lastFollow == static_cast<size_t>(-1) ? 0 : lastFollow + 1;
    if (nextFollow == firstFollow) {
      const double wait = lastFollow == static_cast<size_t>(-1)
                              ? (nextFollow < followBlocks.size() ? followBlocks[nextFollow].top : 0)
                              : followBlocks[lastFollow].top + followBlocks[lastFollow].height;
      add(leadBlocks[i].top, wait);
      add(leadBlocks[end - 1].top + leadBlocks[end - 1].height, wait);
    }
    i = end;
  }
  if (points.empty()) return leaderY;
  if (leaderY <= points.front().first) return leaderY - points.front().first + points.front().second;
  if (leaderY >= points.back().first) return leaderY - points.back().first + points.back().second;
  auto next = std::upper_bound(points.begin(), points.end(), leaderY,
                               [](double v, const std::pair<double, double>& p) { return v < p.first; });
  const auto& [x1, y1] = *next;
  const auto& [x0, y0] = *(next - 1);
  if (x1 <= x0) return y1;
  return y0 + (leaderY - x0) * (y1 - y0) / (x1 - x0);
}

}  // namespace zlv
