/*
 * Exercises the exchange between a program's thread and the main thread that owns the window.
 * Keys, requests and closing go one way and are collected by TakeUserActions; pictures, captions
 * and settings go the other way and are collected by TakeHandedOver. Taking empties what was
 * pending, so the tests take twice to see that nothing is delivered again.
 */
#include "port/displays/window_hand_off.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace zot::testing {
namespace {

using std::chrono::steady_clock;

TEST(WindowHandOffTest, KeysAndRequestsComeInOrderWithOnlyTheNewestOfFramesGoneToInARow) {
  WindowHandOff handOff([] {});
  handOff.Typed({false, 'a'});
  handOff.Ask(FrameGoneTo{5});
  handOff.Ask(FrameGoneTo{9});  // replaces 5, which the program's thread has not taken
  handOff.Ask(DisplayRequest::Back);
  handOff.Ask(FrameGoneTo{3});  // after a request: kept beside 9
  handOff.Typed({true, 75});
  handOff.Closed();
  const UserActions actions = handOff.TakeUserActions();
  EXPECT_EQ(std::vector<Keystroke>(actions.keys.begin(), actions.keys.end()),
            (std::vector<Keystroke>{{false, 'a'}, {true, 75}}));
  EXPECT_EQ(std::vector<WindowRequest>(actions.requests.begin(), actions.requests.end()),
            (std::vector<WindowRequest>{FrameGoneTo{9}, DisplayRequest::Back, FrameGoneTo{3}}));
  EXPECT_TRUE(actions.closed);
  const UserActions next = handOff.TakeUserActions();
  EXPECT_TRUE(next.keys.empty());
  EXPECT_TRUE(next.requests.empty());
}

TEST(WindowHandOffTest, AWaitEndsWhenTheUserActsAndTheTimelineShownAsksOnce) {
  WindowHandOff handOff([] {});
  // A deadline of now makes the wait a poll: it reports whether something is pending without
  // blocking.
  EXPECT_FALSE(handOff.WaitForUser(steady_clock::now()));  // nothing came by then
  handOff.ShowTimeline(false);
  EXPECT_FALSE(handOff.WaitForUser(steady_clock::now()));
  handOff.ShowTimeline(true);  // the session is to hand the timeline over, even in a wait
  EXPECT_TRUE(handOff.TimelineShown());
  EXPECT_TRUE(handOff.WaitForUser(steady_clock::now()));
  // Taking the actions also uses up the wake left by ShowTimeline(true), so the next poll is
  // false.
  handOff.TakeUserActions();
  EXPECT_FALSE(handOff.WaitForUser(steady_clock::now()));
  // A key typed on the main thread wakes the program's thread from a long wait.
  std::thread mainThread([&] { handOff.Typed({false, 'x'}); });
  // The key may arrive before or during the wait, and both must end it. A failed EXPECT still goes
  // on to the join, without which destroying the running thread object would terminate the
  // program.
  EXPECT_TRUE(handOff.WaitForUser(steady_clock::now() + std::chrono::hours(1)));
  mainThread.join();
}

TEST(WindowHandOffTest, EachHandOverWakesTheMainThreadWhichTakesTheNewestOnce) {
  int wakes = 0;
  WindowHandOff handOff([&] { ++wakes; });
  ScreenPicture first;
  first.width = 320;
  ScreenPicture second;
  second.width = 640;
  handOff.HandOverPicture(first);
  handOff.HandOverPicture(second);
  handOff.HandOverCaption("Zotlings - saved");
  handOff.HandOverSettings(WindowSettings{true, false, false});
  // Two pictures, a caption and settings make four wakes: the second picture replaces the first
  // but still wakes.
  EXPECT_EQ(wakes, 4);
  ScreenPicture shown;
  TimelineView timeline;
  const HandedOver handed = handOff.TakeHandedOver(shown, timeline);
  EXPECT_TRUE(handed.picture);
  EXPECT_EQ(shown.width, 640);
  EXPECT_FALSE(handed.timeline);
  EXPECT_EQ(handed.caption, "Zotlings - saved");
  ASSERT_TRUE(handed.settings);
  EXPECT_TRUE(handed.settings->squarePixels);
  const HandedOver again = handOff.TakeHandedOver(shown, timeline);
  EXPECT_FALSE(again.picture);
  EXPECT_TRUE(again.caption.empty());
  EXPECT_FALSE(again.settings);
  // With no new picture, the second take leaves the caller's picture as it was.
  EXPECT_EQ(shown.width, 640);
  EXPECT_FALSE(handOff.Stopping());
  handOff.Stop();
  EXPECT_TRUE(handOff.Stopping());
  // Stop adds the fifth wake; neither take added one.
  EXPECT_EQ(wakes, 5);
}

}  // namespace
}  // namespace zot::testing
