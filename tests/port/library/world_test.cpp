// A world held as a class gives what the command line gives for the same world: the dump,
// the saved state (the screen in it), the --zotlings rows of its last frame, --stats and
// --lineage; and its faults in the command line's words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "port/library/embedded_world.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of --zotlings at one frame, the header first.
std::string RowsOfFrame(const std::string& csv, long long frame) {
  std::istringstream lines(csv);
  std::string line, rows;
  std::getline(lines, line);
  rows = line + "\n";
  const std::string prefix = std::to_string(frame) + ",";
  while (std::getline(lines, line)) {
    if (line.starts_with(prefix)) rows += line + "\n";
  }
  return rows;
}

struct CommandLineRun {
  std::string dump, state, zotlings, stats, lineage;
};

// zotlings --headless with the arguments, and every output the comparison reads.
CommandLineRun RunCommandLine(const std::vector<std::string>& arguments, const TempFolder& folder) {
  std::string command = ZOTLINGS_BINARY " --headless";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  const auto out = [&](const char* name) { return (folder.path() / name).string(); };
  command += " --dump " + out("dump.json") + " --save-state " + out("state.png") + " --zotlings " +
             out("zotlings.csv") + " --stats " + out("stats.csv") + " --lineage " +
             out("lineage.csv");
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return {ReadFile(out("dump.json")), ReadFile(out("state.png")), ReadFile(out("zotlings.csv")),
          ReadFile(out("stats.csv")), ReadFile(out("lineage.csv"))};
}

WorldStart Seeded(std::uint32_t seed, int mode, std::vector<std::string> rules = {}) {
  WorldStart start;
  start.seed = seed;
  start.mode = mode;
  start.rules = std::move(rules);
  return start;
}

struct WorldCase {
  const char* name;
  WorldStart start;
  std::function<void(EmbeddedWorld&)> play;
  std::vector<std::string> commandLine;  // the same world's
};

class LibraryWorldTest : public ::testing::TestWithParam<WorldCase> {};

TEST_P(LibraryWorldTest, GivesWhatTheCommandLineGives) {
  const WorldCase& test = GetParam();
  TempFolder folder;
  const CommandLineRun expected = RunCommandLine(test.commandLine, folder);
  EmbeddedWorld world(test.start);
  test.play(world);
  const long long frame = world.Frame();
  EXPECT_TRUE(world.DumpText() == expected.dump) << "the dump";
  EXPECT_TRUE(world.StateBytes() == expected.state) << "the saved state";
  EXPECT_EQ(world.ZotlingsCsv(), RowsOfFrame(expected.zotlings, frame));
  EXPECT_TRUE(world.FiguresCsv() == expected.stats) << "the figures";
  EXPECT_TRUE(world.LineageCsv() == expected.lineage) << "the lineage";
}

const WorldCase kWorlds[] = {
    {"ModeOne",
     Seeded(12, 1),
     [](EmbeddedWorld& w) { w.Step(300); },
     {"--seed", "12", "--keys", "1", "--frames", "300"}},
    {"ModeTwoWithRules",
     Seeded(7, 2, {"MealSatiety=60", "HungerPerPass=2"}),
     [](EmbeddedWorld& w) { w.Step(250); },
     {"--seed", "7", "--keys", "2", "--frames", "250", "--rule", "MealSatiety=60", "--rule",
      "HungerPerPass=2"}},
    {"StepsInPieces",
     Seeded(12, 1),
     [](EmbeddedWorld& w) {
       w.Step(1);
       w.Step(99);
       w.Step(200);
     },
     {"--seed", "12", "--keys", "1", "--frames", "300"}},
    {"KeyScript",
     Seeded(5, 1),
     [](EmbeddedWorld& w) {
       w.Step(100);
       w.TypeKeys("right right wait:20 left");
       w.Step(150);
     },
     {"--seed", "5", "--keys", "1 wait:100 right right wait:20 left", "--frames", "250"}},
    {"RuleChange",
     Seeded(9, 1),
     [](EmbeddedWorld& w) {
       w.Step(120);
       w.SetRule("MealSatiety", "35");
       w.Step(130);
     },
     {"--seed", "9", "--keys", "1 wait:120 rule:MealSatiety=35", "--frames", "250"}},
    {"GoingBack",
     Seeded(12, 1),
     [](EmbeddedWorld& w) {
       w.Step(400);
       w.GoTo(150);
     },
     {"--seed", "12", "--keys", "1 wait:400 goto:150"}},
    {"PlayingOnAfterGoingBack",
     Seeded(12, 1),
     [](EmbeddedWorld& w) {
       w.Step(400);
       w.GoTo(150);
       w.Step(60);
     },
     {"--seed", "12", "--keys", "1 wait:400 goto:150 wait:60", "--frames", "210"}},
};

INSTANTIATE_TEST_SUITE_P(Worlds, LibraryWorldTest, ::testing::ValuesIn(kWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zot::testing
