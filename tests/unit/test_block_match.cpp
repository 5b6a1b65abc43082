// Which blocks of two pages match, what differs, and where the other pane stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/block_match.h"

namespace zlv {
namespace {

using K = BlockKind;
using M = BlockMark;

// A page laid out as one block under the other, 100 px each.
std::vector<TextBlock> Page(std::vector<std::pair<K, std::string>> blocks) {
  std::vector<TextBlock> page;
  double top = 0;
  for (auto& [kind, text] : blocks) {
    page.push_back({kind, std::move(text), top, 100});
    top += 100;
  }
  return page;
}

std::vector<M> Marks(const std::vector<BlockResult>& r) {
  std::vector<M> out;
  for (const BlockResult& x : r) out.push_back(x.mark);
  return out;
}

std::vector<std::string> Spans(const TextBlock& block, const BlockResult& r) {
  std::vector<std::string> out;
  for (const TextSpan& s : r.changedWords) out.push_back(block.text.substr(s.begin, s.end - s.begin));
  return out;
}

const std::string kLong =
    "The quick brown fox jumps over the lazy dog while the farmer watches from the porch and "
    "drinks his coffee slowly, thinking about the harvest that will come in the autumn months";

struct CompareCase {
  const char* what;
  std::vector<std::pair<K, std::string>> a, b;
  std::vector<M> marksA, marksB;
  std::vector<Difference> differences;
};

TEST(CompareBlocks, MarksWhatEachPageHasAndLacks) {
  const std::pair<K, std::string> h1{K::Heading, "Installing"}, p1{K::Paragraph, "Run the installer and wait."},
      h2{K::Heading, "Using it"}, p2{K::Paragraph, "Open the program from the menu."},
      h3{K::Heading, "Removing it"}, p3{K::Paragraph, "Run the uninstaller from the same folder."},
      hNew{K::Heading, "Upgrading"}, pNew{K::Paragraph, "Install the new version over the old one."},
      pNew2{K::Paragraph, "Your settings are kept across the upgrade."};
  const CompareCase cases[] = {
      {"equal pages", {h1, p1, h2, p2}, {h1, p1, h2, p2}, {M::Same, M::Same, M::Same, M::Same},
       {M::Same, M::Same, M::Same, M::Same}, {}},
      {"one inserted section",
       {h1, p1, h2, p2, h3, p3},
       {h1, p1, hNew, pNew, pNew2, h2, p2, h3, p3},
       {M::Same, M::Same, M::Same, M::Same, M::Same, M::Same},
       {M::Same, M::Same, M::OnlyHere, M::OnlyHere, M::OnlyHere, M::Same, M::Same, M::Same, M::Same},
       {{2, 2, 2, 5}}},
      {"one removed section",
       {h1, p1, hNew, pNew, h2, p2},
       {h1, p1, h2, p2},
       {M::Same, M::Same, M::OnlyHere, M::OnlyHere, M::Same, M::Same},
       {M::Same, M::Same, M::Same, M::Same},
       {{2, 4, 2, 2}}},
      {"a section removed at the end", {h1, p1, h2, p2}, {h1, p1}, {M::Same, M::Same, M::OnlyHere, M::OnlyHere},
       {M::Same, M::Same}, {{2, 4, 2, 2}}},
      {"a moved paragraph",
       {h1, p1, h2, p2, h3, p3},
       {h1, h2, p2, h3, p1, p3},
       {M::Same, M::Moved, M::Same, M::Same, M::Same, M::Same},
       {M::Same, M::Same, M::Same, M::Same, M::Moved, M::Same},
       {{1, 2, 1, 1}, {5, 5, 4, 5}}},
      {"blanks alone are no change",
       {h1, {K::Paragraph, "Run  the\ninstaller\u00a0and wait. "}},
       {h1, p1},
       {M::Same, M::Same},
       {M::Same, M::Same},
       {}},
      {"letters changed in case are a change", {h1, p1}, {h1, {K::Paragraph, "Run the Installer and wait."}},
       {M::Same, M::Changed}, {M::Same, M::Changed}, {{1, 2, 1, 2}}},
      {"a heading renamed is a change", {h1, p1, {K::Heading, "Chapter 4"}}, {h1, p1, {K::Heading, "Chapter 5"}},
       {M::Same, M::Same, M::Changed}, {M::Same, M::Same, M::Changed}, {{2, 3, 2, 3}}},
      {"a block replaced by an unlike one", {h1, p1, h2}, {h1, pNew, h2}, {M::Same, M::OnlyHere, M::Same},
       {M::Same, M::OnlyHere, M::Same}, {{1, 2, 1, 2}}},
      {"the same words in another kind of block are no match", {h1, {K::ListItem, "Run the installer and wait."}},
       {h1, p1}, {M::Same, M::OnlyHere}, {M::Same, M::OnlyHere}, {{1, 2, 1, 2}}},
      {"both empty", {}, {}, {}, {}, {}},
      {"one empty", {}, {h1, p1}, {}, {M::OnlyHere, M::OnlyHere}, {{0, 0, 0, 2}}},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Comparison got = CompareBlocks(Page(c.a), Page(c.b));
    EXPECT_EQ(Marks(got.a), c.marksA);
    EXPECT_EQ(Marks(got.b), c.marksB);
    EXPECT_EQ(got.differences, c.differences);
    for (size_t i = 0; i < got.a.size(); ++i) {
      if (got.a[i].mark == M::OnlyHere) continue;
      ASSERT_LT(got.a[i].partner, got.b.size());
      EXPECT_EQ(got.b[got.a[i].partner].partner, i) << "partners point at each other";
    }
  }
}

TEST(CompareBlocks, MarksTheChangedWordsInsideAVersion) {
  const struct {
    const char* what;
    std::string a, b;
    std::vector<std::string> wordsA, wordsB;
  } cases[] = {
      {"one word in a long paragraph", kLong, std::string(kLong).replace(kLong.find("lazy"), 4, "sleepy"),
       {"lazy"}, {"sleepy"}},
      {"neighbouring words run together", "Set the value to ten before you start the program",
       "Set the value to twenty one before you start the program", {"ten"}, {"twenty one"}},
      {"a word added", "Open the file and read it", "Open the file and read it twice", {}, {"twice"}},
      {"case", "Run the installer and wait.", "Run the Installer and wait.", {"installer"}, {"Installer"}},
      {"words beyond plain letters", "Prix : 5 \xE2\x82\xAC par caf\xC3\xA9 servi ici",
       "Prix : 6 \xE2\x82\xAC par caf\xC3\xA9 servi ici", {"5"}, {"6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = Page({{K::Heading, "Title"}, {K::Paragraph, c.a}});
    const auto b = Page({{K::Heading, "Title"}, {K::Paragraph, c.b}});
    const Comparison got = CompareBlocks(a, b);
    ASSERT_EQ(got.a[1].mark, M::Changed);
    EXPECT_EQ(Spans(a[1], got.a[1]), c.wordsA);
    EXPECT_EQ(Spans(b[1], got.b[1]), c.wordsB);
  }
}

TEST(CompareBlocks, ReorderedListItemsAreMovedNotLost) {
  const auto a = Page({{K::Heading, "Steps"},
                       {K::ListItem, "Download the archive file"},
                       {K::ListItem, "Unpack it somewhere safe"},
                       {K::ListItem, "Run the setup script"},
                       {K::ListItem, "Restart the whole machine"}});
  const auto b = Page({{K::Heading, "Steps"},
                       {K::ListItem, "Unpack it somewhere safe"},
                       {K::ListItem, "Download the archive file"},
                       {K::ListItem, "Run the setup script"},
                       {K::ListItem, "Restart the whole machine"}});
  const Comparison got = CompareBlocks(a, b);
  size_t moved = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NE(got.a[i].mark, M::OnlyHere) << a[i].text;
    EXPECT_EQ(b[got.a[i].partner].text, a[i].text);
    moved += got.a[i].mark == M::Moved;
  }
  EXPECT_EQ(moved, 1u);
  EXPECT_EQ(got.differences.size(), 2u);
}

TEST(CompareBlocks, RepeatedBlocksPairInOrder) {
  // "Edit" links under every heading: found many times in both pages, no anchor.
  const auto a = Page({{K::Heading, "One"}, {K::Paragraph, "Edit"}, {K::Heading, "Two"}, {K::Paragraph, "Edit"}});
  const auto b = Page({{K::Heading, "One"}, {K::Paragraph, "Edit"}, {K::Heading, "Two"}, {K::Paragraph, "Edit"},
                       {K::Heading, "Three"}, {K::Paragraph, "Edit"}});
  const Comparison got = CompareBlocks(a, b);
  EXPECT_EQ(Marks(got.a), (std::vector<M>{M::Same, M::Same, M::Same, M::Same}));
  EXPECT_EQ(got.differences, (std::vector<Difference>{{4, 4, 4, 6}}));
}

// Two versions of a long documentation page: 10,000 blocks a side, with a section
// inserted, one removed and a word changed every thousand blocks.
TEST(CompareBlocks, TenThousandBlockPages) {
  std::vector<std::pair<K, std::string>> a, b;
  for (int n = 0; n < 10000; ++n) {
    const std::string text = n % 10 == 0 ? "Section " + std::to_string(n / 10)
                                         : "Paragraph " + std::to_string(n) + " of the manual explains option " +
                                               std::to_string(n * 7) + " in some detail";
    const K kind = n % 10 == 0 ? K::Heading : K::Paragraph;
    a.emplace_back(kind, text);
    if (n >= 5000 && n < 5010) continue;  // a removed section
    if (n % 1000 == 501) {
      b.emplace_back(kind, text + " and more");
    } else {
      b.emplace_back(kind, text);
    }
    if (n == 2700)
      for (int k = 0; k < 4; ++k) b.emplace_back(K::Paragraph, "New paragraph " + std::to_string(k) + " about colour themes");
  }
  const Comparison got = CompareBlocks(Page(a), Page(b));
  size_t changed = 0, onlyA = 0, onlyB = 0;
  for (const BlockResult& r : got.a) changed += r.mark == M::Changed, onlyA += r.mark == M::OnlyHere;
  for (const BlockResult& r : got.b) onlyB += r.mark == M::OnlyHere;
  EXPECT_EQ(changed, 10u);
  EXPECT_EQ(onlyA, 10u);
  EXPECT_EQ(onlyB, 4u);
  EXPECT_EQ(got.differences.size(), 12u);
  EXPECT_EQ(got.a[5010].mark, M::Same);
  EXPECT_EQ(got.a[5010].partner, 5010u - 10u + 4u);
}

TEST(CompareBlocks, AnUnlikePairOfHugePagesStaysCheap) {
  // No block in common at all: every fallback is taken; the result is simply all new.
  std::vector<std::pair<K, std::string>> a, b;
  for (int n = 0; n < 3000; ++n) {
    a.emplace_back(K::Paragraph, "alpha " + std::to_string(n));
    b.emplace_back(K::Paragraph, "beta " + std::to_string(n) + " gamma");
  }
  const Comparison got = CompareBlocks(Page(a), Page(b));
  for (const BlockResult& r : got.a) EXPECT_EQ(r.mark, M::OnlyHere);
  EXPECT_EQ(got.differences, (std::vector<Difference>{{0, 3000, 0, 3000}}));
}

TEST(FollowerPlace, KeepsMatchingBlocksAtTheSameHeight) {
  // B has a 300 px section A lacks, between "Two" and "Three".
  const auto a = Page({{K::Heading, "One"}, {K::Paragraph, "first words here"}, {K::Heading, "Two"},
                       {K::Paragraph, "second words here"}, {K::Heading, "Three"}});
  const auto b = Page({{K::Heading, "One"}, {K::Paragraph, "first words here"}, {K::Heading, "Two"},
                       {K::Paragraph, "second words here"}, {K::Heading, "New"}, {K::Paragraph, "new words here"},
                       {K::Paragraph, "more new words"}, {K::Heading, "Three"}});
  const Comparison c = CompareBlocks(a, b);
  const struct {
    const char* what;
    bool leaderIsA;
    double leader, follower;
  } cases[] = {
      {"the top", true, 0, 0},
      {"inside a matched block", true, 250, 250},
      {"the heading after the insertion", true, 400, 700},
      {"inside it", true, 450, 750},
      {"past the end keeps the last offset", true, 600, 900},
      {"B leads: before the insertion", false, 350, 350},
      {"B leads: over the inserted blocks A waits", false, 450, 400},
      {"B leads: still waiting", false, 650, 400},
      {"B leads: the heading after it", false, 700, 400},
      {"B leads: inside that heading", false, 750, 450},
      {"above the top", true, -20, -20},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    EXPECT_DOUBLE_EQ(FollowerPlace(c, a, b, t.leaderIsA, t.leader), t.follower);
  }
}

TEST(FollowerPlace, AReplacedStretchMovesProportionally) {
  const auto a = Page({{K::Heading, "One"}, {K::Paragraph, "old text alpha"}, {K::Heading, "Two"}});
  auto b = Page({{K::Heading, "One"}, {K::Paragraph, "brand new words"}, {K::Paragraph, "and even more"},
                 {K::Heading, "Two"}});
  const Comparison c = CompareBlocks(a, b);
  // A's 100 px of old text stand for B's 200 px of new: half-way is half-way.
  EXPECT_DOUBLE_EQ(FollowerPlace(c, a, b, true, 150), 200);
  EXPECT_DOUBLE_EQ(FollowerPlace(c, a, b, true, 200), 300);
}

TEST(FollowerPlace, NoMatchLeavesThePlaceAsItIs) {
  const auto a = Page({{K::Paragraph, "alpha beta gamma"}});
  const auto b = Page({{K::Paragraph, "delta epsilon zeta"}});
  EXPECT_DOUBLE_EQ(FollowerPlace(CompareBlocks(a, b), a, b, true, 42), 42);
  EXPECT_DOUBLE_EQ(FollowerPlace(Comparison{}, a, b, true, 42), 42) << "a comparison of other pages";
}

}  // namespace
}  // namespace zlv
