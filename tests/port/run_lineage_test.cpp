// What a batch keeps of a run's lineage: the deepest generation, the lines alive at the end
// and the line that won, from small lineage files.
#include "port/batch/run_lineage.h"

#include <gtest/gtest.h>

namespace zot {
namespace {

// Put before the rows of each case, which hold the data alone.
constexpr const char* kHeader = "id,parent,world,born,died,cause,children\n";

struct LineageCase {
  const char* name;
  const char* rows;
  long long depth, alive;
  std::optional<long long> won;
};

TEST(RunLineageTest, SummarizesTheLinesOfTheLastWorld) {
  const LineageCase cases[] = {
      {"the line of the second first Zotling has the most",
       "1,0,1,1,,,1\n2,0,1,1,5,age,2\n3,1,1,4,,,0\n4,2,1,4,,,1\n5,2,1,4,,,0\n6,4,1,5,,,0\n", 2, 2,
       2},
      {"a tie: no line won", "1,0,1,1,,,1\n2,0,1,1,,,0\n3,1,1,4,9,fight,0\n", 1, 2, std::nullopt},
      {"nobody lives", "1,0,1,1,3,hunger,0\n2,0,1,1,3,hunger,0\n", 0, 0, std::nullopt},
      {"the last world counts; a loaded state's parents are unknown",
       "1,0,1,1,,,0\n2,,2,9,,,1\n3,,2,9,,,0\n4,2,2,10,,,0\n", 1, 2, 1},
  };
  for (const LineageCase& c : cases) {
    const auto lines = SummarizeLineage(std::string(kHeader) + c.rows);
    ASSERT_TRUE(lines) << c.name;
    EXPECT_EQ(lines->generationDepth, c.depth) << c.name;
    EXPECT_EQ(lines->linesAlive, c.alive) << c.name;
    EXPECT_EQ(lines->lineWon, c.won) << c.name;
  }
}

// Refused are an empty text, a header lacking columns, a first row with id 2, and a parent that is
// no number.
TEST(RunLineageTest, RefusesWhatIsNoLineage) {
  for (const char* text :
       {"", "id,parent\n1,0\n", "id,parent,world,born,died,cause,children\n2,0,1,1,,,0\n",
        "id,parent,world,born,died,cause,children\n1,x,1,1,,,0\n"}) {
    EXPECT_FALSE(SummarizeLineage(text)) << text;
  }
}

TEST(RunLineageTest, TheReportGivesTheShareOfRunsEachLineWon) {
  // Shares are of all runs, those without a winner included: two of four is 50%.
  EXPECT_EQ(LinesWonText({1, 3, 3, std::nullopt}, 4), "lines won: #1 25%, #3 50%, none 25%");
  EXPECT_EQ(LinesWonText({}, 0), "");
}

}  // namespace
}  // namespace zot
