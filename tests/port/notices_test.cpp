#include "port/run/notices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "port/displays/help_text.h"
#include "port/displays/notice_strip.h"
#include "port/run/run_status.h"

namespace zot {
namespace {

// All four counts are of one type, so swapped arguments still compile: the order is hunger, age,
// fight, field.
FrameFigures Deaths(long hunger, long age, long fight, long field) {
  FrameFigures figures;
  figures.deathsHunger = hunger;
  figures.deathsAge = age;
  figures.deathsFight = fight;
  figures.deathsField = field;
  return figures;
}

FrameFigures Population(long population, const FrameFigures& deaths = {}) {
  FrameFigures figures = deaths;
  figures.population = population;
  return figures;
}

TEST(NoticesTest, TheStatusLineTellsEachFact) {
  // The same facts can give different text by the kind of status line, so each case names both.
  struct Case {
    const char* what;
    std::function<void(NoticeFacts&)> facts;
    StatusLine words;
    std::string text;
  };
  // Being in a world is what brings up "F1 shows the keys"; without it the window's line is empty.
  const auto inWorld = [](NoticeFacts& f) { f.inWorld = true; };
  const auto goneBack = [](NoticeFacts& f) {
    f.inWorld = true;
    f.goneBackTo = 1900;
    f.lastFrame = 3000;
  };
  // The inner lambda holds its own copy of the deaths. The argument is a temporary that is gone by
  // the time the loop runs the case, so a captured reference would dangle.
  const auto died = [](const FrameFigures& deaths) {
    return [deaths](NoticeFacts& f) {
      f.inWorld = true;
      f.diedOut = true;
      f.howDied = Extinction{724, deaths};
    };
  };
  // One death gives "the last Zotling", several of one cause give a single count, and mixed causes
  // give the total and its parts: 2 of hunger and 1 of age make "the last 3". Going back is worded
  // by what the player has at hand, F6 in the window and Play on in the page.
  const Case cases[] = {
      {"the title", [](NoticeFacts&) {}, StatusLine::WindowKeys, ""},
      {"a world, nothing to say", inWorld, StatusLine::WindowKeys, "F1 shows the keys"},
      {"the page has a button for it", inWorld, StatusLine::PageButtons, ""},
      {"no status line", [](NoticeFacts& f) { f.paused = f.inWorld = true; }, StatusLine::None, ""},
      {"paused", [](NoticeFacts& f) { f.paused = f.inWorld = true; }, StatusLine::WindowKeys,
       "paused: the next key goes on"},
      {"gone back, the window", goneBack, StatusLine::WindowKeys,
       "gone back to frame 1900 of 3000: F6 plays on, a key starts anew here"},
      {"gone back, the page", goneBack, StatusLine::PageButtons,
       "gone back to frame 1900 of 3000: Play on goes on, a key starts anew here"},
      {"gone back where the settings were the same",
       [&](NoticeFacts& f) {
         // Equal settings before and there add nothing to the line; only a difference is told.
         goneBack(f);
         f.settingsBefore = f.settingsThere = PlayerSettings{5, 3};
       },
       StatusLine::WindowKeys,
       "gone back to frame 1900 of 3000: F6 plays on, a key starts anew here"},
      {"gone back to another speed and watched Zotling",
       [&](NoticeFacts& f) {
         // Both settings differ here, so both are told, speed before the watched Zotling, each
         // with its value there and then the one before: speed 5 (it was 0), Zotling 12 (it was
         // 3).
         goneBack(f);
         f.settingsBefore = PlayerSettings{0, 3};
         f.settingsThere = PlayerSettings{5, 12};
       },
       StatusLine::WindowKeys,
       "gone back to frame 1900 of 3000: F6 plays on, a key starts anew here; speed 5 as at "
       "frame 1900 (it was 0); watching Zotling 12 as at frame 1900 (it was 3)"},
      {"died of age", died(Deaths(0, 1, 0, 0)), StatusLine::WindowKeys,
       "the world died out at frame 724: the last Zotling died of age"},
      {"died in a fight", died(Deaths(0, 0, 1, 0)), StatusLine::WindowKeys,
       "the world died out at frame 724: the last Zotling died in a fight"},
      {"left the field", died(Deaths(0, 0, 0, 1)), StatusLine::WindowKeys,
       "the world died out at frame 724: the last Zotling died off the field's edge"},
      {"the last three of hunger", died(Deaths(3, 0, 0, 0)), StatusLine::WindowKeys,
       "the world died out at frame 724: the last 3 died of hunger"},
      {"the last ones of several causes", died(Deaths(2, 1, 0, 0)), StatusLine::WindowKeys,
       "the world died out at frame 724: the last 3 died, 2 of hunger and 1 of age"},
      {"died where the run did not see it", [](NoticeFacts& f) { f.diedOut = f.inWorld = true; },
       StatusLine::WindowKeys, "the world has died out"},
      {"a variant at the title", [](NoticeFacts& f) { f.rules = "MealSatiety=60"; },
       StatusLine::PageButtons, "rules: MealSatiety=60"},
      {"a replay plays",
       [](NoticeFacts& f) {
         f.inWorld = f.replayPlaying = true;
         f.rules = "FoodColumns=640";
       },
       StatusLine::WindowKeys,
       "playing a replay: keys typed are not taken; rules: FoodColumns=640"},
  };
  for (const Case& c : cases) {
    // Fresh facts for each case, since the functions only set what they need and would otherwise
    // build on the case before.
    NoticeFacts facts;
    c.facts(facts);
    EXPECT_EQ(StatusText(facts, c.words), c.text) << c.what;
  }
}

TEST(NoticesTest, TheMomentsNoticesNameTheirFiles) {
  EXPECT_EQ(SavedNotice("zotlings-0001.png"), "saved zotlings-0001.png");
  EXPECT_EQ(LoadedNotice("zotlings-0002.state.png"), "loaded zotlings-0002.state.png");
  EXPECT_EQ(NothingToLoadNotice("zotlings-0001.state.png"), "no zotlings-0001.state.png to load");
  EXPECT_EQ(NotLoadedNotice("a.png", "not a PNG file"), "a.png: not a PNG file");
}

// The run's status from what the session tells it, step by step: each step and the line
// after it, or nothing when the line stays as it was.
TEST(RunStatusTest, TheLineFollowsTheRun) {
  // The line has three outcomes: nullopt when it stays as it was, an empty string when it changed
  // to nothing, and a text when it changed to that. The first title step gives nullopt because the
  // line was empty already; the later return to the title gives "" because a text has to go.
  struct Step {
    const char* what;
    std::function<void(RunStatus&)> happens;
    std::optional<std::string> line;
  };
  // All steps act on one RunStatus, so each expectation rests on the steps above it. A step put in
  // or moved can change what later ones must give.
  const Step steps[] = {
      {"the title", [](RunStatus& s) { s.KeyWaitBegins(false); }, std::nullopt},
      {"a world", [](RunStatus& s) { s.WorldBegan(); }, "F1 shows the keys"},
      {"a frame", [](RunStatus& s) { s.FrameEnded(1, Population(20)); }, std::nullopt},
      {"the pause", [](RunStatus& s) { s.KeyWaitBegins(true); }, "paused: the next key goes on"},
      {"the pause again", [](RunStatus& s) { s.KeyWaitBegins(true); }, std::nullopt},
      {"a key ends it", [](RunStatus& s) { s.KeyWaitEnds(); }, "F1 shows the keys"},
      {"the last two die", [](RunStatus& s) { s.FrameEnded(2, Population(0, Deaths(1, 1, 0, 0))); },
       "the world died out at frame 2: the last 2 died, 1 of hunger and 1 of age"},
      {"it stays dead", [](RunStatus& s) { s.FrameEnded(3, Population(0)); }, std::nullopt},
      {"going back from speed 5",
       [](RunStatus& s) {
         // The settings before going back are handed over here, while the line still tells of the
         // extinction. They show only at the next wait.
         s.GoingBack(PlayerSettings{5, 1});
       },
       std::nullopt},
      {"waits at frame 1, alive, at speed 0",
       [](RunStatus& s) {
         // The death was at frame 2, so at frame 1 the line no longer tells of it. The speed there
         // is 0 and the one handed over before was 5, which gives "(it was 5)".
         s.FrameEnded(1, Population(20));
         s.WaitsAt(1, 3, PlayerSettings{0, 1});
       },
       "gone back to frame 1 of 3: F6 plays on, a key starts anew here; speed 0 as at frame 1 "
       "(it was 5)"},
      {"a further step keeps the settings before going back",
       [](RunStatus& s) {
         // This second GoingBack brings speed 0, the same as at the frame. Had it replaced the 5
         // from the first, the words about speed would vanish and the line would change; no change
         // proves that the first is kept until the run plays on.
         s.WaitEnds();
         s.GoingBack(PlayerSettings{0, 1});
         s.WaitsAt(1, 3, PlayerSettings{0, 1});
       },
       std::nullopt},
      {"played on",
       [](RunStatus& s) {
         s.WaitEnds();
         s.PlayedOn();
       },
       "F1 shows the keys"},
      {"it dies again, seen again",
       [](RunStatus& s) { s.FrameEnded(2, Population(0, Deaths(1, 1, 0, 0))); },
       "the world died out at frame 2: the last 2 died, 1 of hunger and 1 of age"},
      {"gone to a frame after the death",
       [](RunStatus& s) {
         // Frame 3 lies after the death at frame 2, so both facts are told. Its figures name no
         // deaths, yet the cause seen at frame 2 stays. Without settings for the frame, nothing is
         // said of speed.
         s.FrameEnded(3, Population(0));
         s.WaitsAt(3, 3, std::nullopt);
       },
       "gone back to frame 3 of 3: F6 plays on, a key starts anew here; the world died out at "
       "frame 2: the last 2 died, 1 of hunger and 1 of age"},
      {"a loaded world, dead when it came",
       [](RunStatus& s) {
         // Loading drops the extinction known so far. The first frame of the loaded world has no
         // Zotlings already, so neither frame nor cause can be told.
         s.WaitEnds();
         s.WorldLoaded();
         s.FrameEnded(501, Population(0));
       },
       "the world has died out"},
      {"back to the title", [](RunStatus& s) { s.KeyWaitBegins(false); }, ""},
      {"a variant", [](RunStatus& s) { s.RulesAre("MealSatiety=60"); }, "rules: MealSatiety=60"},
  };
  RunStatus status;
  status.Start(StatusLine::WindowKeys);
  ASSERT_EQ(status.Changed(), std::nullopt);  // nothing to say before the run
  for (const Step& step : steps) {
    step.happens(status);
    EXPECT_EQ(status.Changed(), step.line) << step.what;
  }
}

TEST(NoticeStripTest, TheStatusTakesTwoRowsBrokenBetweenWordsAndTheMomentOne) {
  struct Case {
    NoticeLines lines;
    std::vector<std::string> rows;
  };
  // These words are 69 characters long, which puts the breaks at a row's limit of 79. With " speed
  // 0" the row has 77, and " as" would make it 80, so "as" starts the next row. With " gone back"
  // it is exactly 79. A status too long for two rows is cut in the second, where the three dots
  // count towards the 79.
  const std::string words = "gone back to frame 1900 of 3000: F6 plays on, a key starts anew here;";
  const Case cases[] = {
      {{"", ""}, {}},
      {{"paused: the next key goes on", ""}, {"paused: the next key goes on"}},
      {{"", "saved zotlings-0001.png"}, {"saved zotlings-0001.png"}},
      {{words + " speed 0 as at frame 1900 (it was 5)", "saved a.png"},
       {words + " speed 0", "as at frame 1900 (it was 5)", "saved a.png"}},
      {{words + " " + words + " " + words, ""},
       {words + " gone back",
        "to frame 1900 of 3000: F6 plays on, a key starts anew here; gone back to fra..."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeRows(c.lines), c.rows) << c.lines.status;
  }
}

// The README's tables of keys hold each line of the help, as "| `keys` | what they do |", and
// the inspector's as "| `window's` | `page's` | what they do |".
TEST(HelpTextTest, TheReadmeListsEveryLineOfTheHelp) {
  std::ifstream file(ZOTLINGS_DOCS_DIR "/../README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  ASSERT_FALSE(readme.str().empty());
  for (const InspectorHelpLine& line : InspectorHelp()) {
    const std::string row = "| `" + std::string(line.window) + "` | `" + std::string(line.page) +
                            "` | " + std::string(line.does) + " |";
    EXPECT_NE(readme.str().find(row), std::string::npos) << row;
  }
  for (const auto& help : {WindowHelp(), PageHelp()}) {
    for (const HelpSection& section : help) {
      if (section.title == kInspectorHelpTitle) continue;
      for (const HelpLine& line : section.lines) {
        const std::string row =
            "| `" + std::string(line.keys) + "` | " + std::string(line.does) + " |";
        EXPECT_NE(readme.str().find(row), std::string::npos) << row;
      }
    }
  }
}

}  // namespace
}  // namespace zot
