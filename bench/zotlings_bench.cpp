// Benchmarks of one simulation pass over prepared worlds of N live Zotlings on the
// 320 x 200 screen with food: the fast pass, its floor (its generator draws alone) and the
// straightforward pass with the reference search and drawing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "common/common_world.h"
#include "gfx/dos_path.h"
#include "gfx/graph.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "gfx/svga256_start.h"
#include "port/outputs/zotling_book.h"
#include "shell/food_growth.h"
#include "shell/live_zotlings.h"
#include "shell/world.h"
#include "shell/world_setup.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"
#include "tools/svga256_drive_c.h"

namespace zot {
namespace {

// Everything a pass reads and writes, to start each measured pass from the same world.
struct World {
  GraphicsScreen screen;
  GraphicsSettings settings;
  std::vector<std::vector<std::uint8_t>> slotFields;  // the bytes of each, in their order
  std::int16_t count, mateIndex, preyIndex, watched;
  std::uint32_t seed;
};

void OpenLowResolution() {
  static const std::filesystem::path drive = MakeSvga256DriveC("/tmp/zotlings-bench-");
  SetDataFolder(drive);
  Open256ColourMode();
}

// A world after its setup and some food growth, with N Zotlings spread over the field.
World Prepare(int n) {
  OpenLowResolution();
  ClearZotlingTable();
  Platform().RandSeed = 2026;
  SetUpWorld();
  for (int frame = 0; frame < 100; ++frame) GrowFood();
  std::mt19937 rng(static_cast<unsigned>(n));
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  for (int slot = 1; slot <= n; ++slot) {
    SetPosition(slot, static_cast<std::int16_t>(pick(20, 300)),
                static_cast<std::int16_t>(pick(20, 170)));
    Creatures().BodyColour[slot] = static_cast<std::int16_t>(pick(2, 15));
    Creatures().Sight[slot] = static_cast<std::int16_t>(pick(30, 60));
    Creatures().Satiety[slot] = static_cast<std::int16_t>(pick(-20, 60));
    Creatures().Age[slot] = 30000;  // nobody dies of age while measured
  }
  Creatures().ZotlingCount = static_cast<std::int16_t>(n);
  Creatures().WatchedZotling = 1;
  World w;
  w.screen = Graphics();
  w.settings = CurrentGraphicsSettings();
  ForEachSlotField([&](const auto& field) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(field.values);
    w.slotFields.emplace_back(bytes, bytes + sizeof field.values);
  });
  w.count = Creatures().ZotlingCount;
  w.mateIndex = Creatures().MateIndex;
  w.preyIndex = Creatures().PreyIndex;
  w.watched = Creatures().WatchedZotling;
  w.seed = Platform().RandSeed;
  return w;
}

void Restore(const World& w) {
  RestoreGraphics(w.screen, w.settings);  // through the library, which counts what it draws
  std::size_t next = 0;
  ForEachSlotField([&](auto& field) {
    std::memcpy(field.values, w.slotFields[next++].data(), sizeof field.values);
  });
  RebuildOccupancy();
  Creatures().ZotlingCount = w.count;
  Creatures().MateIndex = w.mateIndex;
  Creatures().PreyIndex = w.preyIndex;
  Creatures().WatchedZotling = w.watched;
  Platform().RandSeed = w.seed;
}

// With a book, the pass tells it its births and removals, and it keeps the numbers; it
// numbers the world's Zotlings afresh before each pass, outside the timing.
void RunPasses(benchmark::State& state, bool straightforward, std::int16_t speed,
               ZotlingBook* book = nullptr) {
  const int n = static_cast<int>(state.range(0));
  const World world = Prepare(n);
  UseStraightforwardPass(straightforward);
  Creatures().TickDelay = speed;
  Common().ZotlingListener = book;
  std::uint64_t draws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(world);
    if (book != nullptr) {
      *book = ZotlingBook{};
      book->StateLoaded();
      book->FrameBegins(1, ReadLiveZotlings);
    }
    state.ResumeTiming();
    Tick();
    benchmark::ClobberMemory();
    draws = DrawsBetween(world.seed, Platform().RandSeed);
  }
  UseStraightforwardPass(false);
  Creatures().TickDelay = 0;
  Common().ZotlingListener = nullptr;
  state.SetItemsProcessed(state.iterations() * n);  // items: Zotling updates
  state.counters["updates_per_pass"] = n;
  state.counters["draws_per_pass"] = static_cast<double>(draws);
}

// The generator draws that the pass over the same world makes, counted in a pass of it.
std::uint64_t DrawsOfPass(int n) {
  static std::map<int, std::uint64_t> counted;
  if (!counted.contains(n)) {
    const World world = Prepare(n);
    Restore(world);
    Tick();
    counted[n] = DrawsBetween(world.seed, Platform().RandSeed);
  }
  return counted[n];
}

// The floor of a pass: only its generator draws, back to back, on the same generator, with
// nothing between them that would keep its state from staying in a register.
void BM_PassFloor(benchmark::State& state) {
  const std::uint64_t draws = DrawsOfPass(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint64_t k = 0; k < draws; ++k) sum += Random(400);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["draws_per_pass"] = static_cast<double>(draws);
}

void BM_Pass(benchmark::State& state) { RunPasses(state, false, 0); }
// A variant whose rules change next to nothing in one pass over the same world: the rules
// are read as fast as the original's.
void BM_PassVariant(benchmark::State& state) {
  Creatures().Rules.MealSatiety = 36;
  Creatures().Rules.StarveAt = -81;
  RunPasses(state, false, 0);
  Creatures().Rules = WorldRules{};
}
void BM_PassStraightforward(benchmark::State& state) { RunPasses(state, true, 0); }
// The pass with the port's id book listening, as --lineage, --zotlings and --dynasties keep it.
void BM_PassKeepingNumbers(benchmark::State& state) {
  ZotlingBook book;
  RunPasses(state, false, 0, &book);
}
// Speed 5: the pass waits 5 ms for each Zotling it updates.
void BM_PassAtSpeed5(benchmark::State& state) { RunPasses(state, false, 5); }

BENCHMARK(BM_Pass)->Arg(6)->Arg(50)->Arg(200)->Arg(500);
BENCHMARK(BM_PassVariant)->Arg(500);
BENCHMARK(BM_PassKeepingNumbers)->Arg(200)->Arg(500);
BENCHMARK(BM_PassFloor)->Arg(6)->Arg(50)->Arg(200)->Arg(500);
BENCHMARK(BM_PassStraightforward)->Arg(6)->Arg(50)->Arg(200)->Arg(500);
BENCHMARK(BM_PassAtSpeed5)->Arg(100)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zot

// The passes run in one world, on the thread that runs the benchmarks.
int main(int argc, char** argv) {
  const auto world = zot::MakeWorld();
  const zot::WorldOnThisThread worldOnThisThread(*world);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
