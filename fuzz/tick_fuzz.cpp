// One pass of Tick from any table: any count from 0 to 500, any field values, stale slots
// and positions anywhere. Every access of a slot outside 1 to 500 stops the run (this
// build checks the table's accesses), and the pass must give the same table, screen, view
// and generator with the pixel index and the status bar drawn only where it changes as
// with the straightforward search and drawing.
//
// Input, little-endian, missing bytes read as 0:
//   mode (1 byte: 0-2 the VGA modes, 3 the 320x200 driver), ZotlingCount (2, taken
//   modulo 501), RandSeed (4), CurrentZotling, OtherZotling, ScanRound, ScanX, ScanY,
//   MateIndex, PreyIndex, WatchedZotling, JitterDir (2 each), TickDelay (1, modulo 10),
//   food share of the screen (1, in 256ths), screen seed (4), then for slots 1 to 500:
//   PosX, PosY, BodyColour, GroundColour, SeenColour, Sight, Satiety, Age, FoodX, FoodY
//   (2 each), MateFound, PreyFound, FoodTargeted (1 each); last, for each of the world's
//   rules in the table's order, a byte whose lowest bit changes it and 2 bytes of its value,
//   taken into its range (so that a shorter input is a world of the original rules).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_drive_c.h"
#include "fuzz/pass_cost.h"
#include "gfx/graph.h"
#include "gfx/rules.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "sim/occupancy.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace {

using namespace zot;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint32_t Read(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint32_t byte = next_ < bytes_.size() ? bytes_[next_] : 0;
      ++next_;
      value |= byte << (8 * i);
    }
    return value;
  }
  std::int16_t Int16() { return static_cast<std::int16_t>(Read(2)); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Read(1)); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

struct Table {
  SlotArray<std::int16_t> posX, posY, bodyColour, groundColour, seenColour, sight, satiety, age,
      foodX, foodY;
  SlotArray<std::uint8_t> mateFound, preyFound, foodTargeted;
  std::int16_t count, current, other, scanRound, scanX, scanY, mateIndex, preyIndex, watched,
      jitter, delay;
  std::uint32_t seed;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> view;
  std::string numberText;
  bool operator==(const Table&) const = default;
};

// clang-format off
#define ZOT_EACH(DO)                                                                    \
  DO(posX, PosX) DO(posY, PosY) DO(bodyColour, BodyColour) DO(groundColour, GroundColour) \
  DO(seenColour, SeenColour) DO(sight, Sight) DO(satiety, Satiety) DO(age, Age)           \
  DO(foodX, FoodX) DO(foodY, FoodY) DO(mateFound, MateFound) DO(preyFound, PreyFound)     \
  DO(foodTargeted, FoodTargeted) DO(count, ZotlingCount) DO(current, CurrentZotling)      \
  DO(other, OtherZotling) DO(scanRound, ScanRound) DO(scanX, ScanX) DO(scanY, ScanY)      \
  DO(mateIndex, MateIndex) DO(preyIndex, PreyIndex) DO(watched, WatchedZotling)           \
  DO(jitter, JitterDir) DO(delay, TickDelay) DO(seed, RandSeed)
// clang-format on

Table Save() {
  Table t;
#define ZOT_SAVE(field, global) t.field = global;
  ZOT_EACH(ZOT_SAVE)
  t.pixels = Graphics().pixels;
  const auto* view = static_cast<const std::uint8_t*>(ViewImage);
  if (view != nullptr) t.view.assign(view, view + ViewImageSize);
  t.numberText = NumberText;
  return t;
}

void Load(const Table& t) {
#define ZOT_LOAD(field, global) global = t.field;
  ZOT_EACH(ZOT_LOAD)
  std::memcpy(const_cast<std::uint8_t*>(Graphics().pixels.data()), t.pixels.data(),
              t.pixels.size());
  NumberText = t.numberText;
  FreeMem(ViewImage, ViewImageSize);  // every pass begins without a view, as the first does
  ViewImage = nullptr;
  ViewImageSize = 0;
  RebuildOccupancy();
}

std::int16_t LowResolution() { return 0; }

void OpenMode(int mode) {
  UseFuzzDriveC();
  SetDelaysSkipped(true);
  ResetGraphics();
  std::int16_t driver = VGA;
  std::int16_t graphMode = static_cast<std::int16_t>(mode);
  if (mode == 3) {
    InstallUserDriver("svga256", LowResolution);
    driver = Detect;
    graphMode = 0;
  }
  InitGraph(driver, graphMode, "c:\\rux");
  if (GraphResult() != grOk) std::abort();
}

// Not traced for coverage: its loop over every pixel would otherwise cost most of a run.
__attribute__((no_sanitize("coverage"))) void Fill(Reader& in) {
  OpenMode(in.Byte() % 4);
  ClearZotlingTable();
  ZotlingCount = static_cast<std::int16_t>(in.Read(2) % 501);
  RandSeed = in.Read(4);
  for (std::int16_t* global : {&CurrentZotling, &OtherZotling, &ScanRound, &ScanX, &ScanY,
                               &MateIndex, &PreyIndex, &WatchedZotling, &JitterDir}) {
    *global = in.Int16();
  }
  TickDelay = static_cast<std::int16_t>(in.Byte() % 10);
  const unsigned foodShare = in.Byte();
  std::uint32_t screenSeed = in.Read(4);
  auto& pixels = const_cast<std::vector<std::uint8_t>&>(Graphics().pixels);
  for (std::uint8_t& pixel : pixels) {
    screenSeed = screenSeed * 1103515245u + 12345u;
    const unsigned draw = screenSeed >> 16;
    pixel = (draw & 0xFF) < foodShare ? FoodColour : (draw >> 8) % 16 == 0 ? (draw >> 12) % 16 : 0;
  }
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    for (auto* field : {&PosX, &PosY, &BodyColour, &GroundColour, &SeenColour, &Sight, &Satiety,
                        &Age, &FoodX, &FoodY}) {
      (*field)[slot] = in.Int16();
    }
    for (auto* flag : {&MateFound, &PreyFound, &FoodTargeted}) {
      (*flag)[slot] = in.Byte();
    }
  }
  Rules = WorldRules{};
  for (const WorldRule& rule : kWorldRules) {
    const bool changed = (in.Byte() & 1) != 0;
    const long long span = rule.high - rule.low + 1;
    const long long value = rule.low + static_cast<long long>(in.Read(2)) % span;
    if (changed) Rules.*rule.field = static_cast<std::int16_t>(value);
  }
  RebuildOccupancy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(std::span<const std::uint8_t>(data, size));
  Fill(in);
  const PassCost cost = CostOfPass();
  if (cost.indexComparisons > kMostComparisons) return 0;
  const Table before = Save();

  UseStraightforwardPass(false);
  Tick();
  const Table indexed = Save();
  if (ZotlingCount < 0 || ZotlingCount > MaxZotlings) std::abort();

  if (cost.referenceComparisons <= kMostComparisons) {
    Load(before);
    UseStraightforwardPass(true);
    Tick();
    UseStraightforwardPass(false);
    if (!(Save() == indexed)) std::abort();  // the fast and the straightforward pass disagree
  }

  FreeMem(ViewImage, ViewImageSize);
  ViewImage = nullptr;
  ViewImageSize = 0;
  return 0;
}
