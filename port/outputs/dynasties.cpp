#include "port/outputs/dynasties.h"

#include <algorithm>
#include <sstream>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "port/outputs/chart_scale.h"
#include "port/outputs/output_files.h"
#include "port/outputs/screen_picture.h"
#include "port/outputs/svg_text.h"
#include "port/outputs/zotling_book.h"

namespace zot {

namespace {
// Beyond this many samples, every other one goes and the frames between samples double.
constexpr std::size_t kMostSamples = 1024;
constexpr double kWidth = 900, kHeight = 480, kLeft = 80, kRight = 150, kTop = 60, kBottom = 60;
// Beyond this many founders in a world (a loaded state's), the legend names the first ones.
constexpr std::size_t kLegendRows = 12;

// The lines' fills, in turn: twelve colours told apart from their neighbours, where the
// founders' own colours (their body's palette entry) may repeat or lie close.
constexpr std::uint32_t kLineFills[] = {0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759, 0x76b7b2, 0xedc948,
                                        0xb07aa1, 0xff9da7, 0x9c755f, 0xbab0ac, 0x1f3b73, 0x8cd17d};
std::uint32_t LineFill(std::size_t line) { return kLineFills[line % std::size(kLineFills)]; }

std::string Colour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
  return text;
}

// Reads the palette as it is now, so a colour has to be taken while the world's screen is still
// open; grey stands in for a closed screen or an entry outside 0 to 255.
std::uint32_t PaletteColour(int entry) {
  const GraphicsScreen& screen = Graphics();
  if (!screen.open || entry < 0 || entry > 255) return 0x808080;
  const auto* level = screen.palette[entry];
  return static_cast<std::uint32_t>(Level8(level[0])) << 16 |
         static_cast<std::uint32_t>(Level8(level[1])) << 8 | Level8(level[2]);
}
}  // namespace

void Dynasties::FrameEnded(long long framesBegun, const FrameFigures* /*figures*/) {
  if (book_ == nullptr || book_->World() == 0 || framesBegun % every_ != 0) return;
  if (worlds_.empty() || worlds_.back().world != book_->World()) {
    // A world not seen before, or one before the kept worlds, gone back to.
    while (!worlds_.empty() && worlds_.back().world >= book_->World()) worlds_.pop_back();
    DynastyWorld world;
    world.world = book_->World();
    for (int i = 0; i < book_->FoundersOfWorld(); ++i) {
      const int id = book_->FirstIdOfWorld() + i;
      world.founders.push_back(id);
      world.colours.push_back(PaletteColour(book_->LineColour(id)));
    }
    worlds_.push_back(std::move(world));
  }
  const DynastyWorld& world = worlds_.back();
  DynastySample sample;
  sample.frame = framesBegun;
  sample.world = worlds_.size() - 1;
  sample.lines.assign(world.founders.size(), 0);
  book_->FoundersOfLiveSlots(founders_);
  for (const std::int32_t founder : founders_) {
    const long long place = static_cast<long long>(founder) - book_->FirstIdOfWorld();
    if (place >= 0 && place < static_cast<long long>(sample.lines.size())) {
      ++sample.lines[static_cast<std::size_t>(place)];
    }
  }
  samples_.push_back(std::move(sample));
  if (samples_.size() > kMostSamples) {
    every_ *= 2;
    std::erase_if(samples_, [this](const DynastySample& s) { return s.frame % every_ != 0; });
  }
}

void Dynasties::DropFramesAfter(long long framesBegun) {
  while (!samples_.empty() && samples_.back().frame > framesBegun) samples_.pop_back();
  // Worlds after the last remaining sample's go too, so that one entered again is recorded anew
  // with its founders. The spacing stays as it had grown.
  const std::size_t worlds = samples_.empty() ? 0 : samples_.back().world + 1;
  if (worlds_.size() > worlds) worlds_.resize(worlds);
}

bool Dynasties::Finish(std::string& error) {
  return WriteFileAtomically(path_, DynastiesSvg(worlds_, samples_), error);
}

std::string DynastiesSvg(const std::vector<DynastyWorld>& worlds,
                         const std::vector<DynastySample>& samples) {
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double base = kHeight - kBottom;
  const long long first = samples.empty() ? 0 : samples.front().frame;
  const long long last = samples.empty() ? 1 : std::max(samples.back().frame, first + 1);
  const auto x = [&](long long frame) {
    return kLeft +
           plotWidth * static_cast<double>(frame - first) / static_cast<double>(last - first);
  };
  const auto y = [&](double share) { return base - plotHeight * share; };
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << (kLeft + plotWidth / 2)
      << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">"
      << "Zotlings: the lines of each world's first Zotlings, seed " << SeedUsed() << "</text>\n";
  // Each world's samples, one band a founder's line stacked on the ones before it.
  for (std::size_t begin = 0; begin < samples.size();) {
    std::size_t end = begin;
    while (end < samples.size() && samples[end].world == samples[begin].world) ++end;
    const DynastyWorld& world = worlds[samples[begin].world];
    std::vector<double> below(end - begin, 0.0);
    for (std::size_t line = 0; line < world.founders.size(); ++line) {
      std::string upper, lower;
      std::vector<double> above(below);
      for (std::size_t i = begin; i < end; ++i) {
        long total = 0;
        for (const std::uint16_t n : samples[i].lines) total += n;
        const double share = total > 0 ? static_cast<double>(samples[i].lines[line]) / total : 0.0;
        above[i - begin] = below[i - begin] + share;
      }
      for (std::size_t i = begin; i < end; ++i) {
        upper += SvgNumber(x(samples[i].frame)) + "," + SvgNumber(y(above[i - begin])) + " ";
      }
      for (std::size_t i = end; i-- > begin;) {
        lower += SvgNumber(x(samples[i].frame)) + "," + SvgNumber(y(below[i - begin])) + " ";
      }
      if (above != below) {
        svg << "<polygon fill=\"" << Colour(LineFill(line)) << "\" stroke=\"#333\" "
            << "stroke-width=\"0.3\" points=\"" << upper << lower.substr(0, lower.size() - 1)
            << "\"><title>world " << world.world << ", line of Zotling " << world.founders[line]
            << "</title></polygon>\n";
      }
      below = std::move(above);
    }
    if (begin > 0) {
      svg << "<line x1=\"" << SvgNumber(x(samples[begin].frame)) << "\" y1=\"" << kTop << "\" x2=\""
          << SvgNumber(x(samples[begin].frame)) << "\" y2=\"" << base
          << "\" stroke=\"black\" stroke-dasharray=\"4,3\"/>\n";
    }
    begin = end;
  }
  // Axes, scales and the legend of the last world's founders.
  svg << "<g stroke=\"black\" fill=\"none\"><polyline points=\"" << kLeft << "," << kTop << " "
      << kLeft << "," << base << " " << kLeft + plotWidth << "," << base << "\"/></g>\n";
  for (int tick = 0; tick <= 4; ++tick) {
    svg << "<text x=\"" << kLeft - 8 << "\" y=\"" << SvgNumber(y(tick / 4.0) + 4)
        << "\" text-anchor=\"end\">" << tick * 25 << "%</text>\n";
  }
  for (const long long frame : RoundTicksBetween(first, last, 5)) {
    svg << "<text x=\"" << SvgNumber(x(frame)) << "\" y=\"" << base + 20
        << "\" text-anchor=\"middle\">" << frame << "</text>\n";
  }
  svg << "<text x=\"" << kLeft + plotWidth / 2 << "\" y=\"" << kHeight - 15
      << "\" text-anchor=\"middle\">main-loop frame</text>\n"
      << "<text transform=\"translate(22," << kTop + plotHeight / 2
      << ") rotate(-90)\" text-anchor=\"middle\">share of the live Zotlings</text>\n";
  if (!worlds.empty()) {
    const DynastyWorld& world = worlds.back();
    const double left = kLeft + plotWidth + 16;
    svg << "<text x=\"" << left << "\" y=\"" << kTop + 4 << "\">world " << world.world
        << ", the line of</text>\n";
    for (std::size_t line = 0; line < world.founders.size() && line < kLegendRows; ++line) {
      const double top = kTop + 16 + 20 * static_cast<double>(line);
      // The line's fill, and the founder's own colour as a dot on it.
      svg << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"14\" height=\"14\" fill=\""
          << Colour(LineFill(line)) << "\" stroke=\"#333\"/><circle cx=\"" << left + 7 << "\" cy=\""
          << top + 7 << "\" r=\"3\" fill=\"" << Colour(world.colours[line])
          << "\" stroke=\"#333\" stroke-width=\"0.5\"><title>Zotling " << world.founders[line]
          << "'s own colour</title></circle><text x=\"" << left + 20 << "\" y=\"" << top + 12
          << "\">Zotling " << world.founders[line] << "</text>\n";
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace zot
