#include "port/displays/timeline_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gfx/fonts.h"
#include "port/displays/timeline_rule_marks.h"

namespace zot {

namespace {
namespace colours = timeline_colours;

constexpr int kTextTop = 4;
constexpr int kMarkTop = 12;  // the gone-back mark, a small triangle over the graph
constexpr int kGraphTop = 16;
constexpr int kGraphBottom = 93;  // the graph's lowest row
constexpr int kGlyphWidth = 8;
constexpr int kMargin = 4;

class PanelPixels {
 public:
  explicit PanelPixels(std::vector<std::uint32_t>& pixels) : pixels_(pixels) {
    pixels_.assign(static_cast<std::size_t>(kTimelinePanelWidth) * kTimelinePanelHeight,
                   colours::kBackground);
  }

  void Set(int x, int y, std::uint32_t colour) {
    if (x < 0 || x >= kTimelinePanelWidth || y < 0 || y >= kTimelinePanelHeight) return;
    pixels_[static_cast<std::size_t>(y) * kTimelinePanelWidth + static_cast<std::size_t>(x)] =
        colour;
  }

  void Column(int x, int top, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) Set(x, y, colour);
  }

  void Row(int y, int left, int right, std::uint32_t colour) {
    for (int x = left; x <= right; ++x) Set(x, y, colour);
  }

  // Text in the platform's 8 x 8 font, its top left corner at x, y; gives the x after it.
  int Text(int x, int y, std::string_view text, std::uint32_t colour) {
    for (const char ch : text) {
      const std::uint8_t* glyph = kFont8x8[static_cast<std::uint8_t>(ch)];
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
          if ((glyph[row] & (0x80 >> column)) != 0) Set(x + column, y + row, colour);
        }
      }
      x += kGlyphWidth;
    }
    return x;
  }

 private:
  std::vector<std::uint32_t>& pixels_;
};

int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * kGlyphWidth; }

// The row of the graph that shows value, scaled so that top reaches the graph's top.
int GraphRow(std::uint64_t value, std::uint64_t top) {
  if (top == 0) return kGraphBottom;
  const auto rise = static_cast<int>(value * (kGraphBottom - kGraphTop) / top);
  return kGraphBottom - rise;
}

// The column of the view's figures that column x of the panel shows: with fewer frames
// than columns, some of which hold none, the column of the frame under x.
std::size_t FiguresColumnAt(const TimelineView& timeline, int x) {
  const std::size_t columns = timeline.population.size();
  if (timeline.lastFrame >= static_cast<long long>(columns)) {
    return static_cast<std::size_t>(x) * columns / kTimelinePanelWidth;
  }
  return TimelineColumns(columns, timeline.lastFrame).ColumnOf(TimelineFrameAt(timeline, x));
}

template <typename Value>
std::uint64_t Highest(const std::vector<Value>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Food as bars, population as a line over them; dimmer after column shown.
void DrawFigures(const TimelineView& timeline, int shown, PanelPixels& panel) {
  if (timeline.population.empty() || timeline.food.size() != timeline.population.size()) return;
  const std::uint64_t topFood = Highest(timeline.food);
  const std::uint64_t topPopulation = Highest(timeline.population);
  int previousRow = -1;
  for (int x = 0; x < kTimelinePanelWidth; ++x) {
    const bool future = x > shown;
    const std::size_t column = FiguresColumnAt(timeline, x);
    if (timeline.food[column] > 0) {
      panel.Column(x, GraphRow(timeline.food[column], topFood), kGraphBottom,
                   future ? colours::kFutureFood : colours::kFood);
    }
    const int row = GraphRow(timeline.population[column], topPopulation);
    if (previousRow < 0) previousRow = row;
    panel.Column(x, std::min(row, previousRow), std::max(row, previousRow),
                 future ? colours::kFuturePopulation : colours::kPopulation);
    previousRow = row;
  }
}

std::string FrameLabel(const TimelineView& timeline) {
  if (timeline.lastFrame <= 0) return "no frames kept yet";
  std::string label = "frame " + std::to_string(std::min(timeline.shownFrame, timeline.lastFrame)) +
                      " of " + std::to_string(timeline.lastFrame);
  if (timeline.goneBack) label += ", gone back";
  return label;
}

void DrawLabels(const TimelineView& timeline, PanelPixels& panel) {
  panel.Text(kMargin, kTextTop, FrameLabel(timeline), colours::kText);
  constexpr std::string_view kPopulation = "population";
  constexpr std::string_view kFood = "food";
  const int legendWidth = TextWidth(kPopulation) + 2 * kGlyphWidth + TextWidth(kFood);
  const int x = panel.Text(kTimelinePanelWidth - kMargin - legendWidth, kTextTop, kPopulation,
                           colours::kPopulation);
  panel.Text(x + 2 * kGlyphWidth, kTextTop, kFood, colours::kFood);
}
}  // namespace

long long TimelineFrameAt(const TimelineView& timeline, int x) {
  if (timeline.lastFrame <= 0) return 0;
  const long long column = std::clamp(x, 0, kTimelinePanelWidth - 1);
  const long long span = kTimelinePanelWidth - 1;
  return std::clamp((column * timeline.lastFrame + span / 2) / span, 1LL, timeline.lastFrame);
}

int TimelineColumnOf(const TimelineView& timeline, long long frame) {
  if (timeline.lastFrame <= 0) return 0;
  const long long span = kTimelinePanelWidth - 1;
  const long long kept = std::clamp(frame, 0LL, timeline.lastFrame);
  return static_cast<int>((kept * span + timeline.lastFrame / 2) / timeline.lastFrame);
}

void DrawTimelinePanel(const TimelineView& timeline, std::vector<std::uint32_t>& pixels) {
  PanelPixels panel(pixels);
  panel.Row(0, 0, kTimelinePanelWidth - 1, colours::kBorder);
  DrawLabels(timeline, panel);
  if (timeline.lastFrame <= 0) return;
  const int shown = TimelineColumnOf(timeline, timeline.shownFrame);
  const bool keptFuture = timeline.shownFrame < timeline.lastFrame;
  for (int y = kGraphTop; y <= kGraphBottom; ++y) {
    panel.Row(y, shown + 1, kTimelinePanelWidth - 1, colours::kFutureBackground);
  }
  DrawFigures(timeline, shown, panel);
  for (const long long start : timeline.worldStarts) {
    panel.Column(TimelineColumnOf(timeline, start), kGraphTop, kGraphBottom, colours::kWorldStart);
  }
  if (keptFuture) {
    panel.Column(kTimelinePanelWidth - 1, kGraphTop, kGraphBottom, colours::kFutureEnd);
  }
  const std::uint32_t mark = timeline.goneBack ? colours::kGoneBack : colours::kShown;
  panel.Column(shown, kGraphTop, kGraphBottom, mark);
  if (timeline.goneBack) {
    for (int half = 3; half >= 0; --half) {
      panel.Row(kMarkTop + 3 - half, shown - half, shown + half, mark);
    }
  }
  DrawRuleChangeMarks(timeline, pixels);
}

}  // namespace zot
