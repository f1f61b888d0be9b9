/*
 * Checks which frame a mouse drag on the timeline goes to, and when. Press, Move, Due and Release
 * each return the frame to go to now, or nothing. Times are passed in, so the waits are tested
 * without sleeping.
 */
#include "port/displays/timeline_drag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace zot::testing {
namespace {

using std::chrono::milliseconds;
// An hour past the clock's zero, so a default Time lies well before it.
const TimelineDrag::Time kStart = TimelineDrag::Time{} + std::chrono::hours(1);

TEST(TimelineDragTest, APressGoesAtOnceADragGoesToTheNewestFrameWhenDueAndLettingGoAtOnce) {
  TimelineDrag drag;
  EXPECT_EQ(drag.Press(100, kStart), 100);
  EXPECT_TRUE(drag.Dragging());
  // With no frame pending, the longest wait allowed comes back unchanged.
  EXPECT_EQ(drag.MillisecondsToWait(kStart, 100), 100);  // nothing to go to
  EXPECT_EQ(drag.Move(110, kStart + milliseconds(10)), std::nullopt);
  EXPECT_EQ(drag.Move(120, kStart + milliseconds(20)), std::nullopt);  // 110 passed over
  // The next frame is due 33 ms after the press, and 20 have gone.
  EXPECT_EQ(drag.MillisecondsToWait(kStart + milliseconds(20), 100), 13);
  EXPECT_EQ(drag.Due(kStart + milliseconds(30)), std::nullopt);
  EXPECT_EQ(drag.Due(kStart + milliseconds(33)), 120);
  EXPECT_EQ(drag.Due(kStart + milliseconds(90)), std::nullopt);  // gone to already
  EXPECT_EQ(drag.Move(130, kStart + milliseconds(40)), std::nullopt);
  // Letting go does not wait for the next due time, and 130 is passed over.
  EXPECT_EQ(drag.Release(140, kStart + milliseconds(41)), 140);
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(drag.Move(150, kStart + milliseconds(500)), std::nullopt);  // not dragging
}

TEST(TimelineDragTest, APressGoesAgainToTheFrameGoneToLastWhichADragDoesNot) {
  TimelineDrag drag;
  EXPECT_EQ(drag.Press(100, kStart), 100);
  EXPECT_EQ(drag.Move(100, kStart + milliseconds(50)), std::nullopt);
  // The view is already at 100, so letting go there asks for nothing.
  EXPECT_EQ(drag.Release(100, kStart + milliseconds(60)), std::nullopt);
  EXPECT_EQ(drag.Press(100, kStart + milliseconds(100)), 100);
  EXPECT_EQ(drag.Release(0, kStart + milliseconds(200)), std::nullopt);  // no frame kept there
}

TEST(TimelineDragTest, StoppingDropsTheFrameDraggedToThatWasNotDue) {
  TimelineDrag drag;
  EXPECT_EQ(drag.Press(100, kStart), 100);
  EXPECT_EQ(drag.Move(200, kStart + milliseconds(5)), std::nullopt);
  drag.Stop();  // the timeline hidden
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(drag.Due(kStart + milliseconds(100)), std::nullopt);
}

}  // namespace
}  // namespace zot::testing
