/*
 * Reduces one run's family tree in CSV to its depth, living lines and winner, and a batch's
 * winners to a line of text. One pass checks the rows and gives each life its founder and
 * generation from its parent's entry. The depth is then taken over all the worlds, but the living
 * lines are counted in the last world alone.
 */
#include "port/batch/run_lineage.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace zot {

namespace {
constexpr std::string_view kHeader = "id,parent,world,born,died,cause,children";

// A field's whole number; nullopt for an empty field, fails for another text.
bool Field(std::string_view text, std::optional<long long>& value) {
  value.reset();
  if (text.empty()) return true;
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text left over fails too: "12x" is refused although from_chars reads a 12 from it.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = number;
  return true;
}
}  // namespace

std::optional<RunLines> SummarizeLineage(std::string_view csv) {
  const std::size_t headerEnd = csv.find('\n');
  if (headerEnd == std::string_view::npos || csv.substr(0, headerEnd) != kHeader)
    return std::nullopt;
  struct Life {
    long long world, founder, generation;
    bool alive;
  };
  std::vector<Life> lives{{0, 0, 0, false}};  // by number, 0 unused
  for (std::size_t at = headerEnd + 1; at < csv.size();) {
    std::size_t end = csv.find('\n', at);
    if (end == std::string_view::npos) end = csv.size();
    const std::string_view line = csv.substr(at, end - at);
    at = end + 1;
    std::optional<long long> fields[7];
    std::size_t start = 0;
    for (int i = 0; i < 7; ++i) {
      // The seventh field runs to the line's end, so too few commas fail here and one too many
      // spoils the last number.
      const std::size_t comma = i < 6 ? line.find(',', start) : line.size();
      if (comma == std::string_view::npos) return std::nullopt;
      const std::string_view text = line.substr(start, comma - start);
      if (i != 5 && !Field(text, fields[i])) return std::nullopt;
      start = comma + 1;
    }
    const long long id = fields[0].value_or(0);
    const long long parent = fields[1].value_or(0);
    // Ids must run 1, 2, 3 without a gap, as a life's id is its index in lives; a parent with a
    // lower id is already there.
    if (id != static_cast<long long>(lives.size()) || parent >= id || !fields[2])
      return std::nullopt;
    Life life{*fields[2], id, 0, !fields[4].has_value()};
    if (parent > 0) {
      // One step is enough, since the parent's entry names its own founder: with 1 a founder, 4
      // its child and 9 the child of 4, 9 gets founder 1 and generation 2.
      life.founder = lives[static_cast<std::size_t>(parent)].founder;
      life.generation = lives[static_cast<std::size_t>(parent)].generation + 1;
    }
    lives.push_back(life);
  }
  RunLines lines;
  long long lastWorld = 0;
  for (const Life& life : lives) {
    lines.generationDepth = std::max(lines.generationDepth, life.generation);
    lastWorld = std::max(lastWorld, life.world);
  }
  // The last world's founders by number, and the live Zotlings of each one's line.
  std::map<long long, long long> alive;
  long long firstFounder = 0;
  for (std::size_t id = 1; id < lives.size(); ++id) {
    const Life& life = lives[id];
    if (life.world != lastWorld) continue;
    if (life.founder == static_cast<long long>(id)) {
      if (firstFounder == 0) firstFounder = life.founder;
      alive.emplace(life.founder, 0);
    }
    if (life.alive) ++alive[life.founder];
  }
  long long most = 0;
  for (const auto& [founder, count] : alive) {
    if (count == 0) continue;
    ++lines.linesAlive;
    if (count > most) {
      most = count;
      // Founders 41 to 46 make 43 the place 3, which counts on a world's founders having ids in a
      // row.
      lines.lineWon = founder - firstFounder + 1;
    } else if (count == most) {
      // most stays as it is, so a larger count further on can still win.
      lines.lineWon.reset();  // a tie: no line won
    }
  }
  return lines;
}

std::string LinesWonText(const std::vector<std::optional<long long>>& linesWon, std::size_t runs) {
  if (linesWon.empty() || runs == 0) return "";
  std::map<long long, std::size_t> won;  // the line's place, 0 for none
  for (const auto& line : linesWon) ++won[line.value_or(0)];
  const auto percent = [runs](std::size_t n) {
    // Half of runs is added to round to the nearest percent: 2 of 3 gives 201 / 3 = 67.
    return std::to_string((n * 100 + runs / 2) / runs) + "%";
  };
  std::string text = "lines won:";
  for (const auto& [place, n] : won) {
    if (place > 0) text += " #" + std::to_string(place) + " " + percent(n) + ",";
  }
  text += " none " + percent(won.count(0) ? won[0] : 0);
  return text;
}

}  // namespace zot
