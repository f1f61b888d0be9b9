#include "port/batch/batch_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "port/batch/batch_options.h"
#include "port/batch/run_lineage.h"
#include "port/outputs/chart_scale.h"
#include "port/outputs/svg_text.h"

namespace zot {

namespace {
constexpr double kPanelWidth = 360, kPanelHeight = 230, kMarginLeft = 70, kGap = 40;
constexpr double kHeaderHeight = 70, kRowHeight = 330;
constexpr int kPanels = 4;
// A colour a variant, the first for a batch that sweeps nothing; taken again after the last.
constexpr const char* kColours[] = {"#b03a2e", "#1f618d", "#1e8449", "#b7950b",
                                    "#7d3c98", "#5d6d7e", "#ca6f1e", "#17a589"};
// A variant's lines are dashed too, so that lines of one course on top of each other, or
// colours hard to tell apart, still show which is which. Taken again after the last.
constexpr const char* kDashes[] = {"", "8,4", "2,3", "10,3,2,3", "5,2"};

// The causes of death of runs.csv, each in a colour of its own in the deaths' panel.
struct DeathCause {
  const char* name;
  long long RunResult::*total;
  const char* colour;
};
constexpr DeathCause kDeathCauses[] = {{"hunger", &RunResult::deathsHunger, "#d68910"},
                                       {"age", &RunResult::deathsAge, "#808b96"},
                                       {"fight", &RunResult::deathsFight, "#922b21"},
                                       {"field's edge", &RunResult::deathsField, "#2874a6"}};

// One variant's runs of a mode, and the colour and dashes they are drawn in.
struct Series {
  RuleVariant variant;
  std::optional<RuleSetting> changedTo;  // the value of a rule changed during the runs
  const char* colour;
  const char* dashes;
  std::vector<const RunResult*> runs;
};

// "FoodColumns=640 then MealSatiety=60": the series' swept rules and the value changed to.
std::string VariantText(const Series& series) {
  std::string text = SettingsText(series.variant);
  if (series.changedTo)
    text += (text.empty() ? "then " : " then ") + SettingText(*series.changedTo);
  return text;
}

// The frame at which the runs change a rule, as a dashed grey line across a panel of frames.
void DrawChangeFrame(std::ostringstream& svg, double x, double top);

// The stroke of a series' lines.
std::string Stroke(const Series& series) {
  std::string stroke = "stroke=\"" + std::string(series.colour) + "\" stroke-width=\"2\"";
  if (*series.dashes != '\0') stroke += " stroke-dasharray=\"" + std::string(series.dashes) + "\"";
  return stroke;
}

std::string Escaped(const std::string& text) { return SvgEscaped(text); }

std::string Number(double value) { return SvgNumber(value); }

// The value at quantile q of sorted values, between neighbours.
double Quantile(const std::vector<long>& sorted, double q) {
  const double at = q * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// The top of a count's scale: four round steps (1, 2, 2.5 or 5 times a power of ten), each a
// whole number, so that the top is within a quarter of most or so.
double CountTop(long long most) {
  const long long step = (std::max(most, 1LL) + 3) / 4;
  long long top = RoundNumberAtLeast(step);
  if (top % 5 == 0 && top >= 50 && top / 2 >= step) top /= 2;  // 50 -> 25, 500 -> 250
  return 4.0 * static_cast<double>(top);
}

// A panel's frame: where it is and what its axes run to.
struct Panel {
  double left, top;
  double xTop, yTop;
  double X(double x) const { return left + kPanelWidth * x / xTop; }
  double Y(double y) const { return top + kPanelHeight - kPanelHeight * y / yTop; }
};

void DrawAxes(std::ostringstream& svg, const Panel& p, const std::string& title,
              const std::string& xLabel, const std::string& yLabel, bool percent,
              bool xNumbers = true) {
  const double bottom = p.top + kPanelHeight;
  svg << "<text x=\"" << Number(p.left + kPanelWidth / 2) << "\" y=\"" << Number(p.top - 12)
      << "\" text-anchor=\"middle\" font-weight=\"bold\">" << Escaped(title) << "</text>\n"
      << "<g stroke=\"black\" fill=\"none\"><polyline points=\"" << Number(p.left) << ","
      << Number(p.top) << " " << Number(p.left) << "," << Number(bottom) << " "
      << Number(p.left + kPanelWidth) << "," << Number(bottom) << "\"/></g>\n";
  for (int tick = 0; tick <= 4; ++tick) {
    const double x = p.left + kPanelWidth * tick / 4;
    const double y = bottom - kPanelHeight * tick / 4;
    const double yValue = p.yTop * tick / 4;
    if (xNumbers) {
      svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(bottom + 17)
          << "\" text-anchor=\"middle\">" << Number(p.xTop * tick / 4) << "</text>\n";
    }
    svg << "<text x=\"" << Number(p.left - 6) << "\" y=\"" << Number(y + 4)
        << "\" text-anchor=\"end\">" << (percent ? Number(yValue * 100) + "%" : Number(yValue))
        << "</text>\n"
        << "<line x1=\"" << Number(p.left) << "\" y1=\"" << Number(y) << "\" x2=\""
        << Number(p.left + kPanelWidth) << "\" y2=\"" << Number(y) << "\" stroke=\"#ddd\"/>\n";
  }
  svg << "<text x=\"" << Number(p.left + kPanelWidth / 2) << "\" y=\"" << Number(bottom + 36)
      << "\" text-anchor=\"middle\">" << Escaped(xLabel) << "</text>\n"
      << "<text transform=\"translate(" << Number(p.left - 48) << ","
      << Number(p.top + kPanelHeight / 2) << ") rotate(-90)\" text-anchor=\"middle\">"
      << Escaped(yLabel) << "</text>\n";
}

// The median and quartiles of a series' population at each sampled frame.
struct Quartiles {
  long long frame;
  double low, median, high;
};

std::vector<Quartiles> PopulationQuartiles(const Series& series) {
  std::map<long long, std::vector<long>> byFrame;
  for (const RunResult* r : series.runs) {
    for (const auto& [frame, population] : r->population) byFrame[frame].push_back(population);
  }
  std::vector<Quartiles> points;
  for (auto& [frame, values] : byFrame) {
    std::sort(values.begin(), values.end());
    points.push_back(
        {frame, Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)});
  }
  return points;
}

// The end of the population's frame axis: the whole batch's frames, or, when the worlds die
// out early, a round frame past the sample at which every series' upper quartile has reached
// 0 for good: a line along 0 to the end would squeeze the part that says something into a
// corner of the panel.
long long PopulationFramesTop(const std::vector<std::vector<Quartiles>>& quartiles,
                              long long frames) {
  long long lastWithData = 0;
  for (const std::vector<Quartiles>& points : quartiles) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (points[i].high > 0) {
        lastWithData = std::max(lastWithData, points[std::min(i + 1, points.size() - 1)].frame);
      }
    }
  }
  if (lastWithData == 0) return frames;
  return std::min(frames, static_cast<long long>(CountTop(lastWithData)));
}

// Each series' median line over its quartile band, on one scale; the bands of several
// lighter, so that they show through each other.
void DrawPopulation(std::ostringstream& svg, const std::vector<Series>& all, double left,
                    double top, long long frames, const std::optional<RuleChangeFrom>& change) {
  std::vector<std::vector<Quartiles>> quartiles;
  long most = 0;
  for (const Series& series : all) {
    quartiles.push_back(PopulationQuartiles(series));
    for (const Quartiles& point : quartiles.back()) {
      most = std::max(most, static_cast<long>(std::ceil(point.high)));
    }
  }
  const long long xTop = PopulationFramesTop(quartiles, frames);
  for (std::vector<Quartiles>& points : quartiles) {
    std::erase_if(points, [&](const Quartiles& point) { return point.frame > xTop; });
  }
  const Panel p{left, top, static_cast<double>(xTop), CountTop(most)};
  const char* opacity = all.size() == 1 ? "0.25" : "0.12";
  for (std::size_t i = 0; i < all.size(); ++i) {
    svg << "<polygon fill=\"" << all[i].colour << "\" fill-opacity=\"" << opacity
        << "\" stroke=\"none\" points=\"";
    for (const Quartiles& point : quartiles[i])
      svg << Number(p.X(point.frame)) << "," << Number(p.Y(point.high)) << " ";
    for (auto it = quartiles[i].rbegin(); it != quartiles[i].rend(); ++it) {
      svg << Number(p.X(it->frame)) << "," << Number(p.Y(it->low)) << " ";
    }
    svg << "\"/>\n";
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    svg << "<polyline fill=\"none\" " << Stroke(all[i]) << " points=\"";
    for (const Quartiles& point : quartiles[i])
      svg << Number(p.X(point.frame)) << "," << Number(p.Y(point.median)) << " ";
    svg << "\"/>\n";
  }
  DrawAxes(svg, p, "Median population, quartiles shaded", "main-loop frame", "live Zotlings",
           false);
  if (change && change->frame <= xTop) {
    DrawChangeFrame(svg, p.X(static_cast<double>(change->frame)), top);
  }
  if (xTop < frames) {
    svg << "<text x=\"" << Number(p.left + kPanelWidth - 4) << "\" y=\"" << Number(p.top + 14)
        << "\" text-anchor=\"end\" fill=\"#555\">quartiles 0 from here to frame " << frames
        << "</text>\n";
  }
}

void DrawAlive(std::ostringstream& svg, const std::vector<Series>& all, double left, double top,
               long long frames) {
  const Panel p{left, top, static_cast<double>(frames), 1.0};
  for (const Series& series : all) {
    std::vector<long long> extinctions;
    for (const RunResult* r : series.runs) {
      if (r->extinctFrame) extinctions.push_back(*r->extinctFrame);
    }
    std::sort(extinctions.begin(), extinctions.end());
    const double total = static_cast<double>(series.runs.size());
    // A step down at each extinction.
    svg << "<polyline fill=\"none\" " << Stroke(series) << " points=\"" << Number(p.X(0)) << ","
        << Number(p.Y(1)) << " ";
    double alive = total;
    for (long long frame : extinctions) {
      svg << Number(p.X(frame)) << "," << Number(p.Y(alive / total)) << " ";
      alive -= 1;
      svg << Number(p.X(frame)) << "," << Number(p.Y(alive / total)) << " ";
    }
    svg << Number(p.X(frames)) << "," << Number(p.Y(alive / total)) << "\"/>\n";
  }
  DrawAxes(svg, p, "Worlds still alive", "main-loop frame", "share of worlds", true);
}

// A histogram of the peaks; with several series, their bars of a bin side by side.
void DrawPeaks(std::ostringstream& svg, const std::vector<Series>& all, double left, double top) {
  constexpr int kBins = 20;
  long most = 1;
  for (const Series& series : all) {
    for (const RunResult* r : series.runs) most = std::max(most, r->peak);
  }
  // The scale ends at the highest peak's round number, the table's 500 at most: a peak at the
  // end falls in the last bin.
  const long long range = RoundNumberAtLeast(most, 10);
  std::vector<std::vector<long>> bins(all.size(), std::vector<long>(kBins));
  long tallest = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (const RunResult* r : all[i].runs) {
      ++bins[i]
            [std::min<std::size_t>(kBins - 1, static_cast<std::size_t>(r->peak * kBins / range))];
    }
    tallest = std::max(tallest, *std::max_element(bins[i].begin(), bins[i].end()));
  }
  const Panel p{left, top, static_cast<double>(range), CountTop(tallest)};
  for (int bin = 0; bin < kBins; ++bin) {
    const double x0 = p.X(static_cast<double>(range) * bin / kBins);
    const double x1 = p.X(static_cast<double>(range) * (bin + 1) / kBins);
    const double width = (x1 - x0 - 1) / static_cast<double>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      const long count = bins[i][bin];
      svg << "<rect x=\"" << Number(x0 + width * static_cast<double>(i)) << "\" y=\""
          << Number(p.Y(count)) << "\" width=\"" << Number(width) << "\" height=\""
          << Number(p.Y(0) - p.Y(count)) << "\" fill=\"" << all[i].colour << "\"/>\n";
    }
  }
  DrawAxes(svg, p, "Peak population", "most Zotlings alive at once", "worlds", false);
}

// The mean deaths a world of each series, stacked by cause, a bar a series with its variant
// under it; the causes named under the panel.
void DrawDeaths(std::ostringstream& svg, const std::vector<Series>& all, double left, double top,
                bool swept) {
  std::vector<std::vector<double>> means(all.size());
  double most = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    double total = 0;
    for (const DeathCause& cause : kDeathCauses) {
      long long deaths = 0;
      for (const RunResult* r : all[i].runs) deaths += r->*cause.total;
      means[i].push_back(static_cast<double>(deaths) /
                         static_cast<double>(std::max<std::size_t>(all[i].runs.size(), 1)));
      total += means[i].back();
    }
    most = std::max(most, total);
  }
  const Panel p{left, top, 1.0, CountTop(static_cast<long long>(std::ceil(most)))};
  const double slot = kPanelWidth / static_cast<double>(std::max<std::size_t>(all.size(), 1));
  const double barWidth = std::min(70.0, slot * 0.6);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double x = left + slot * (static_cast<double>(i) + 0.5);
    double below = 0;
    for (std::size_t c = 0; c < std::size(kDeathCauses); ++c) {
      svg << "<rect x=\"" << Number(x - barWidth / 2) << "\" y=\""
          << Number(p.Y(below + means[i][c])) << "\" width=\"" << Number(barWidth) << "\" height=\""
          << Number(p.Y(below) - p.Y(below + means[i][c])) << "\" fill=\"" << kDeathCauses[c].colour
          << "\"><title>" << kDeathCauses[c].name << ": " << Number(means[i][c])
          << "</title></rect>\n";
      below += means[i][c];
    }
    svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(p.top + kPanelHeight + 17)
        << "\" text-anchor=\"middle\">"
        << Escaped(swept ? VariantText(all[i]) : std::string("all worlds")) << "</text>\n";
  }
  DrawAxes(svg, p, "Deaths by cause", "", "deaths a world, mean", false, false);
  double x = left;
  const double y = p.top + kPanelHeight + 38;
  for (const DeathCause& cause : kDeathCauses) {
    svg << "<rect x=\"" << Number(x) << "\" y=\"" << Number(y - 10)
        << "\" width=\"12\" height=\"12\" fill=\"" << cause.colour << "\"/>\n<text x=\""
        << Number(x + 16) << "\" y=\"" << Number(y) << "\">" << cause.name << "</text>\n";
    x += 16 + 7 * std::string_view(cause.name).size() + 22;
  }
}

// A swatch and the variant's name and worlds for each series, from x on along the line at y;
// the x after them.
double DrawLegend(std::ostringstream& svg, const std::vector<Series>& all, double x, double y) {
  for (const Series& series : all) {
    const std::string text =
        VariantText(series) + ": " + std::to_string(series.runs.size()) + " worlds";
    svg << "<line x1=\"" << Number(x) << "\" y1=\"" << Number(y - 4) << "\" x2=\"" << Number(x + 28)
        << "\" y2=\"" << Number(y - 4) << "\" " << Stroke(series) << "/>\n<text x=\""
        << Number(x + 33) << "\" y=\"" << Number(y) << "\">" << Escaped(text) << "</text>\n";
    // About the width of the text in 12-pixel sans-serif.
    x += 33 + 7 * static_cast<double>(text.size()) + 25;
  }
  return x;
}

// The frame of the change, a dashed line across the panel; what it is stands once in the
// row's legend (DrawChangeNote), where it crosses no curve.
void DrawChangeFrame(std::ostringstream& svg, double x, double top) {
  svg << "<line x1=\"" << Number(x) << "\" y1=\"" << Number(top) << "\" x2=\"" << Number(x)
      << "\" y2=\"" << Number(top + kPanelHeight)
      << "\" stroke=\"#555\" stroke-dasharray=\"4,3\"/>\n";
}

// The dashed line's meaning, from x on along the legend's line at y.
void DrawChangeNote(std::ostringstream& svg, const RuleChangeFrom& change, double x, double y) {
  svg << "<line x1=\"" << Number(x + 6) << "\" y1=\"" << Number(y - 14) << "\" x2=\""
      << Number(x + 6) << "\" y2=\"" << Number(y + 4)
      << "\" stroke=\"#555\" stroke-dasharray=\"4,3\"/>\n<text x=\"" << Number(x + 14) << "\" y=\""
      << Number(y) << "\" fill=\"#555\">"
      << Escaped(std::string(change.name) + " from frame " + std::to_string(change.frame))
      << "</text>\n";
}

std::string ModeName(int mode) { return mode == 1 ? "Mode 1, 320 x 200" : "Mode 2, 640 x 480"; }
}  // namespace

std::string BatchReportSvg(const std::vector<RunResult>& runs) {
  // The variants in their order, each in its colour in every mode: the swept rules' values,
  // then the value of a rule changed during the runs.
  using Kind = std::pair<RuleVariant, std::optional<RuleSetting>>;
  const auto kindBefore = [](const Kind& a, const Kind& b) {
    return RunBefore({0, 0, a.first, a.second}, {0, 0, b.first, b.second});
  };
  std::map<Kind, std::size_t, decltype(kindBefore)> order(kindBefore);
  for (const RunResult& r : runs) order.try_emplace({r.variant, r.changedTo}, 0);
  std::size_t next = 0;
  for (auto& [kind, index] : order) index = next++;
  std::map<int, std::vector<Series>> byMode;
  for (const auto& [kind, index] : order) {
    const auto& [variant, changedTo] = kind;
    for (const RunResult& r : runs) {
      if (r.variant != variant || r.changedTo != changedTo) continue;
      std::vector<Series>& modeSeries = byMode[r.mode];
      if (modeSeries.empty() || modeSeries.back().variant != variant ||
          modeSeries.back().changedTo != changedTo) {
        modeSeries.push_back({variant,
                              changedTo,
                              kColours[index % std::size(kColours)],
                              kDashes[index % std::size(kDashes)],
                              {}});
      }
      modeSeries.back().runs.push_back(&r);
    }
  }
  const double width =
      kMarginLeft + kPanels * kPanelWidth + (kPanels - 1) * (kGap + kMarginLeft) + kGap;
  const double height = kHeaderHeight + kRowHeight * std::max<std::size_t>(byMode.size(), 1);
  const BatchSettings settings = runs.empty() ? BatchSettings{} : runs.front().settings;
  const std::string fixedRules = RulesText(settings.rules);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << width / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">"
      << Escaped("Zotlings batch: " + std::to_string(runs.size()) + " worlds of " +
                 std::to_string(settings.frames) + " frames" +
                 (settings.keys.empty() ? std::string() : ", keys '" + settings.keys + "'") +
                 (fixedRules.empty() ? std::string() : ", rules " + fixedRules))
      << "</text>\n";
  double top = kHeaderHeight;
  for (const auto& [mode, modeSeries] : byMode) {
    std::vector<std::uint32_t> seeds;
    for (const Series& series : modeSeries) {
      for (const RunResult* r : series.runs) seeds.push_back(r->seed);
    }
    const std::size_t worlds = seeds.size();
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    std::string seedText = SeedListText(seeds);
    if (seedText.size() > 60) seedText = seedText.substr(0, 57) + "...";
    std::vector<std::optional<long long>> linesWon;  // of the runs that tell
    for (const Series& series : modeSeries) {
      for (const RunResult* r : series.runs) {
        if (r->linesAlive) linesWon.push_back(r->lineWon);
      }
    }
    const std::string won = LinesWonText(linesWon, linesWon.size());
    const std::string header =
        ModeName(mode) + ": " + std::to_string(worlds) + " worlds, seeds " + seedText;
    svg << "<text x=\"20\" y=\"" << Number(top + 10) << "\" font-size=\"15\">" << Escaped(header)
        << "</text>\n";
    const bool variants = !settings.sweeps.empty() || settings.change.has_value();
    // After the header, about as wide as its text in 15-pixel sans-serif.
    double after = 20 + 8.5 * static_cast<double>(header.size()) + 30;
    if (!won.empty()) {
      svg << "<text x=\"" << Number(after) << "\" y=\"" << Number(top + 10) << "\">" << Escaped(won)
          << "</text>\n";
      after += 7 * static_cast<double>(won.size()) + 30;
    }
    if (variants) after = DrawLegend(svg, modeSeries, std::max(460.0, after), top + 10);
    if (settings.change) DrawChangeNote(svg, *settings.change, after, top + 10);
    const double panelTop = top + 50;
    double left = kMarginLeft;
    DrawPopulation(svg, modeSeries, left, panelTop, settings.frames, settings.change);
    left += kPanelWidth + kGap + kMarginLeft;
    DrawAlive(svg, modeSeries, left, panelTop, settings.frames);
    if (settings.change) {
      DrawChangeFrame(svg,
                      Panel{left, panelTop, static_cast<double>(settings.frames), 1.0}.X(
                          static_cast<double>(settings.change->frame)),
                      panelTop);
    }
    left += kPanelWidth + kGap + kMarginLeft;
    DrawPeaks(svg, modeSeries, left, panelTop);
    left += kPanelWidth + kGap + kMarginLeft;
    DrawDeaths(svg, modeSeries, left, panelTop, variants);
    top += kRowHeight;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace zot
