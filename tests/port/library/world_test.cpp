// A world held as a class gives what the command line gives for the same world: the dump,
// the saved state (the screen in it), the --zotlings rows of its last frame, --stats and
// --lineage; and its faults in the command line's words.
#include <gtest/gtest.h>

#include <cstdio>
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

// A world from a saved state's bytes, with a rule over the state's, plays on as the command
// line's from the state's file.
TEST(LibraryWorldStateTest, GoesOnFromALoadedStateAsTheCommandLine) {
  TempFolder made, loaded;
  const CommandLineRun before =
      RunCommandLine({"--seed", "12", "--keys", "1", "--frames", "200"}, made);
  const std::string statePath = (made.path() / "state.png").string();
  const CommandLineRun expected = RunCommandLine(
      {"--load-state", statePath, "--rule", "MealSatiety=50", "--frames", "330"}, loaded);
  for (const bool fromBytes : {true, false}) {
    WorldStart start;
    if (fromBytes) {
      start.stateBytes = before.state;
    } else {
      start.statePath = statePath;
    }
    start.rules = {"MealSatiety=50"};
    EmbeddedWorld world(start);
    EXPECT_EQ(world.Frame(), 200);
    world.Step(130);
    EXPECT_TRUE(world.DumpText() == expected.dump) << "from bytes: " << fromBytes;
    EXPECT_TRUE(world.StateBytes() == expected.state);
    EXPECT_EQ(world.ZotlingsCsv(), RowsOfFrame(expected.zotlings, 330));
    EXPECT_TRUE(world.FiguresCsv() == expected.stats);
    EXPECT_TRUE(world.LineageCsv() == expected.lineage);
  }
}

// The first line the command line writes on standard error, without "zotlings: ".
std::string CommandLineFault(const std::string& arguments) {
  const std::string command = ZOTLINGS_BINARY " --headless " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pipe != nullptr) pclose(pipe);
  text = text.substr(0, text.find('\n'));
  return text.starts_with("zotlings: ") ? text.substr(10) : text;
}

struct FaultCase {
  const char* name;
  std::function<void()> call;
  std::string commandLine;  // the same fault's arguments
};

class LibraryWorldFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Each fault is refused with the command line's words for it, and the process goes on.
TEST_P(LibraryWorldFaultTest, RefusesInTheCommandLinesWords) {
  const FaultCase& test = GetParam();
  try {
    test.call();
    FAIL() << "nothing refused";
  } catch (const WorldInputError& error) {
    EXPECT_EQ(error.what(), CommandLineFault(test.commandLine));
  }
}

const FaultCase kFaults[] = {
    {"NoSuchRule", [] { EmbeddedWorld world(Seeded(1, 1, {"Nonsense=3"})); }, "--rule Nonsense=3"},
    {"RuleOutOfRange", [] { EmbeddedWorld world(Seeded(1, 1, {"MealSatiety=99999"})); },
     "--rule MealSatiety=99999"},
    {"RuleGivenTwice",
     [] {
       EmbeddedWorld world(Seeded(1, 1, {"MealSatiety=3", "MealSatiety=4"}));
     },
     "--rule MealSatiety=3 --rule MealSatiety=4"},
    {"RuleChangedToNoWholeNumber",
     [] {
       EmbeddedWorld world(Seeded(1, 1));
       world.SetRule("MealSatiety", "wide");
     },
     "--rule MealSatiety=wide"},
    {"BadKeyScript",
     [] {
       EmbeddedWorld world(Seeded(1, 1));
       world.TypeKeys("right nokey");
     },
     "--keys 'right nokey'"},
    {"StateOfNoFile",
     [] {
       WorldStart start;
       start.statePath = "/nonexistent/w.png";
       EmbeddedWorld world(start);
     },
     "--load-state /nonexistent/w.png"},
};

INSTANTIATE_TEST_SUITE_P(Faults, LibraryWorldFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryWorldFaultTest, StateBytesThatAreNoStateAreRefused) {
  WorldStart start;
  start.stateBytes = "not a picture";
  EXPECT_THROW(EmbeddedWorld world(start), WorldInputError);
  EXPECT_THROW(EmbeddedWorld world(Seeded(1, 3)), WorldInputError);
}

// Escape in the world, then at the title: the program ends, and the world says so; what it
// ended with is still there to read.
TEST(LibraryWorldEndTest, AWorldWhoseProgramEndedPlaysNoMore) {
  TempFolder folder;
  EmbeddedWorld world(Seeded(4, 1));
  world.Step(30);
  world.TypeKeys("esc");
  EXPECT_TRUE(world.Step(10));
  EXPECT_TRUE(world.Ended());
  EXPECT_THROW(world.Step(1), WorldEndedError);
  EXPECT_THROW(world.TypeKeys("1"), WorldEndedError);
  EXPECT_THROW(world.StateBytes(), WorldEndedError);
  const std::string command = std::string(ZOTLINGS_BINARY) +
                              " --headless --seed 4 --keys '1 wait:30 esc' --dump " +
                              (folder.path() / "dump.json").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(world.DumpText() == ReadFile(folder.path() / "dump.json"));
}

// A step that the caller stops ends at the next frame boundary, and the world plays on
// from there.
TEST(LibraryWorldEndTest, AStoppedStepEndsAtAFrameBoundary) {
  EmbeddedWorld world(Seeded(4, 1));
  int asked = 0;
  EXPECT_FALSE(world.Step(1'000'000'000, [&] { return ++asked < 3; }));
  const long long frame = world.Frame();
  EXPECT_GT(frame, 0);
  EXPECT_LT(frame, 1'000'000'000);
  EXPECT_TRUE(world.Step(5));
  EXPECT_EQ(world.Frame(), frame + 5);
}

// Needs the program's state to be each world's own (one world object a thread): until then
// the worlds of a process share it, and a second world at the same time is refused.
TEST(LibraryManyWorldsTest, DISABLED_FifteenWorldsOnFifteenThreadsEachAsItsOwnProcess) {
  constexpr int kWorlds = 15;
  std::vector<std::string> dumps(kWorlds), expected(kWorlds);
  std::vector<std::thread> threads;
  for (int i = 0; i < kWorlds; ++i) {
    threads.emplace_back([i, &dumps] {
      EmbeddedWorld world(Seeded(static_cast<std::uint32_t>(100 + i), 1 + i % 2));
      world.Step(200 + 10 * i);
      dumps[static_cast<std::size_t>(i)] = world.DumpText();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kWorlds; ++i) {
    TempFolder folder;
    expected[static_cast<std::size_t>(i)] =
        RunCommandLine({"--seed", std::to_string(100 + i), "--keys", std::to_string(1 + i % 2),
                        "--frames", std::to_string(200 + 10 * i)},
                       folder)
            .dump;
    EXPECT_TRUE(dumps[static_cast<std::size_t>(i)] == expected[static_cast<std::size_t>(i)])
        << "world " << i;
  }
}

}  // namespace
}  // namespace zot::testing
