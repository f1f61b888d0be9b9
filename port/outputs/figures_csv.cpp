#include "port/outputs/figures_csv.h"

#include <algorithm>
#include <optional>

#include "common/whole_number.h"

namespace zot {

namespace {
// The next comma-separated field of line from at on, with at moved past it and its comma;
// nullopt when the line has ended.
std::optional<std::string_view> NextField(std::string_view line, std::size_t& at) {
  // A line ending in a comma leaves at equal to its size, which still gives one last empty field;
  // after a field without a comma, at is one past the size.
  if (at > line.size()) return std::nullopt;
  const std::size_t comma = std::min(line.find(',', at), line.size());
  const std::string_view field = line.substr(at, comma - at);
  at = comma + 1;
  return field;
}
}  // namespace

std::string FiguresCsvHeader() {
  std::string header = "frame";
  for (const FigureColumn& column : kFigureColumns) {
    header += ',';
    header += column.name;
  }
  return header;
}

std::string FiguresCsvRow(long long frame, const FrameFigures& figures) {
  std::string row = std::to_string(frame);
  for (const FigureColumn& column : kFigureColumns) {
    const std::optional<long> value = FigureOf(figures, column);
    row += ',';
    if (value) row += std::to_string(*value);
  }
  return row;
}

bool ParseFiguresCsvRow(std::string_view line, long long& frame, FrameFigures& figures) {
  std::size_t at = 0;
  const auto frameField = NextField(line, at);
  const auto frameNumber = frameField ? SignedWholeNumber(*frameField) : std::nullopt;
  if (!frameNumber) return false;
  frame = *frameNumber;
  for (const FigureColumn& column : kFigureColumns) {
    const auto field = NextField(line, at);
    if (!field) return false;
    // An empty field is a figure that is absent, not a bad number.
    const auto value = field->empty() ? std::nullopt : SignedWholeNumber<long>(*field);
    if (!field->empty() && !value) return false;
    if (!SetFigure(figures, column, value)) return false;
  }
  // Fields beyond the last column make the row wrong too.
  return at > line.size();
}

}  // namespace zot
