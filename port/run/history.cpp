#include "port/run/history.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zot {

namespace {
// Keyframes as they are made: going to a frame runs at most this many frames.
constexpr long long kKeyframeSpacing = 240;
// The program's variables of a keyframe, kept as copies, take about this much.
constexpr std::size_t kProgramBytes = 16 * 1024;
// A keyframe's place in the deque's map of its blocks, with room to grow.
constexpr std::size_t kKeyframeSlotBytes = 2 * sizeof(void*);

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
  if (mark_) keyframe.zotlings = std::make_shared<const ZotlingBookMark>(mark_());
  keyframe.bytes = sizeof(Keyframe) + kKeyframeSlotBytes + keyframe.packedPixels.capacity() +
                   kProgramBytes + (keyframe.zotlings ? sizeof(ZotlingBookMark) : 0);
  keyframeBytes_ += keyframe.bytes;
  keyframes_.push_back(std::move(keyframe));
  if (BytesUsed() > budget_) Fit();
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
  KeptFigures kept{
      .food = static_cast<std::uint32_t>(std::clamp<long long>(figures.food, 0, kMostKeptFood)),
      .population = Small(figures.population)};
#define ZOT_KEEP_CHANGE(member, ...) kept.member = Small(figures.member);
  ZOT_POPULATION_CHANGES(ZOT_KEEP_CHANGE)
#undef ZOT_KEEP_CHANGE
  figures_.Add(frame, kept);
  if (BytesUsed() > budget_) Fit();
}

void History::Stop() {
  stopped_ = true;
  figures_.Clear();
  std::vector<long long>().swap(worldStarts_);
  std::vector<WorldStartKind>().swap(worldStartKinds_);
  std::deque<Keyframe>().swap(keyframes_);
  keyframeBytes_ = 0;
}

void History::WorldBegan(long long framesBegun, WorldStartKind kind) {
  Guarded([&] {
    if (worldStarts_.empty() || worldStarts_.back() < framesBegun) {
      worldStarts_.push_back(framesBegun);
      worldStartKinds_.push_back(kind);
      if (BytesUsed() > budget_) Fit();
    } else if (worldStarts_.back() == framesBegun) {
      worldStartKinds_.back() = kind;
    }
  });
}

void History::CutAfter(long long framesBegun) {
  figures_.CutAfter(framesBegun);
  while (!worldStarts_.empty() && worldStarts_.back() > framesBegun) {
    worldStarts_.pop_back();
    worldStartKinds_.pop_back();
  }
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
  return keyframeBytes_ + figures_.Bytes() + worldStarts_.capacity() * sizeof(long long) +
         worldStartKinds_.capacity();
}

// Brings the history back within its budget: the figures give way first while they take more
// than a quarter of it, then the keyframes, then the figures again, and last the world
// starts, which only a session of a great many worlds fills it with.
void History::Fit() {
  while (BytesUsed() > budget_) {
    if (figures_.Bytes() > budget_ / 4 && figures_.Coarsen()) continue;
    if (ThinKeyframes() || figures_.Coarsen() || ThinWorldStarts()) continue;
    return;  // the first keyframes and what the timeline draws are all there is
  }
}

// Drops every other keyframe of the older half but the first, so that the spacing grows
// with age; new keyframes then come further apart. The keyframes kept move down in place.
// False when there are too few to drop any: with fewer than four, the older half holds none
// but the first.
bool History::ThinKeyframes() {
  if (keyframes_.size() < 4) return false;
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
  keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(kept), keyframes_.end());
  spacing_ += spacing_ / 2;
  return true;
}

// The same for the frames where worlds began: the timeline draws them as lines, many of which
// would share a column anyway.
bool History::ThinWorldStarts() {
  if (worldStarts_.size() < 4) return false;
  const std::size_t older = worldStarts_.size() / 2;
  std::size_t kept = 1;
  for (std::size_t i = 1; i < worldStarts_.size(); ++i) {
    if (i >= older || i % 2 == 0) {
      worldStartKinds_[kept] = worldStartKinds_[i];
      worldStarts_[kept++] = worldStarts_[i];
    }
  }
  worldStarts_.resize(kept);
  worldStarts_.shrink_to_fit();
  worldStartKinds_.resize(kept);
  worldStartKinds_.shrink_to_fit();
  return true;
}

}  // namespace zot
