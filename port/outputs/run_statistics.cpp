#include "port/outputs/run_statistics.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "port/outputs/chart_scale.h"
#include "port/outputs/figures_csv.h"
#include "port/outputs/output_files.h"
#include "port/outputs/svg_text.h"

namespace zot {

namespace {
// How many rows of the CSV file lie between the row ends kept, to cut it back.
constexpr long kRowsBetweenRowEnds = 1024;

// A polyline of the series, scaled into the plot area: frames first to last across it.
std::string Polyline(const std::vector<long long>& frames, const std::vector<long>& values,
                     long top, double left, double width, double bottom, double height,
                     long long firstFrame, long long lastFrame) {
  std::ostringstream points;
  const auto across = static_cast<double>(lastFrame - firstFrame);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = left + width * static_cast<double>(frames[i] - firstFrame) / across;
    const double y = bottom - height * static_cast<double>(values[i]) / static_cast<double>(top);
    points << (i ? " " : "") << static_cast<long>(x * 10) / 10.0 << ","
           << static_cast<long>(y * 10) / 10.0;
  }
  return points.str();
}

// The top of a scale: 10, 20, 50, 100 ... at least the value.
long NiceTop(long value) { return static_cast<long>(RoundNumberAtLeast(value, 10)); }

std::string PlotSvg(const std::vector<long long>& frames, const std::vector<long>& population,
                    const std::vector<long>& food, const std::string& mode) {
  constexpr double kWidth = 900, kHeight = 480, kLeft = 80, kRight = 80, kTop = 60, kBottom = 60;
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double base = kHeight - kBottom;
  // From the frame the run started at (0, or a loaded state's) to the last one played.
  const long long firstFrame = frames.empty() ? 0 : frames.front() - 1;
  const long long lastFrame = frames.empty() ? 1 : std::max(frames.back(), firstFrame + 1);
  const long popTop =
      NiceTop(population.empty() ? 0 : *std::max_element(population.begin(), population.end()));
  const long foodTop = NiceTop(food.empty() ? 0 : *std::max_element(food.begin(), food.end()));
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">"
      << "Zotlings: population and food, seed " << SeedUsed() << ", " << mode << "</text>\n";
  // Axes with their scales: frames below, population left, food right.
  svg << "<g stroke=\"black\" fill=\"none\"><line x1=\"" << kLeft << "\" y1=\"" << base
      << "\" x2=\"" << kLeft + plotWidth << "\" y2=\"" << base << "\"/><line x1=\"" << kLeft
      << "\" y1=\"" << kTop << "\" x2=\"" << kLeft << "\" y2=\"" << base << "\"/><line x1=\""
      << kLeft + plotWidth << "\" y1=\"" << kTop << "\" x2=\"" << kLeft + plotWidth << "\" y2=\""
      << base << "\"/></g>\n";
  for (int tick = 0; tick <= 4; ++tick) {
    const double y = base - plotHeight * tick / 4;
    svg << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 4
        << "\" text-anchor=\"end\" fill=\"#b03a2e\">" << popTop * tick / 4 << "</text>\n"
        << "<text x=\"" << kLeft + plotWidth + 8 << "\" y=\"" << y + 4 << "\" fill=\"#2e7d32\">"
        << foodTop * tick / 4 << "</text>\n";
  }
  // The frames at round numbers.
  for (const long long frame : RoundTicksBetween(firstFrame, lastFrame, 5)) {
    const double x = kLeft + plotWidth * static_cast<double>(frame - firstFrame) /
                                 static_cast<double>(lastFrame - firstFrame);
    svg << "<text x=\"" << SvgNumber(x) << "\" y=\"" << base + 20 << "\" text-anchor=\"middle\">"
        << frame << "</text>\n";
  }
  svg << "<text x=\"" << kLeft + plotWidth / 2 << "\" y=\"" << kHeight - 15
      << "\" text-anchor=\"middle\">main-loop frame</text>\n"
      << "<text transform=\"translate(22," << kTop + plotHeight / 2
      << ") rotate(-90)\" text-anchor=\"middle\" fill=\"#b03a2e\">live Zotlings</text>\n"
      << "<text transform=\"translate(" << kWidth - 18 << "," << kTop + plotHeight / 2
      << ") rotate(90)\" text-anchor=\"middle\" fill=\"#2e7d32\">food pixels</text>\n";
  svg << "<polyline fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"1.5\" points=\""
      << Polyline(frames, food, foodTop, kLeft, plotWidth, base, plotHeight, firstFrame, lastFrame)
      << "\"/>\n"
      << "<polyline fill=\"none\" stroke=\"#b03a2e\" stroke-width=\"1.5\" points=\""
      << Polyline(frames, population, popTop, kLeft, plotWidth, base, plotHeight, firstFrame,
                  lastFrame)
      << "\"/>\n";
  // The legend in one row between the title and the plot, where it hides none of the data.
  const double legendY = kTop - 12;
  svg << "<g><line x1=\"" << kLeft << "\" y1=\"" << legendY - 4 << "\" x2=\"" << kLeft + 24
      << "\" y2=\"" << legendY - 4 << "\" stroke=\"#b03a2e\" stroke-width=\"2\"/><text x=\""
      << kLeft + 30 << "\" y=\"" << legendY << "\">population</text>"
      << "<line x1=\"" << kLeft + 130 << "\" y1=\"" << legendY - 4 << "\" x2=\"" << kLeft + 154
      << "\" y2=\"" << legendY - 4 << "\" stroke=\"#2e7d32\" stroke-width=\"2\"/><text x=\""
      << kLeft + 160 << "\" y=\"" << legendY << "\">food</text></g>\n";
  svg << "</svg>\n";
  return svg.str();
}
}  // namespace

RunStatistics::RunStatistics(std::string csvPath, std::string plotPath)
    : csvFile_(std::move(csvPath)), plotTarget_(std::move(plotPath)) {}

// Closes the file of a run that did not reach Finish, which sets csv_ to null after its own close.
RunStatistics::~RunStatistics() {
  if (csv_ != nullptr) std::fclose(csv_);
}

bool RunStatistics::Start(std::string& error) {
  started_ = true;
  if (csvFile_.Path().empty()) {
    return true;
  }
  const int fd = csvFile_.Open(error);
  if (fd < 0) return false;
  csv_ = fdopen(fd, "w+");  // read too, to cut it back
  if (csv_ == nullptr) {
    error = "cannot write " + csvFile_.Path() + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  WriteCsvLine(FiguresCsvHeader());
  csvHeaderBytes_ = csvBytes_;
  return true;
}

// Writes one line and counts its bytes, the line feed included. After a fault nothing more is
// written. The stream is buffered, so a full disk may show only at a later line, at the flush in
// CutRowsAfter or at the close in Finish.
void RunStatistics::WriteCsvLine(const std::string& line) {
  if (csvFault_ != 0) return;
  errno = 0;
  if (std::fputs(line.c_str(), csv_) < 0 || std::fputc('\n', csv_) < 0) csvFault_ = WriteFault();
  csvBytes_ += static_cast<long>(line.size()) + 1;
}

void RunStatistics::FrameEnded(long long framesBegun, const FrameFigures* figures) {
  if (!started_ || figures == nullptr) {
    return;
  }
  if (csv_ != nullptr) {
    WriteCsvLine(FiguresCsvRow(framesBegun, *figures));
    // After 1024 rows the offset just behind the newest one is kept with its frame, and the count
    // starts again.
    if (++rowsSinceRowEnd_ == kRowsBetweenRowEnds) {
      rowEnds_.push_back({framesBegun, csvBytes_});
      rowsSinceRowEnd_ = 0;
    }
  }
  if (!plotTarget_.empty()) {
    frames_.push_back(framesBegun);
    population_.push_back(figures->population);
    food_.push_back(figures->food);
    const GraphicsScreen& s = Graphics();
    // Replaced at each frame, so the title of the chart names the mode of the last frame told.
    mode_ = std::to_string(s.width) + " x " + std::to_string(s.height) + ", " +
            std::to_string(s.colours) + " colours";
  }
}

void RunStatistics::DropFramesAfter(long long framesBegun) {
  // The three series have the same length and rise by frame, so taking entries off their ends
  // together is enough.
  while (!frames_.empty() && frames_.back() > framesBegun) {
    frames_.pop_back();
    population_.pop_back();
    food_.pop_back();
  }
  if (csv_ != nullptr && csvFault_ == 0) {
    errno = 0;
    if (!CutRowsAfter(framesBegun)) csvFault_ = WriteFault();
  }
}

// Reads the rows after the last row end kept before the frame, up to the first of a later
// frame, and cuts the file there: the rows of the session's branch are in order of frames.
bool RunStatistics::CutRowsAfter(long long framesBegun) {
  while (!rowEnds_.empty() && rowEnds_.back().frame > framesBegun) rowEnds_.pop_back();
  // With a row end kept at frame 1024 and a cut after 1500, reading starts behind row 1024 and
  // stops at the row of 1501.
  long offset = rowEnds_.empty() ? csvHeaderBytes_ : rowEnds_.back().offset;
  // The rows kept are counted anew below. The next row end, if there was one, has been dropped, so
  // the count stays under 1024 and the equality test in FrameEnded is still met later.
  rowsSinceRowEnd_ = 0;
  // A stream open for both needs a flush or a seek between writing and reading; the flush also
  // brings out pending write errors.
  if (std::fflush(csv_) != 0 || std::fseek(csv_, offset, SEEK_SET) != 0) return false;
  char* line = nullptr;
  std::size_t room = 0;
  for (ssize_t length; (length = getline(&line, &room, csv_)) > 0;) {
    long long frame = 0;
    FrameFigures figures;
    const std::string_view row(line, static_cast<std::size_t>(length));
    // The line feed that getline leaves on the row is taken off before parsing. A row that does
    // not parse ends the kept part like one of a later frame.
    if (!ParseFiguresCsvRow(row.substr(0, row.size() - 1), frame, figures) || frame > framesBegun) {
      break;
    }
    offset += static_cast<long>(length);
    ++rowsSinceRowEnd_;
  }
  // getline allocates the buffer with malloc, also when it reads nothing.
  std::free(line);
  // The loop ends alike on a read error and at the end of the file, so ferror tells them apart.
  // The seek back is needed because reading went past the cut; the next row must be written at the
  // offset.
  const bool cut = !std::ferror(csv_) && std::fseek(csv_, offset, SEEK_SET) == 0 &&
                   ftruncate(fileno(csv_), offset) == 0;
  csvBytes_ = offset;
  return cut;
}

bool RunStatistics::Finish(std::string& error) {
  if (!started_) {
    return true;
  }
  bool ok = true;
  if (csv_ != nullptr) {
    errno = 0;
    if (std::fclose(csv_) != 0 && csvFault_ == 0) csvFault_ = WriteFault();
    csv_ = nullptr;
    ok = csvFile_.PutInPlace(csvFault_, error);
  }
  if (!plotTarget_.empty()) {
    std::string plotError;
    if (!WriteFileAtomically(plotTarget_, PlotSvg(frames_, population_, food_, mode_), plotError)) {
      error = plotError;
      ok = false;
    }
  }
  return ok;
}

}  // namespace zot
