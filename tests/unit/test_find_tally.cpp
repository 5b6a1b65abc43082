/*
 * Checks the text that tells which match of a search is selected. Next and Previous only note a
 * step, and the place moves when Found reports its answer; Counted supplies the total, and Started
 * begins afresh. With both a match and a total the text reads like "1 of 3", and a failed search
 * reads "Not found".
 */
#include "reading/find_tally.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(FindTally, FollowsTheStepsRoundTheMatches) {
  FindTally t;
  EXPECT_EQ(t.Text(), "");
  t.Started(false);
  t.Counted(3);
  EXPECT_EQ(t.Text(), "");  // nothing selected yet
  t.Found();
  EXPECT_EQ(t.Text(), "1 of 3");
  const struct {
    bool next;
    const char* text;
  } steps[] = {{true, "2 of 3"}, {true, "3 of 3"}, {true, "1 of 3"}, {false, "3 of 3"}, {false, "2 of 3"}};
  for (const auto& s : steps) {
    s.next ? t.Next() : t.Previous();
    t.Found();
    EXPECT_EQ(t.Text(), s.text);
  }
}

TEST(FindTally, StepsAskedBeforeTheAnswersArriveAreEachCounted) {
  FindTally t;
  t.Started(false);
  t.Next();
  t.Next();
  t.Found();  // the first match
  // The first answer selected match 1; the two still due move it to 2 and 3.
  t.Counted(5);
  t.Found();
  t.Found();
  EXPECT_EQ(t.Text(), "3 of 5");
}

TEST(FindTally, NotFoundAndStartingOver) {
  FindTally t;
  t.Started(false);
  t.Failed();
  EXPECT_EQ(t.Text(), "Not found");
  t.Counted(0);
  EXPECT_EQ(t.Text(), "Not found");

  // A new text that is there.
  t.Started(false);
  EXPECT_EQ(t.Text(), "");
  t.Found();
  t.Counted(2);
  EXPECT_EQ(t.Text(), "1 of 2");

  // The page changed under the bar: a step fails.
  t.Next();
  t.Failed();
  EXPECT_EQ(t.Text(), "Not found");

  // An empty text says nothing.
  t.Started(true);
  EXPECT_EQ(t.Text(), "");
}

TEST(FindTally, ACountBelowTheCurrentMatchHoldsItAtTheLast) {
  FindTally t;
  t.Started(false);
  t.Counted(4);
  t.Found();
  for (int i = 0; i < 3; ++i) {
    t.Next();
    t.Found();
  }
  EXPECT_EQ(t.Text(), "4 of 4");
  // The place was 1 + 3 = 4, and a total of 2 pulls it back to 2.
  t.Counted(2);
  EXPECT_EQ(t.Text(), "2 of 2");
}

}  // namespace
}  // namespace zlv
