// One pass of Tick from any table: any count from 0 to 500, any field values, stale slots
// and positions anywhere. Every access of a slot outside 1 to 500 stops the run (this
// build checks the table's accesses), and the pass must give the same table, screen, view
// and generator with the pixel index and the status bar drawn only where it changes as
// with the straightforward search and drawing. A table is run only where its pass is
// bounded work (the bounds below); where the straightforward pass would take too many
// comparisons, the pass is run the fast way alone, for its table accesses.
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
#include "fuzz/fuzz_world.h"
#include "fuzz/pass_cost.h"
#include "gfx/graph.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace {

using namespace zot;

// Not traced for coverage, as the fill: the fuzzer learns nothing from how its bytes are
// read, and the tracing of each byte's read cost more than a short pass.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  __attribute__((no_sanitize("coverage"))) std::uint32_t Read(int size) {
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
  DO(posX, Creatures().PosX) DO(posY, Creatures().PosY) DO(bodyColour, Creatures().BodyColour) DO(groundColour, Creatures().GroundColour) \
  DO(seenColour, Creatures().SeenColour) DO(sight, Creatures().Sight) DO(satiety, Creatures().Satiety) DO(age, Creatures().Age)           \
  DO(foodX, Creatures().FoodX) DO(foodY, Creatures().FoodY) DO(mateFound, Creatures().MateFound) DO(preyFound, Creatures().PreyFound)     \
  DO(foodTargeted, Creatures().FoodTargeted) DO(count, Creatures().ZotlingCount) DO(current, Creatures().CurrentZotling)      \
  DO(other, Creatures().OtherZotling) DO(scanRound, Creatures().ScanRound) DO(scanX, Creatures().ScanX) DO(scanY, Creatures().ScanY)      \
  DO(mateIndex, Creatures().MateIndex) DO(preyIndex, Creatures().PreyIndex) DO(watched, Creatures().WatchedZotling)           \
  DO(jitter, Creatures().JitterDir) DO(delay, Creatures().TickDelay) DO(seed, Platform().RandSeed)
// clang-format on

// Into a table kept from input to input, whose buffers then keep their room.
void Save(Table& t) {
#define ZOT_SAVE(field, global) t.field = global;
  ZOT_EACH(ZOT_SAVE)
  t.pixels = Graphics().pixels;
  const auto* view = static_cast<const std::uint8_t*>(Creatures().ViewImage);
  t.view.clear();
  if (view != nullptr) t.view.assign(view, view + Creatures().ViewImageSize);
  t.numberText = Creatures().NumberText;
}

void Load(const Table& t) {
#define ZOT_LOAD(field, global) global = t.field;
  ZOT_EACH(ZOT_LOAD)
  std::memcpy(const_cast<std::uint8_t*>(Graphics().pixels.data()), t.pixels.data(),
              t.pixels.size());
  Creatures().NumberText = t.numberText;
  FreeMem(Creatures().ViewImage,
          Creatures().ViewImageSize);  // every pass begins without a view, as the first does
  Creatures().ViewImage = nullptr;
  Creatures().ViewImageSize = 0;
  RebuildOccupancy();
}

std::int16_t LowResolution() { return 0; }

// A mode as InitGraph leaves it, opened once: each input starts from a copy of it, which
// is what opening the mode anew gives, without reading the driver file for every input.
struct OpenedMode {
  GraphicsScreen screen;
  GraphicsSettings settings;
};

const OpenedMode& Opened(int mode) {
  static OpenedMode opened[4];
  static bool made[4] = {};
  if (!made[mode]) {
    UseFuzzDriveC();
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
    opened[mode] = {Graphics(), CurrentGraphicsSettings()};
    made[mode] = true;
  }
  return opened[mode];
}

void OpenMode(int mode) {
  SetDelaysSkipped(true);
  const OpenedMode& opened = Opened(mode);
  RestoreGraphics(opened.screen, opened.settings);
}

// Random draws for the screens, made once: a screen takes its pixels from the stretch of
// them that starts where its seed says, which makes its fill one selection a pixel, where
// drawing each pixel's bits anew cost more than most passes.
class ScreenDraws {
 public:
  static constexpr std::size_t kStarts = std::size_t{1} << 20;
  static constexpr std::size_t kLargestScreen = 640 * 480;

  __attribute__((no_sanitize("coverage"))) ScreenDraws()
      : share_(kStarts + kLargestScreen), debris_(kStarts + kLargestScreen) {
    std::uint64_t state = 0;
    for (std::size_t k = 0; k < share_.size(); ++k) {
      state += 0x9E3779B97F4A7C15u;  // splitmix64
      std::uint64_t bits = state;
      bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
      bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
      bits ^= bits >> 31;
      share_[k] = static_cast<std::uint8_t>(bits);
      // One pixel in 16 that is not food is debris, of any colour.
      debris_[k] = (bits >> 8) % 16 == 0 ? static_cast<std::uint8_t>((bits >> 12) % 16) : 0;
    }
  }

  // Food where the draw falls under the share (in 256ths), elsewhere debris or empty ground.
  // Left out of the sanitizers' checks, which would cost more than the loop: it stays
  // within the two stretches and the screen, as the size check above the loop makes sure.
  __attribute__((no_sanitize("coverage", "address", "undefined"))) void Fill(
      std::vector<std::uint8_t>& pixels, unsigned foodShare, std::uint32_t seed) const {
    if (pixels.size() > kLargestScreen) std::abort();
    const std::size_t start = seed % kStarts;
    const std::uint8_t* share = share_.data() + start;
    const std::uint8_t* debris = debris_.data() + start;
    std::uint8_t* pixel = pixels.data();
    const std::size_t size = pixels.size();
    for (std::size_t k = 0; k < size; ++k) {
      // Without a branch, which the random draws would mispredict.
      const std::uint8_t food = static_cast<std::uint8_t>(0u - (share[k] < foodShare));
      pixel[k] = static_cast<std::uint8_t>((food & FoodColour) | (~food & debris[k]));
    }
  }

 private:
  std::vector<std::uint8_t> share_, debris_;
};

// The screen an input asks for, made once its table is known to be affordable.
struct ScreenChoice {
  int mode;
  unsigned foodShare;
  std::uint32_t seed;
};

// Not traced for coverage: its loops would otherwise cost most of a short run.
__attribute__((no_sanitize("coverage"))) ScreenChoice ReadTable(Reader& in) {
  ScreenChoice screen{};
  screen.mode = in.Byte() % 4;
  Creatures().ZotlingCount = static_cast<std::int16_t>(in.Read(2) % 501);
  Platform().RandSeed = in.Read(4);
  for (std::int16_t* global :
       {&Creatures().CurrentZotling, &Creatures().OtherZotling, &Creatures().ScanRound,
        &Creatures().ScanX, &Creatures().ScanY, &Creatures().MateIndex, &Creatures().PreyIndex,
        &Creatures().WatchedZotling, &Creatures().JitterDir}) {
    *global = in.Int16();
  }
  Creatures().TickDelay = static_cast<std::int16_t>(in.Byte() % 10);
  screen.foodShare = in.Byte();
  screen.seed = in.Read(4);
  // Every field of every slot is read: nothing of an earlier input stays in the table.
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    for (auto* field :
         {&Creatures().PosX, &Creatures().PosY, &Creatures().BodyColour, &Creatures().GroundColour,
          &Creatures().SeenColour, &Creatures().Sight, &Creatures().Satiety, &Creatures().Age,
          &Creatures().FoodX, &Creatures().FoodY}) {
      (*field)[slot] = in.Int16();
    }
    for (auto* flag : {&Creatures().MateFound, &Creatures().PreyFound, &Creatures().FoodTargeted}) {
      (*flag)[slot] = in.Byte();
    }
  }
  Creatures().Rules = WorldRules{};
  for (const WorldRule& rule : kWorldRules) {
    const bool changed = (in.Byte() & 1) != 0;
    const long long span = rule.high - rule.low + 1;
    const long long value = rule.low + static_cast<long long>(in.Read(2)) % span;
    if (changed) Creatures().Rules.*rule.field = static_cast<std::int16_t>(value);
  }
  RebuildOccupancy();
  return screen;
}

void MakeScreen(const ScreenChoice& screen) {
  static const ScreenDraws draws;
  OpenMode(screen.mode);
  draws.Fill(const_cast<std::vector<std::uint8_t>&>(Graphics().pixels), screen.foodShare,
             screen.seed);
}

// Probes of a pass beyond which it is not run: two Zotlings of the largest Sight, 500 of
// Sight 131. More probes repeat the same draws and tests at a cost that left the fuzzer
// few inputs a second; each seed stays within it.
constexpr long long kMostProbes = 1 << 17;
// Draws of the generator, about, beyond which a pass is not run: the reference draws one at
// a time, and a table of Zotlings far from the top left corner can make millions.
constexpr long long kMostDraws = 1 << 20;
// A pass whose reference is out of reach is run for its table accesses alone, which a
// tenth of the index's comparisons tries as well.
constexpr long long kMostUncomparedComparisons = kMostComparisons / 10;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TryInputsInAWorldOf<CreatureWorld>();
  Reader in(std::span<const std::uint8_t>(data, size));
  const ScreenChoice screen = ReadTable(in);
  const PassCost cost = CostOfPass();
  const bool compared = cost.referenceComparisons <= kMostComparisons;
  if (cost.probes > kMostProbes || cost.draws > kMostDraws ||
      cost.indexComparisons > kMostComparisons ||
      (!compared && cost.indexComparisons > kMostUncomparedComparisons)) {
    return 0;
  }
  MakeScreen(screen);
  static Table before, indexed, reference;
  Save(before);

  UseStraightforwardPass(false);
  Tick();
  Save(indexed);
  if (Creatures().ZotlingCount < 0 || Creatures().ZotlingCount > MaxZotlings) std::abort();

  if (compared) {
    Load(before);
    UseStraightforwardPass(true);
    Tick();
    UseStraightforwardPass(false);
    Save(reference);
    if (!(reference == indexed)) std::abort();  // the fast and the straightforward pass disagree
  }

  FreeMem(Creatures().ViewImage, Creatures().ViewImageSize);
  Creatures().ViewImage = nullptr;
  Creatures().ViewImageSize = 0;
  return 0;
}
