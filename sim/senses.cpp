#include "sim/senses.h"

#include "gfx/draws_ahead.h"
#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {

// One coordinate of a Zotling's probes: drawn from 0 up to position + Sight - 1 until
// above position - Sight, set up once for all the probes of a scan.
class CoordinateDraw {
 public:
  CoordinateDraw(std::int16_t position, std::int16_t sight)
      : position_(position),
        n_(static_cast<std::int16_t>(position + sight)),
        low_(static_cast<std::int16_t>(position - sight)),
        draws_(n_, low_) {}

  const RandomAbove& Draws() const { return draws_; }

  // One draw of Random at a time.
  std::int16_t DrawOneAtATime() const {
    // Within Sight of -32768 the bounds wrap and no draw could ever stand: the probe
    // falls on the Zotling's own coordinate instead of drawing for ever.
    if (!draws_.CanStand()) return position_;
    std::int16_t value;
    do {
      value = static_cast<std::int16_t>(Random(n_));
    } while (value <= low_);
    return value;
  }

 private:
  std::int16_t position_;
  std::int16_t n_;
  std::int16_t low_;
  RandomAbove draws_;
};

// Makes Sight probes (read once), testing each; ScanRound counts them. With Sight below 1
// nothing is drawn and ScanRound keeps its value. The tests draw nothing, so the probes'
// draws can be made from states worked out ahead, where a bound on the state says which
// draws stand: always but within Sight of the ends of the 16-bit range. A function of its
// own, so that the draws' fields get registers of their own in its loop.
template <typename Test>
[[gnu::noinline]] void ForEachProbe(Test test) {
  const int i = Creatures().CurrentZotling;
  const std::int16_t probes = Creatures().Sight[i];
  if (probes < 1) return;
  const CoordinateDraw x(Creatures().PosX[i], Creatures().Sight[i]);
  const CoordinateDraw y(Creatures().PosY[i], Creatures().Sight[i]);
  if (Creatures().straightforwardProbes || !x.Draws().HasThreshold() || !y.Draws().HasThreshold()) {
    for (int round = 1; round <= probes; ++round) {
      Creatures().ScanRound = static_cast<std::int16_t>(round);
      Creatures().ScanX = x.DrawOneAtATime();
      Creatures().ScanY = y.DrawOneAtATime();
      test(i);
    }
    return;
  }
  DrawsInTurn::States states;
  DrawsInTurn draws(states, x.Draws(), y.Draws());
  for (int round = 1; round <= probes; ++round) {
    Creatures().ScanRound = static_cast<std::int16_t>(round);
    Creatures().ScanX = draws.Draw<0>();
    Creatures().ScanY = draws.Draw<1>();
    test(i);
  }
}

// The mate and prey scans: each probe's hits, in slot order, leave the last of them
// recorded; a probe without a hit leaves found and index as they were.
void ScanForZotling(SlotArray<std::uint8_t>& found, std::int16_t& index) {
  ForEachProbe([&](int i) {
    const std::int16_t count = Creatures().ZotlingCount;
    if (count >= 1) {
      Creatures().OtherZotling = count;  // where the slot loop over 1 to count ends
    }
    const std::int16_t hit = HighestSlotAt(Creatures().ScanX, Creatures().ScanY, count);
    if (hit != 0) {
      found[i] = hit == i ? 0 : 1;
      index = hit;
    }
  });
}
}  // namespace

void ScanForFood() {
  ForEachProbe([](int i) {
    Creatures().SeenColour[i] = GetPixel(Creatures().ScanX, Creatures().ScanY);
    if (Creatures().SeenColour[i] == FoodColour) {
      Creatures().FoodX[i] = Creatures().ScanX;
      Creatures().FoodY[i] = Creatures().ScanY;
      Creatures().FoodTargeted[i] = 1;
    }
  });
}

void UseStraightforwardProbes(bool on) { Creatures().straightforwardProbes = on; }

void ScanForMate() { ScanForZotling(Creatures().MateFound, Creatures().MateIndex); }

void ScanForPrey() {
  if (Random(Creatures().Rules.PreyScanOneIn) != 0) {
    return;
  }
  ScanForZotling(Creatures().PreyFound, Creatures().PreyIndex);
}

}  // namespace zot
