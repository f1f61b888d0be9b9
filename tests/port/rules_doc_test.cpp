#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/rules.h"

namespace zot {
namespace {

// The rows of the table of rules in docs/rules.md: their first three cells.
std::vector<std::string> DocumentedRules() {
  std::ifstream file(ZOTLINGS_DOCS_DIR "/rules.md");
  std::vector<std::string> rows;
  for (std::string line; std::getline(file, line);) {
    // The backtick skips the table's heading and ruling lines.
    if (!line.starts_with("| `")) continue;
    // Without the leading bar dropped, the first cell read would be empty.
    std::istringstream cells(line.substr(1));
    std::string name, original, range;
    std::getline(cells, name, '|');
    std::getline(cells, original, '|');
    std::getline(cells, range, '|');
    rows.push_back(name + "|" + original + "|" + range);
  }
  return rows;
}

TEST(RulesDocTest, TheDocsListEveryRuleWithItsOriginalAndRange) {
  std::vector<std::string> expected;
  for (const WorldRule& rule : kWorldRules) {
    expected.push_back(" `" + std::string(rule.name) + "` | " + std::to_string(rule.original) +
                       " | " + std::to_string(rule.low) + " to " + std::to_string(rule.high) + " ");
  }
  EXPECT_EQ(DocumentedRules(), expected);
}

}  // namespace
}  // namespace zot
