#include "port/outputs/figures_csv.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace zot {

namespace {
// The next comma-separated field of line from at on, with at moved past it and its comma;
// nullopt when the line has ended.
std::optional<std::string_view> NextField(std::string_view line, std::size_t& at) {
  if (at > line.size()) return std::nullopt;
  const std::size_t comma = std::min(line.find(',', at), line.size());
  const std::string_view field = line.substr(at, comma - at);
  at = comma + 1;
  return field;
}

template <typename Number>
bool ParseWhole(std::string_view field, Number& value) {
  const char* end = field.data() + field.size();
  const auto [next, problem] = std::from_chars(field.data(), end, value);
  return problem == std::errc() && next == end;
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
  if (!frameField || !ParseWhole(*frameField, frame)) return false;
  for (const FigureColumn& column : kFigureColumns) {
    const auto field = NextField(line, at);
    if (!field) return false;
    std::optional<long> value;
    if (!field->empty() && !ParseWhole(*field, value.emplace())) return false;
    if (!SetFigure(figures, column, value)) return false;
  }
  return at > line.size();
}

}  // namespace zot
