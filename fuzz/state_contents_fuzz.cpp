// The state loader on any state text and screen, wrapped into a state file with every
// checksum right (the PNG chunks', the compressed stream's and the state's own), so that
// the fuzzer's changes reach the state's checks instead of stopping at a checksum. The
// file is decoded, put in place as a loaded state is, and must save again to itself; a
// state that loads then runs a few frames of the program, which must neither fail nor
// pause longer than play ever does. At the second frame's start a rule changes, as a change
// during a run does (the key script's rule:NAME=VALUE): the input's last two bytes choose
// the rule and whether it goes to the low or high end of its range or to the original's,
// and the state, saved there, must save again to itself too.
//
// Input:
//   the state chunk's text: a header line "zotlings state VERSION crc32 XXXXXXXX", whose
//   last 8 characters become the CRC-32 of the text after its line feed, and the JSON;
//   a NUL byte;
//   the screen's pixels as runs of one colour: a colour byte and a length byte each, for
//   length + 1 pixels, row by row. Pixels after the last run are 0.
// The picture's size is the first "width" and "height" of the text (1 when not found).
//
// Besides libFuzzer's changes of the bytes, the target's mutator changes the JSON as JSON
// (state_json_changes.h) in most of its changes, and the screen's runs in some.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_parse.h"
#include "fuzz/fuzz_drive_c.h"
#include "fuzz/fuzz_world.h"
#include "fuzz/pass_cost.h"
#include "fuzz/saves_to_itself.h"
#include "fuzz/state_json_changes.h"
#include "gfx/devices.h"
#include "gfx/runtime.h"
#include "port/outputs/png_file.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/world.h"
#include "sim/world_rules.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace zot;

struct StateInput {
  std::string_view text;  // the header line, its line feed and the JSON
  std::span<const std::uint8_t> runs;
};

StateInput SplitInput(std::span<const std::uint8_t> input) {
  const std::string_view whole(reinterpret_cast<const char*>(input.data()), input.size());
  const std::string_view text = whole.substr(0, whole.find('\0'));
  return {text, input.subspan(std::min(text.size() + 1, input.size()))};
}

std::size_t PutInput(std::string_view text, std::span<const std::uint8_t> runs, std::uint8_t* data,
                     std::size_t maxSize) {
  const std::size_t size = text.size() + 1 + runs.size();
  if (size > maxSize) return 0;
  if (!runs.empty()) std::memmove(data + text.size() + 1, runs.data(), runs.size());
  std::memmove(data, text.data(), text.size());
  data[text.size()] = 0;
  return size;
}

// Frames run from a state that loads: the first shows a state's faults, the next ones
// those of what the first frame left.
constexpr int kFramesRun = 3;
// The longest a frame of play pauses: speed 9 for each of 500 Zotlings.
constexpr long long kLongestFramePause = 9 * MaxZotlings;
// Scan probes of a pass beyond which the frames are not run: bounded work, but slow.
constexpr long long kMostProbes = 2'000'000;

// The text with the checksum of its JSON in its header line.
std::string WithChecksum(std::string_view text) {
  std::string chunk(text);
  const std::size_t newline = chunk.find('\n');
  if (newline == std::string::npos || newline < 8) return chunk;
  const std::string_view body = std::string_view(chunk).substr(newline + 1);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x",
                static_cast<unsigned>(Crc32(
                    std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()))));
  chunk.replace(newline - 8, 8, digits);
  return chunk;
}

// The first number after "name": in the text, within the largest picture's sides.
int SideNamed(std::string_view text, std::string_view name) {
  std::size_t at = text.find(name);
  if (at == std::string_view::npos) return 1;
  at = text.find_first_not_of(" :", at + name.size());
  if (at == std::string_view::npos) return 1;
  int side = 1;
  std::from_chars(text.data() + at, text.data() + text.size(), side);
  return std::clamp(side, 1, static_cast<int>(kMaxIndexedPngSide));
}

std::vector<std::uint8_t> Pixels(std::span<const std::uint8_t> runs, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < runs.size() && at < pixels.size(); i += 2) {
    const std::size_t length = std::min<std::size_t>(runs[i + 1] + 1u, pixels.size() - at);
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), length, runs[i]);
    at += length;
  }
  return pixels;
}

std::string StateFile(std::span<const std::uint8_t> input) {
  const auto [text, runs] = SplitInput(input);
  const int width = SideNamed(text, "\"width\"");
  const int height = SideNamed(text, "\"height\"");
  // Every colour number in the palette, so that the state's own check meets the pixels.
  std::vector<png_color> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto level = static_cast<png_byte>(i);
    palette[i] = png_color{level, level, level};
  }
  const PngText chunk{kStateChunkKeyword, WithChecksum(text)};
  std::string bytes;
  if (!EncodePng(width, height, Pixels(runs, width, height), &palette, bytes, &chunk)) {
    std::abort();
  }
  return bytes;
}

// The program's devices for a few frames: no key ever comes, and the pauses are counted
// instead of waited.
class BoundedRun final : public Display, public KeySource, public Clock {
 public:
  explicit BoundedRun(std::span<const std::uint8_t> input) : input_(input) {}

  void FrameBegins() override {
    if (framesBegun_ == kFramesRun) Halt(0);
    if (framesBegun_ == 1 && input_.size() >= 2) ChangeARule();
    ++framesBegun_;
    pausedInFrame_ = 0;
  }
  void Sleep(std::uint16_t milliseconds) override {
    pausedInFrame_ += milliseconds;
    if (pausedInFrame_ > kLongestFramePause) {
      std::fprintf(stderr, "frame %d pauses for more than %lld ms\n", framesBegun_,
                   kLongestFramePause);
      std::abort();
    }
  }
  bool AwaitKeys() override { return false; }

  void Run() {
    UseDevices(this, this, this);
    try {
      ResumeProgram();
    } catch (const ProgramExit&) {
    }
    UseDevices(nullptr, nullptr, nullptr);
  }

 private:
  void ChangeARule() {
    const WorldRule& rule = kWorldRules[input_[input_.size() - 1] % std::size(kWorldRules)];
    const std::int16_t ends[] = {rule.low, rule.high, rule.original};
    WorldRules rules = WorldRulesNow();
    rules.*rule.field = ends[input_[input_.size() - 2] % std::size(ends)];
    SetWorldRules(rules);
    SavedState state = CaptureState(1, KeepProgramState);
    std::string bytes, error;
    const auto saved =
        EncodeStateFile(state, bytes, error) ? DecodeStateFile(bytes, error) : std::nullopt;
    if (!saved) {
      std::fprintf(stderr, "the state after a rule change does not read back: %s\n", error.c_str());
      std::abort();
    }
    CheckSavesToItself(*saved);
    // Bounded work for the frames after it too.
    const PassCost cost = CostOfPass();
    if (cost.probes > kMostProbes || cost.indexComparisons > kMostComparisons) Halt(0);
  }

  std::span<const std::uint8_t> input_;
  int framesBegun_ = 0;
  long long pausedInFrame_ = 0;
};

// A state's JSON nests 4 deep: one nested deeper, which the library would copy and write
// out recursively, is changed as bytes.
constexpr int kMostChangedDepth = 16;

}  // namespace

// The JSON changed as JSON, the runs of the screen, or any bytes as libFuzzer changes them;
// the last when the text holds no JSON or the change would not fit.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  Draws draw(seed);
  const unsigned choice = draw() % 8;
  const auto [text, runs] = SplitInput(std::span(data, size));
  const std::size_t newline = text.find('\n');
  int version = 0;
  std::size_t changed = 0;
  if (choice == 0 && maxSize - text.size() > 1) {
    std::vector<std::uint8_t> newRuns(runs.begin(), runs.end());
    newRuns.resize(maxSize - text.size() - 1);
    newRuns.resize(LLVMFuzzerMutate(newRuns.data(), runs.size(), newRuns.size()));
    changed = PutInput(text, newRuns, data, maxSize);
  } else if (choice > 2 && newline != std::string_view::npos &&
             std::sscanf(std::string(text.substr(0, newline)).c_str(), "zotlings state %d",
                         &version) == 1) {
    std::string error;
    auto json = ParseJson<StateJson>(text.substr(newline + 1), kMostChangedDepth, "", error);
    if (json) {
      ChangeState(*json, version, draw);
      const std::string header = "zotlings state " + std::to_string(version) + " crc32 00000000";
      const std::vector<std::uint8_t> kept(runs.begin(), runs.end());
      changed = PutInput(header + "\n" + json->dump(), kept, data, maxSize);
    }
  }
  return changed != 0 ? changed : LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TryInputsInAWorldOf<World>();
  UseFuzzDriveC();
  std::string error;
  const auto state = DecodeStateFile(StateFile(std::span(data, size)), error);
  if (!state || !PutStateInPlace(*state, LoadProgramState, error)) return 0;
  CheckSavesToItself(*state);
  const PassCost cost = CostOfPass();
  if (cost.probes > kMostProbes || cost.indexComparisons > kMostComparisons) return 0;
  BoundedRun(std::span(data, size)).Run();
  return 0;
}
