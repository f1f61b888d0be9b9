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
  CreatureWorld& world = Creatures();
  const int i = world.CurrentZotling;
  const std::int16_t probes = world.Sight[i];
  if (probes < 1) return;
  const CoordinateDraw x(world.PosX[i], world.Sight[i]);
  const CoordinateDraw y(world.PosY[i], world.Sight[i]);
  if (world.straightforwardProbes || !x.Draws().HasThreshold() || !y.Draws().HasThreshold()) {
    for (int round = 1; round <= probes; ++round) {
      world.ScanRound = static_cast<std::int16_t>(round);
      world.ScanX = x.DrawOneAtATime();
      world.ScanY = y.DrawOneAtATime();
      test(world, i);
    }
    return;
  }
  DrawsInTurn::States states;
  DrawsInTurn draws(states, x.Draws(), y.Draws());
  for (int round = 1; round <= probes; ++round) {
    world.ScanRound = static_cast<std::int16_t>(round);
    world.ScanX = draws.Draw<0>();
    world.ScanY = draws.Draw<1>();
    test(world, i);
  }
}

// The mate and prey scans: each probe's hits, in slot order, leave the last of them
// recorded; a probe without a hit leaves found and index as they were.
// The scan's own fields (the mate's or the prey's) are reached only on a hit, so that the
// probes' loop keeps no register for them.
enum class ScanFor { kMate, kPrey };
void ScanForZotling(ScanFor scan) {
  ForEachProbe([scan](CreatureWorld& world, int i) {
    const std::int16_t count = world.ZotlingCount;
    if (count >= 1) {
      world.OtherZotling = count;  // where the slot loop over 1 to count ends
    }
    const std::int16_t hit = HighestSlotAt(world, world.ScanX, world.ScanY, count);
    if (hit != 0) {
      const bool prey = scan == ScanFor::kPrey;
      (prey ? world.PreyFound : world.MateFound)[i] = hit == i ? 0 : 1;
      (prey ? world.PreyIndex : world.MateIndex) = hit;
    }
  });
}
}  // namespace

void ScanForFood() {
  ForEachProbe([](CreatureWorld& world, int i) {
    world.SeenColour[i] = GetPixel(world.ScanX, world.ScanY);
    if (world.SeenColour[i] == FoodColour) {
      world.FoodX[i] = world.ScanX;
      world.FoodY[i] = world.ScanY;
      world.FoodTargeted[i] = 1;
    }
  });
}

void UseStraightforwardProbes(bool on) { Creatures().straightforwardProbes = on; }

void ScanForMate() { ScanForZotling(ScanFor::kMate); }

void ScanForPrey() {
  if (Random(Creatures().Rules.PreyScanOneIn) != 0) {
    return;
  }
  ScanForZotling(ScanFor::kPrey);
}

}  // namespace zot
