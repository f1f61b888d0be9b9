#pragma once
// --dynasties: at the end, an SVG of the share of the live Zotlings descended from each of a
// world's first Zotlings (its founders) over the run: a stacked area chart, each founder's
// line in the colour the founder was drawn in, a world after another. The shares are kept at
// the end of every frame, every other one dropped whenever they grow past a bound.
#include <cstdint>
#include <string>
#include <vector>

#include "port/outputs/run_output.h"

namespace zot {

// The founders of one world, by number, with their colours (0xRRGGBB).
struct DynastyWorld {
  int world = 0;
  std::vector<std::int32_t> founders;
  std::vector<std::uint32_t> colours;
};

// The live Zotlings of each founder's line at the end of one frame.
struct DynastySample {
  long long frame = 0;
  std::size_t world = 0;             // its index in the worlds
  std::vector<std::uint16_t> lines;  // by the founder's place in its world
};

// The chart of the samples, with a title naming the seed.
std::string DynastiesSvg(const std::vector<DynastyWorld>& worlds,
                         const std::vector<DynastySample>& samples);

class Dynasties final : public RunOutput {
 public:
  explicit Dynasties(std::string path) : path_(std::move(path)) {}
  bool WantsFrameEnds() const override { return true; }
  bool WantsZotlingBook() const override { return true; }
  void UseZotlingBook(const ZotlingBook& book, ZotlingReader /*read*/) override { book_ = &book; }
  void FrameEnded(long long framesBegun, const FrameFigures* figures) override;
  void DropFramesAfter(long long framesBegun) override;
  bool Finish(std::string& error) override;

 private:
  std::string path_;
  const ZotlingBook* book_ = nullptr;
  long long every_ = 1;  // the frames between samples kept
  std::vector<DynastyWorld> worlds_;
  std::vector<DynastySample> samples_;
  std::vector<std::int32_t> founders_;
};

}  // namespace zot
