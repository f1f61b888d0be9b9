#include "port/displays/timeline_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "port/displays/pixel_text.h"
#include "port/displays/timeline_axes.h"
#include "port/displays/timeline_rule_marks.h"

namespace zot {

namespace {
namespace colours = timeline_colours;

// From the top: the labels, the graph, the band of births (up) and deaths (down), the frame
// ticks and their numbers.
constexpr int kTextTop = 3;
constexpr int kMarkTop = 13;  // the gone-back mark, a small triangle over the graph
constexpr int kGraphTop = 17;
constexpr int kGraphBottom = 96;  // the graph's lowest row
constexpr int kBandMiddle = 104;  // births rise above it, deaths hang under it
constexpr int kBandReach = 5;
constexpr int kTickTop = 111;
constexpr int kTickNumbersTop = 116;
constexpr int kGlyphWidth = kGlyphSize;
constexpr int kGlyphHeight = kGlyphSize;
constexpr int kMargin = 4;
constexpr int kFrameTicksMost = kTimelinePanelWidth / 64;  // room for "9.5M" and a gap
constexpr int kValueTicksMost = 3;

// The panel's pixels: lines, boxes and labels over the platform's text.
class PanelPixels {
 public:
  explicit PanelPixels(std::vector<std::uint32_t>& pixels)
      : canvas_(pixels, kTimelinePanelWidth, kTimelinePanelHeight, colours::kBackground) {}

  void Column(int x, int top, int bottom, std::uint32_t colour) {
    canvas_.Box(x, top, 1, bottom - top + 1, colour);
  }

  void Row(int y, int left, int right, std::uint32_t colour) {
    canvas_.Box(left, y, right - left + 1, 1, colour);
  }

  void Box(int left, int top, int right, int bottom, std::uint32_t colour) {
    canvas_.Box(left, top, right - left + 1, bottom - top + 1, colour);
  }

  // Text in the platform's 8 x 8 font, its top left corner at x, y; gives the x after it.
  int Text(int x, int y, std::string_view text, std::uint32_t colour) {
    return canvas_.Text(x, y, text, colour);
  }

  // Text on a box of the readout's colour, so that it reads over the graph.
  void Label(int x, int y, std::string_view text, std::uint32_t colour) {
    Box(x - 1, y - 1, x + TextWidth(text), y + kGlyphHeight, colours::kReadout);
    Text(x, y, text, colour);
  }

  static int TextWidth(std::string_view text) { return PixelCanvas::TextWidth(text); }

 private:
  PixelCanvas canvas_;
};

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

bool HasFigures(const TimelineView& timeline) {
  const std::size_t columns = timeline.population.size();
  return columns > 0 && timeline.food.size() == columns;
}

// Food as bars, population as a line over them; dimmer after column shown.
void DrawFigures(const TimelineView& timeline, int shown, PanelPixels& panel) {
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

// Births as bars up from the band's middle, deaths as bars down, on one scale.
void DrawChanges(const TimelineView& timeline, PanelPixels& panel) {
  panel.Row(kBandMiddle, 0, kTimelinePanelWidth - 1, colours::kGrid);
  const std::size_t columns = timeline.population.size();
  if (timeline.births.size() != columns || timeline.deaths.size() != columns) return;
  const std::uint64_t top = std::max(Highest(timeline.births), Highest(timeline.deaths));
  if (top == 0) return;
  const auto reach = [&](std::uint64_t count) {
    return count == 0 ? 0 : 1 + static_cast<int>(count * (kBandReach - 1) / top);
  };
  // With more frames than panel columns, a panel column shows the figures column it starts
  // in; the changes of those it skips are added in, so that none is lost.
  for (int x = 0; x < kTimelinePanelWidth; ++x) {
    std::uint64_t born = 0;
    std::uint64_t died = 0;
    const std::size_t first = FiguresColumnAt(timeline, x);
    const std::size_t next =
        x + 1 < kTimelinePanelWidth ? FiguresColumnAt(timeline, x + 1) : columns;
    for (std::size_t c = first; c < std::max(next, first + 1); ++c) {
      born += timeline.births[c];
      died += timeline.deaths[c];
    }
    if (born > 0) panel.Column(x, kBandMiddle - reach(born), kBandMiddle - 1, colours::kBirths);
    if (died > 0) panel.Column(x, kBandMiddle + 1, kBandMiddle + reach(died), colours::kDeaths);
  }
}

// The scales: the highest population at the top left and food at the top right, with round
// marks under them at the panel's edges.
void DrawScales(const TimelineView& timeline, PanelPixels& panel) {
  struct Scale {
    std::uint64_t highest;
    std::uint32_t colour;
    bool left;
  };
  for (const Scale& scale : {Scale{Highest(timeline.population), colours::kPopulation, true},
                             Scale{Highest(timeline.food), colours::kFood, false}}) {
    const auto at = [&](std::string_view text) {
      return scale.left ? kMargin + 1
                        : kTimelinePanelWidth - kMargin - PanelPixels::TextWidth(text);
    };
    const std::string top = ShortNumber(static_cast<long long>(scale.highest));
    panel.Label(at(top), kGraphTop + 1, top, scale.colour);
    const std::vector<long long> ticks =
        RoundTicks(static_cast<long long>(scale.highest), kValueTicksMost);
    const std::vector<std::string> labels = TickLabels(ticks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const long long tick = ticks[i];
      const int row = GraphRow(static_cast<std::uint64_t>(tick), scale.highest);
      if (row < kGraphTop + 2 * kGlyphHeight + 4) continue;  // the top's label stands there
      const int edge = scale.left ? 0 : kTimelinePanelWidth - 3;
      panel.Row(row, edge, edge + 2, scale.colour);
      const std::string& text = labels[i];
      panel.Label(at(text), row - kGlyphHeight / 2, text, scale.colour);
    }
  }
}

// The frame ticks under the band, each number centred under its tick where it fits.
void DrawFrameTicks(const TimelineView& timeline, PanelPixels& panel) {
  const std::vector<long long> ticks = RoundTicks(timeline.lastFrame, kFrameTicksMost);
  const std::vector<std::string> labels = TickLabels(ticks);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const int x = TimelineColumnOf(timeline, ticks[i]);
    panel.Column(x, kTickTop, kTickTop + 2, colours::kText);
    const std::string& text = labels[i];
    const int width = PanelPixels::TextWidth(text);
    panel.Text(std::clamp(x - width / 2, 0, kTimelinePanelWidth - width), kTickNumbersTop, text,
               colours::kText);
  }
}

// Each world start's line, labelled with how the world began where the label has room.
void DrawWorldStarts(const TimelineView& timeline, PanelPixels& panel) {
  int labelsEnd = -kTimelinePanelWidth;
  for (std::size_t i = 0; i < timeline.worldStarts.size(); ++i) {
    const WorldStartKind kind = i < timeline.worldStartKinds.size() ? timeline.worldStartKinds[i]
                                                                    : WorldStartKind::LowResolution;
    const std::uint32_t colour =
        kind == WorldStartKind::Loaded ? colours::kLoad : colours::kWorldStart;
    const int x = TimelineColumnOf(timeline, timeline.worldStarts[i]);
    panel.Column(x, kGraphTop, kGraphBottom, colour);
    const std::string_view label = WorldStartLabel(kind);
    const int width = PanelPixels::TextWidth(label);
    const int left = x + 3 + width <= kTimelinePanelWidth ? x + 3 : x - 2 - width;
    if (left < labelsEnd + kGlyphWidth) continue;
    panel.Label(left, kGraphBottom - kGlyphHeight - 1, label, colour);
    labelsEnd = left + width;
  }
}

// The column under the pointer and what the timeline holds there, in a box beside it.
void DrawReadout(const TimelineView& timeline, int pointer, PanelPixels& panel) {
  const int x = std::clamp(pointer, 0, kTimelinePanelWidth - 1);
  panel.Column(x, kGraphTop, kBandMiddle + kBandReach, colours::kPointer);
  const std::vector<std::string> lines =
      ReadoutLines(ReadoutOfFrame(timeline, TimelineFrameAt(timeline, x)));
  if (lines.empty()) return;
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, PanelPixels::TextWidth(line));
  constexpr int kLineHeight = kGlyphHeight + 2;
  const int boxWidth = width + 2 * kMargin;
  const int boxHeight = static_cast<int>(lines.size()) * kLineHeight + kMargin;
  const int left = x + 4 + boxWidth <= kTimelinePanelWidth ? x + 4 : x - 4 - boxWidth;
  const int top = kGraphTop + 2 * kGlyphHeight;
  panel.Box(left, top, left + boxWidth - 1, top + boxHeight - 1, colours::kBorder);
  panel.Box(left + 1, top + 1, left + boxWidth - 2, top + boxHeight - 2, colours::kReadout);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    panel.Text(left + kMargin, top + kMargin / 2 + 1 + static_cast<int>(i) * kLineHeight, lines[i],
               colours::kText);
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
  struct Legend {
    std::string_view text;
    std::uint32_t colour;
  };
  constexpr Legend kLegend[] = {{"population", colours::kPopulation},
                                {"food", colours::kFood},
                                {"births", colours::kBirths},
                                {"deaths", colours::kDeaths}};
  int width = 0;
  for (const Legend& entry : kLegend) width += PanelPixels::TextWidth(entry.text) + kGlyphWidth;
  int x = kTimelinePanelWidth - kMargin - width + kGlyphWidth;
  for (const Legend& entry : kLegend) {
    x = panel.Text(x, kTextTop, entry.text, entry.colour) + kGlyphWidth;
  }
}
}  // namespace

void DrawTimelinePanel(const TimelineView& timeline, std::vector<std::uint32_t>& pixels,
                       std::optional<int> pointer) {
  PanelPixels panel(pixels);
  panel.Row(0, 0, kTimelinePanelWidth - 1, colours::kBorder);
  DrawLabels(timeline, panel);
  if (timeline.lastFrame <= 0) return;
  const int shown = TimelineColumnOf(timeline, timeline.shownFrame);
  const bool keptFuture = timeline.shownFrame < timeline.lastFrame;
  for (int y = kGraphTop; y <= kGraphBottom; ++y) {
    panel.Row(y, shown + 1, kTimelinePanelWidth - 1, colours::kFutureBackground);
  }
  if (HasFigures(timeline)) {
    DrawFigures(timeline, shown, panel);
    DrawChanges(timeline, panel);
    DrawScales(timeline, panel);
  }
  DrawFrameTicks(timeline, panel);
  DrawWorldStarts(timeline, panel);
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
  if (pointer) DrawReadout(timeline, *pointer, panel);
}

}  // namespace zot
