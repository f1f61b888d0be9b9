#include "port/batch/batch_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <tuple>

namespace zot {
namespace {

// Three worlds of mode 2 over 3000 frames, sampled every 100, of 50 Zotlings up to lastAlive
// and none after it; each with deaths by hunger of 10, 20 and 30 and 4 by age.
std::vector<RunResult> WorldsAliveTo(long long lastAlive) {
  std::vector<RunResult> runs;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    RunResult run;
    run.mode = 2;
    run.seed = seed;
    run.settings.frames = 3000;
    run.settings.every = 100;
    run.framesRun = 3000;
    run.deathsHunger = 10 * seed;
    run.deathsAge = 4;
    run.population.emplace_back(1, 50);
    for (long long frame = 100; frame <= 3000; frame += 100) {
      run.population.emplace_back(frame, frame <= lastAlive ? 50 : 0);
    }
    runs.push_back(run);
  }
  return runs;
}

// The share of the population panel's width up to the median line's last point above 0.
double WidthWithPeople(const std::string& svg) {
  std::smatch line;
  EXPECT_TRUE(
      std::regex_search(svg, line, std::regex("<polyline fill=\"none\"[^>]* points=\"([^\"]*)\"")));
  // The panel: 360 wide from x 70, its 0 at y 350.
  std::istringstream points(line[1].str());
  double x = 0, y = 0, last = 70;
  char comma = 0;
  while (points >> x >> comma >> y) {
    if (y < 350) last = x;
  }
  return (last - 70) / 360;
}

TEST(BatchReportTest, ThePopulationsFrameAxisEndsSoonAfterTheWorldsDieOut) {
  struct Case {
    long long lastAlive;
    double leastWidth;
    bool noteOfTheRest;
  };
  const Case cases[] = {
      {3000, 1.0, false},
      {2500, 2500.0 / 3000, false},
      // Out at frame 400 of 3000: a tenth of the width if the axis ran to the end.
      {400, 0.5, true},
  };
  for (const Case& c : cases) {
    const std::string svg = BatchReportSvg(WorldsAliveTo(c.lastAlive));
    EXPECT_GE(WidthWithPeople(svg), c.leastWidth - 1e-9) << c.lastAlive;
    EXPECT_EQ(svg.find("quartiles 0 from here to frame 3000") != std::string::npos, c.noteOfTheRest)
        << c.lastAlive;
  }
}

// The peaks' scale ends at the highest peak's round number: at 500 for worlds that filled the
// table, not at the next round number beyond it.
TEST(BatchReportTest, ThePeaksScaleEndsAtTheHighestPeaksRoundNumber) {
  for (const auto& [peak, end, beyond] :
       {std::tuple{500L, ">500<", ">1000<"}, std::tuple{200L, ">200<", ">500<"}}) {
    std::vector<RunResult> runs = WorldsAliveTo(3000);
    runs[0].peak = peak;
    runs[1].peak = peak / 2;
    const std::string svg = BatchReportSvg(runs);
    const std::size_t from = svg.find(">Peak population</text>");
    ASSERT_NE(from, std::string::npos);
    const std::string panel = svg.substr(from, svg.find(">Deaths by cause</text>") - from);
    EXPECT_NE(panel.find(end), std::string::npos) << peak;
    EXPECT_EQ(panel.find(beyond), std::string::npos) << peak;
  }
}

// A rule changed during the runs is named once, in the row's legend above the panels, and its
// frame is a dashed line across the frame panels, with no text over their curves.
TEST(BatchReportTest, TheRuleChangeIsNamedInTheLegendNotAcrossTheCurves) {
  std::vector<RunResult> runs = WorldsAliveTo(3000);
  for (RunResult& run : runs) run.settings.change = RuleChangeFrom{600, "MealSatiety"};
  runs[1].changedTo = RuleSetting{"MealSatiety", 60};
  const std::string svg = BatchReportSvg(runs);
  std::smatch note;
  ASSERT_TRUE(std::regex_search(
      svg, note,
      std::regex("<text x=\"[0-9.]+\" y=\"([0-9.]+)\"[^>]*>MealSatiety from frame 600<")));
  const std::string firstPanel = ">Median population, quartiles shaded</text>";
  std::smatch title;
  ASSERT_TRUE(std::regex_search(svg, title, std::regex("y=\"([0-9.]+)\"[^>]*" + firstPanel)));
  EXPECT_LT(std::stod(note[1].str()), std::stod(title[1].str()));  // above the panels
  EXPECT_EQ(svg.find("MealSatiety from frame 600<"),
            svg.rfind("MealSatiety from frame 600<"));  // once
  std::size_t dashed = 0;
  for (std::size_t at = svg.find("stroke-dasharray=\"4,3\""); at != std::string::npos;
       at = svg.find("stroke-dasharray=\"4,3\"", at + 1)) {
    ++dashed;
  }
  EXPECT_EQ(dashed, 3u);  // the population's, the alive's and the legend's
}

TEST(BatchReportTest, DeathsByCauseAreTheMeanOfAWorld) {
  const std::string svg = BatchReportSvg(WorldsAliveTo(3000));
  EXPECT_NE(svg.find(">Deaths by cause</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>hunger: 20</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>age: 4</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>fight: 0</title>"), std::string::npos);
}

}  // namespace
}  // namespace zot
