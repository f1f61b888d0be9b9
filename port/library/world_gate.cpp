#include "port/library/world_gate.h"

#include <algorithm>

#include "port/outputs/figures_csv.h"

namespace zot {

void WorldGate::FrameBoundary(long long framesBegun) {
  const bool played = lastBoundary_ && framesBegun == *lastBoundary_ + 1;
  const bool putInPlace = std::exchange(worldPutInPlace_, false);
  lastBoundary_ = framesBegun;
  control_.AtFrameBoundary(played);
  // At a frame gone to, a headless session waits for the key script's next keys, and ends
  // there without them: the frames asked for play on from it as after goto:F wait:N.
  if (putInPlace && !keyScript_.Waiting()) keyScript_.Append({{ScriptSegment{}}}, framesBegun);
}

void WorldGate::FrameEnded(long long framesBegun, const FrameFigures* figures) {
  if (figures != nullptr) figures_.emplace_back(framesBegun, *figures);
}

void WorldGate::DropFramesAfter(long long framesBegun) {
  const auto after = std::find_if(figures_.begin(), figures_.end(), [framesBegun](const auto& row) {
    return row.first > framesBegun;
  });
  figures_.erase(after, figures_.end());
}

std::string WorldGate::FiguresCsv(long long framesBegun) const {
  std::string text = FiguresCsvHeader() + "\n";
  for (const auto& [frame, figures] : figures_) {
    if (frame > framesBegun) break;
    text += FiguresCsvRow(frame, figures) + "\n";
  }
  return text;
}

}  // namespace zot
