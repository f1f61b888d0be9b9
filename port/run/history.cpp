#include "port/run/history.h"

#include <algorithm>
#include <new>

namespace zot {

namespace {
// Keyframes as they are made: going to a frame runs at most this many frames.
constexpr long long kKeyframeSpacing = 240;
// The program's variables of a keyframe, kept as copies, take about this much.
constexpr std::size_t kProgramBytes = 16 * 1024;
// The frames' figures are kept in room for this many frames more at least.
constexpr std::size_t kFiguresBlock = 4096;

std::uint16_t Small(long value) {
  return static_cast<std::uint16_t>(std::clamp<long>(value, 0, 65535));
}
}  // namespace

std::vector<std::uint8_t> PackPixels(const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> packed;
  for (std::size_t i = 0; i < pixels.size();) {
    const std::uint8_t value = pixels[i];
    std::size_t run = 1;
    while (run < 255 && i + run < pixels.size() && pixels[i + run] == value) ++run;
    packed.push_back(static_cast<std::uint8_t>(run));
    packed.push_back(value);
    i += run;
  }
  packed.shrink_to_fit();
  return packed;
}

std::vector<std::uint8_t> UnpackPixels(const std::vector<std::uint8_t>& packed) {
  std::vector<std::uint8_t> pixels;
  for (std::size_t i = 0; i + 1 < packed.size(); i += 2) {
    pixels.insert(pixels.end(), packed[i], packed[i + 1]);
  }
  return pixels;
}

History::History(std::size_t budgetBytes, StateKeeper keepProgram)
    : budget_(budgetBytes), keepProgram_(keepProgram), spacing_(kKeyframeSpacing) {}

// Memory that the history cannot have stops it, as a jump of the frames beyond its budget
// does: the session goes on without it.
template <typename Keep>
void History::Guarded(Keep keep) {
  if (stopped_) return;
  try {
    keep();
  } catch (const std::bad_alloc&) {
    Stop();
  }
}

void History::FrameBoundary(const RunPoint& point) {
  Guarded([&] { KeepKeyframe(point); });
}

void History::KeepKeyframe(const RunPoint& point) {
  const long long frame = point.frame;
  if (!keyframes_.empty() && keyframes_.back().point.frame >= frame) return;  // kept already
  if (!keyframes_.empty() && frame - keyframes_.back().point.frame < spacing_) return;
  Keyframe keyframe;
  keyframe.point = point;
  keyframe.state = CaptureState(frame, keepProgram_);
  keyframe.packedPixels = PackPixels(keyframe.state.screen.pixels);
  // Freed, not only emptied: an emptied vector would keep the whole screen's block.
  std::vector<std::uint8_t>().swap(keyframe.state.screen.pixels);
  keyframe.bytes = sizeof(Keyframe) + keyframe.packedPixels.size() + kProgramBytes;
  keyframeBytes_ += keyframe.bytes;
  keyframes_.push_back(std::move(keyframe));
  if (BytesUsed() > budget_) Thin();
}

void History::FrameEnded(long long frame, const FrameFigures& figures) {
  Guarded([&] { KeepFigures(frame, figures); });
}

void History::KeepFigures(long long frame, const FrameFigures& figures) {
  if (frame <= LastFrame()) return;  // a frame of the kept future, played again
  if (frame > LastFrame() + 1 &&
      static_cast<unsigned long long>(frame) > budget_ / sizeof(KeptFigures)) {
    Stop();  // the frames jumped where the figures from frame 1 on would not fit
    return;
  }
  // The figures grow by an eighth at a time, not doubling, so that the room reserved for
  // them, which the budget counts, stays close to what they hold; more room may call for
  // thinning the keyframes at once.
  const auto frames = static_cast<std::size_t>(frame);
  if (frames > figures_.capacity()) {
    figures_.reserve(frames + frames / 8 + kFiguresBlock);
    if (BytesUsed() > budget_) Thin();
  }
  figures_.resize(frames);
  figures_.back() = KeptFigures{.food = static_cast<std::uint32_t>(std::max<long>(figures.food, 0)),
                                .population = Small(figures.population),
                                .births = Small(figures.births),
                                .deathsHunger = Small(figures.deathsHunger),
                                .deathsAge = Small(figures.deathsAge),
                                .deathsFight = Small(figures.deathsFight),
                                .deathsField = Small(figures.deathsField)};
}

void History::Stop() {
  stopped_ = true;
  std::vector<KeptFigures>().swap(figures_);
  std::vector<long long>().swap(worldStarts_);
  std::vector<Keyframe>().swap(keyframes_);
  keyframeBytes_ = 0;
}

void History::WorldBegan(long long framesBegun) {
  Guarded([&] {
    if (worldStarts_.empty() || worldStarts_.back() < framesBegun) {
      worldStarts_.push_back(framesBegun);
      if (BytesUsed() > budget_) Thin();
    }
  });
}

void History::CutAfter(long long framesBegun) {
  if (LastFrame() > framesBegun) figures_.resize(static_cast<std::size_t>(framesBegun));
  while (!worldStarts_.empty() && worldStarts_.back() > framesBegun) worldStarts_.pop_back();
  while (!keyframes_.empty() && keyframes_.back().point.frame > framesBegun) {
    keyframeBytes_ -= keyframes_.back().bytes;
    keyframes_.pop_back();
  }
}

std::optional<Keyframe> History::KeyframeAtOrBefore(long long framesBegun) const {
  const auto after = std::upper_bound(
      keyframes_.begin(), keyframes_.end(), framesBegun,
      [](long long frame, const Keyframe& keyframe) { return frame < keyframe.point.frame; });
  if (after == keyframes_.begin()) return std::nullopt;
  Keyframe keyframe = *std::prev(after);
  keyframe.state.screen.pixels = UnpackPixels(keyframe.packedPixels);
  return keyframe;
}

std::size_t History::BytesUsed() const {
  return keyframeBytes_ + figures_.capacity() * sizeof(KeptFigures) +
         worldStarts_.capacity() * sizeof(long long);
}

// Drops every other keyframe of the older half but the first, so that the spacing grows
// with age, until the history fits its budget again or nothing more can go; new keyframes
// then come further apart. The keyframes kept move down in place: the history takes no
// second block of them while it thins.
void History::Thin() {
  // With fewer than four keyframes, the older half holds none to drop but the first.
  while (BytesUsed() > budget_ && keyframes_.size() >= 4) {
    const std::size_t older = keyframes_.size() / 2;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < keyframes_.size(); ++i) {
      if (i < older && i % 2 == 1) {
        keyframeBytes_ -= keyframes_[i].bytes;
      } else {
        if (kept != i) keyframes_[kept] = std::move(keyframes_[i]);
        ++kept;
      }
    }
    if (kept == keyframes_.size()) break;
    keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(kept), keyframes_.end());
    spacing_ += spacing_ / 2;
  }
}

}  // namespace zot
