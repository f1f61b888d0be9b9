/*
 * Holds the values asked for beside the rules in force, turns keys, steps and drags into changes
 * to ask for, and paints the table of rules as pixels. Steps and the key for the original's value
 * both end in Ask, which records the value and returns the setting for the caller to pass on;
 * ShowRulesInForce later drops the record. A step starts from the value shown, so steps made
 * before the session answers add up. Painting and hit testing use the same layout constants and
 * must change together.
 */
#include "port/displays/rules_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "port/displays/pixel_text.h"

namespace zot {

namespace {
constexpr long long kStep = 1;
constexpr long long kMuchStep = 100;
constexpr long long kShiftTimes = 10;

const WorldRule& RuleOf(int row) { return kWorldRules[static_cast<std::size_t>(row)]; }
bool IsRow(int row) { return row >= 0 && row < kRuleCount; }
}  // namespace

// The sum is made in long long, so a big step from near the 16-bit limit cannot wrap before it is
// clamped: in a range of 0 to 500, 450 moved by 100 gives 500.
std::int16_t SteppedRuleValue(const WorldRule& rule, std::int16_t value, long long steps) {
  const long long moved = std::clamp<long long>(value + steps, rule.low, rule.high);
  return static_cast<std::int16_t>(moved);
}

void RulesPanel::ShowRulesInForce(const WorldRules& rules) {
  for (int row = 0; row < kRuleCount; ++row) {
    auto& asked = asked_[static_cast<std::size_t>(row)];
    const auto field = RuleOf(row).field;
    // This compares with the rules of the previous call, so inForce_ may be replaced only after
    // the loop. With 5 in force and 8 asked for, a report of 5 keeps 8 waiting, while a report of
    // 8 or of 6 ends the wait.
    if (asked && (rules.*field == *asked || rules.*field != inForce_.*field)) asked.reset();
  }
  inForce_ = rules;
}

std::int16_t RulesPanel::Shown(int row) const {
  const auto& asked = asked_[static_cast<std::size_t>(row)];
  return asked ? *asked : inForce_.*RuleOf(row).field;
}

std::optional<RuleSetting> RulesPanel::Ask(int row, std::int16_t value) {
  // Compared with the value shown, not the one in force: a value already waiting is not asked for
  // twice, while going back to the value in force is still a request when another one waits.
  if (value == Shown(row)) return std::nullopt;
  asked_[static_cast<std::size_t>(row)] = value;
  return RuleSetting{RuleOf(row).name, value};
}

std::optional<RuleSetting> RulesPanel::Press(RulesPanelKey key, bool shift) {
  const long long times = shift ? kShiftTimes : 1;
  switch (key) {
    case RulesPanelKey::Up: chosen_ = std::max(0, chosen_ - 1); return std::nullopt;
    case RulesPanelKey::Down: chosen_ = std::min(kRuleCount - 1, chosen_ + 1); return std::nullopt;
    case RulesPanelKey::Less: return Step(chosen_, -kStep * times);
    case RulesPanelKey::More: return Step(chosen_, kStep * times);
    case RulesPanelKey::MuchLess: return Step(chosen_, -kMuchStep * times);
    case RulesPanelKey::MuchMore: return Step(chosen_, kMuchStep * times);
    case RulesPanelKey::Original: return Ask(chosen_, RuleOf(chosen_).original);
  }
  return std::nullopt;
}

std::optional<RuleSetting> RulesPanel::Step(int row, long long steps) {
  // Takes the -1 that RulesPanelSpotAt gives off the rows. A valid row becomes the chosen one even
  // if its value is at the end of the range and nothing is asked for.
  if (!IsRow(row)) return std::nullopt;
  chosen_ = row;
  return Ask(row, SteppedRuleValue(RuleOf(row), Shown(row), steps));
}

void RulesPanel::Choose(int row) {
  if (IsRow(row)) chosen_ = row;
}

void RulesPanel::BeginDrag(int row, int x) {
  if (!IsRow(row)) return;
  chosen_ = row;
  dragRow_ = row;
  dragX_ = x;
}

std::optional<RuleSetting> RulesPanel::DragTo(int x, bool shift) {
  if (!Dragging()) return std::nullopt;
  // The division drops the remainder, and dragX_ moves on by whole steps only, so slow drags still
  // add up: from 100 to 110 makes 2 steps and leaves dragX_ at 108, with 2 pixels counting towards
  // the next.
  const int steps = (x - dragX_) / kDragPixelsPerStep;
  if (steps == 0) return std::nullopt;
  dragX_ += steps * kDragPixelsPerStep;
  return Step(dragRow_, static_cast<long long>(steps) * (shift ? kShiftTimes : 1));
}

// The picture.

namespace {
constexpr int kGlyph = kGlyphSize;
constexpr int kMargin = 6;
constexpr int kTitleTop = 5;
constexpr int kHeadingsTop = 17;
constexpr int kListTop = 29;
constexpr int kRowHeight = 10;
constexpr int kHelpTop = kListTop + kRuleCount * kRowHeight + 4;
constexpr int kLessLeft = 150;  // the "<" before a value
constexpr int kValueRight = 206;
constexpr int kMoreLeft = kValueRight;  // the ">" after it
constexpr int kOriginalRight = 270;
constexpr int kRangeLeft = 282;
// With 16 rules the help begins at 193 and its three lines end at 223 of 224 pixels, so one more
// rule stops the build until the panel is made taller.
static_assert(kHelpTop + 3 * kRowHeight <= kRulesPanelHeight);

namespace colours {
constexpr std::uint32_t kBackground = 0xE81A1A2A;  // a little transparent
constexpr std::uint32_t kChosen = 0xFF34345C;
constexpr std::uint32_t kBorder = 0xFF505070;
constexpr std::uint32_t kText = 0xFFD2D2DC;
constexpr std::uint32_t kDim = 0xFF8C8CAA;
constexpr std::uint32_t kChanged = 0xFFF0C040;  // a value other than the original's
constexpr std::uint32_t kWaiting = 0xFF50DCFF;  // asked for, not yet in force
}  // namespace colours

// The panel's pixels, on its background.
class Canvas : public PixelCanvas {
 public:
  explicit Canvas(std::vector<std::uint32_t>& pixels)
      : PixelCanvas(pixels, kRulesPanelWidth, kRulesPanelHeight, colours::kBackground) {}

  // The right edge is the first pixel after the text: three characters ending at 206 begin at 182.
  void TextEndingAt(int right, int y, std::string_view text, std::uint32_t colour) {
    Text(right - TextWidth(text), y, text, colour);
  }
};

void DrawRow(const RulesPanel& panel, int row, Canvas& canvas) {
  const WorldRule& rule = RuleOf(row);
  const int top = kListTop + row * kRowHeight;
  if (row == panel.Chosen()) {
    // The bar goes first, as the texts are painted over it. It starts one pixel above the 8-pixel
    // glyphs, which leaves a pixel free on either side of them in the row's 10.
    canvas.Box(1, top - 1, kRulesPanelWidth - 2, kRowHeight, colours::kChosen);
    canvas.Text(kLessLeft, top, "<", colours::kText);
    canvas.Text(kMoreLeft, top, ">", colours::kText);
  }
  const std::int16_t value = panel.Shown(row);
  // Waiting is tested first, so a value asked for keeps that colour even when it equals the
  // original's.
  const std::uint32_t valueColour = panel.Waiting(row)       ? colours::kWaiting
                                    : value != rule.original ? colours::kChanged
                                                             : colours::kText;
  canvas.Text(kMargin, top, rule.name, colours::kText);
  canvas.TextEndingAt(kValueRight, top, std::to_string(value), valueColour);
  canvas.TextEndingAt(kOriginalRight, top, std::to_string(rule.original), colours::kDim);
  canvas.Text(kRangeLeft, top, std::to_string(rule.low) + ".." + std::to_string(rule.high),
              colours::kDim);
}
}  // namespace

void DrawRulesPanel(const RulesPanel& panel, std::vector<std::uint32_t>& pixels) {
  Canvas canvas(pixels);
  canvas.Box(0, 0, kRulesPanelWidth, 1, colours::kBorder);
  canvas.Box(0, kRulesPanelHeight - 1, kRulesPanelWidth, 1, colours::kBorder);
  canvas.Box(0, 0, 1, kRulesPanelHeight, colours::kBorder);
  canvas.Box(kRulesPanelWidth - 1, 0, 1, kRulesPanelHeight, colours::kBorder);
  canvas.Text(kMargin, kTitleTop, "Rules of the world (F7 hides)", colours::kText);
  canvas.Text(kMargin, kHeadingsTop, "rule", colours::kDim);
  canvas.TextEndingAt(kValueRight, kHeadingsTop, "value", colours::kDim);
  canvas.TextEndingAt(kOriginalRight, kHeadingsTop, "orig.", colours::kDim);
  canvas.Text(kRangeLeft, kHeadingsTop, "range", colours::kDim);
  for (int row = 0; row < kRuleCount; ++row) DrawRow(panel, row, canvas);
  canvas.Text(kMargin, kHelpTop, "Up/Down choose, Left/Right or -/+ step,", colours::kDim);
  canvas.Text(kMargin, kHelpTop + kRowHeight, "Shift x10, PgUp/PgDn x100, Del original;",
              colours::kDim);
  canvas.Text(kMargin, kHelpTop + 2 * kRowHeight, "mouse: click < >, drag a value, wheel",
              colours::kDim);
}

RulesPanelSpot RulesPanelSpotAt(int x, int y) {
  RulesPanelSpot spot;
  if (x < 0 || x >= kRulesPanelWidth || y < kListTop - 1) return spot;
  // The rows start one pixel above their text, like the bar in DrawRow: y 28 to 37 is row 0, 38 to
  // 47 row 1. Points above 28 had to be refused earlier, because division towards zero would count
  // 19 to 27 as row 0.
  const int row = (y - (kListTop - 1)) / kRowHeight;
  if (row >= kRuleCount) return spot;
  spot.row = row;
  // Each sign also takes two pixels on its outer side: x 148 to 157 steps down, 206 to 215 up.
  // This holds for every row, though DrawRow paints the signs on the chosen one alone.
  if (x >= kLessLeft - 2 && x < kLessLeft + kGlyph) spot.step = -1;
  if (x >= kMoreLeft && x < kMoreLeft + kGlyph + 2) spot.step = 1;
  return spot;
}

}  // namespace zot
