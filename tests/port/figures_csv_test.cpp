#include "port/outputs/figures_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace zot::testing {
namespace {

TEST(FiguresCsvTest, HeaderNamesEveryColumnInOrder) {
  EXPECT_EQ(FiguresCsvHeader(),
            "frame,population,food,births,deaths_hunger,deaths_age,deaths_fight,deaths_field,"
            "watched_age,watched_satiety");
}

TEST(FiguresCsvTest, RowsReadBackToTheFiguresWritten) {
  struct Case {
    long long frame;
    FrameFigures figures;
    const char* row;
  };
  for (const Case& c : {
           Case{1, {6, 100, 1, 2, 3, 4, 5, 199, 9}, "1,6,100,1,2,3,4,5,199,9"},
           Case{12, {0, 85, 0, 4, 3, 1, 1, std::nullopt, std::nullopt}, "12,0,85,0,4,3,1,1,,"},
           Case{3, {1, 0, 0, 0, 0, 0, 0, 0, -2}, "3,1,0,0,0,0,0,0,0,-2"},
       }) {
    EXPECT_EQ(FiguresCsvRow(c.frame, c.figures), c.row);
    long long frame = 0;
    FrameFigures figures;
    ASSERT_TRUE(ParseFiguresCsvRow(c.row, frame, figures)) << c.row;
    EXPECT_EQ(frame, c.frame) << c.row;
    EXPECT_EQ(figures, c.figures) << c.row;
  }
}

TEST(FiguresCsvTest, RowsWithoutEveryColumnAreRefused) {
  for (const char* bad : {
           "", "1",
           "1,6,100,0,0,0,0,0,199",                       // a column missing
           "1,6,100,0,0,0,0,0",                           // both watched columns missing
           "1,6,100,0,0,0,0,0,199,9,",                    // one column too many
           "1,6,100,0,0,0,0,0,199,9,4",                   // one column too many
           "1,,100,0,0,0,0,0,199,9",                      // an empty figure that is always there
           ",6,100,0,0,0,0,0,199,9",                      // no frame
           "1,6,100,0,0,0,0,0,x,9",                       // not a number
           "1,6,100,0,0,0,0,0,199,9 ",                    // more than a number
           "1,6,1e2,0,0,0,0,0,199,9",                     // not a whole number
           "1,6,100,0,0,0,0,0,199,99999999999999999999",  // too large
       }) {
    long long frame = 0;
    FrameFigures figures;
    EXPECT_FALSE(ParseFiguresCsvRow(bad, frame, figures)) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace zot::testing
