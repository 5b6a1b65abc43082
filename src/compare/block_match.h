#pragma once
// Which text blocks of two pages match: the comparison behind Compare Panes. Two lists
// of blocks (headings, paragraphs, list items, table rows, preformatted text) in reading
// order go in; which blocks are the same, which changed (with the changed words), which
// only one page has and where the other page's extra blocks would stand come out.
// Knows nothing of the toolkit or the engine, so it runs on any thread.
#include <cstddef>
#include <string>
#include <vector>

namespace zlv {

enum class BlockKind { Heading, Paragraph, ListItem, TableRow, Preformatted, Other };

struct TextBlock {
  BlockKind kind = BlockKind::Paragraph;
  std::string text;   // UTF-8, as the page shows it
  double top = 0;     // place in the page, in CSS pixels from its top
  double height = 0;
};

enum class BlockMark {
  Same,      // the other page has it, word for word (blanks aside)
  Changed,   // the other page has a version of it; `changedWords` says what differs
  Moved,     // the other page has it word for word, but elsewhere in its order
  OnlyHere,  // the other page has nothing like it
};

// Bytes [begin, end) of a block's text.
struct TextSpan {
  size_t begin = 0, end = 0;
  bool operator==(const TextSpan&) const = default;
};

struct BlockResult {
  BlockMark mark = BlockMark::OnlyHere;
  size_t partner = kNone;             // the other page's block, for Same, Changed and Moved
  std::vector<TextSpan> changedWords; // for Changed: the words the other version lacks
  static constexpr size_t kNone = static_cast<size_t>(-1);
};

// One difference as a reader counts it: a run of blocks in each page, between blocks
// that are the same (a run may be empty in one page: what that page lacks stands
// before its block `begin`, or at its end).
struct Difference {
  size_t aBegin = 0, aEnd = 0;
  size_t bBegin = 0, bEnd = 0;
  bool operator==(const Difference&) const = default;
};

struct Comparison {
  std::vector<BlockResult> a, b;        // one per block of each page
  std::vector<Difference> differences;  // in reading order
};

Comparison CompareBlocks(const std::vector<TextBlock>& a, const std::vector<TextBlock>& b);

// Where the other pane should stand so that the block at `leaderY` (a place in the
// leading page, CSS pixels) stands at the same height: matching blocks map onto each
// other, the space between them proportionally, and over a block only the leading page
// has the follower waits. `leaderIsA` says which page leads. Moved blocks are not
// used, since they would run the follower backwards.
double FollowerPlace(const Comparison& c, const std::vector<TextBlock>& a, const std::vector<TextBlock>& b,
                     bool leaderIsA, double leaderY);

}  // namespace zlv
