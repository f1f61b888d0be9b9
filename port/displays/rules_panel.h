#pragma once
// The window's rules panel (F7): the world's 16 rules with the values in force, their
// originals and their ranges, one of them chosen. Keys and the mouse step a value within its
// range; each step is a change the panel asks the session for, which the world plays by from
// the next frame boundary. Until the rules in force that the session hands back show it, the
// value asked for is shown, marked as waiting.
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "common/rules.h"

namespace zot {

inline constexpr int kRuleCount = static_cast<int>(std::size(kWorldRules));

// What the panel's keys do (window keys map to them: rules_panel_keys.h).
enum class RulesPanelKey {
  Up,        // choose the rule above
  Down,      // choose the rule below
  Less,      // the chosen value one less; with Shift, ten less
  More,      // one more; with Shift, ten more
  MuchLess,  // a hundred less; with Shift, a thousand
  MuchMore,
  Original,  // the chosen rule back to the original's value
};

// The value moved by steps (negative: down) within the rule's range, stopping at its ends.
std::int16_t SteppedRuleValue(const WorldRule& rule, std::int16_t value, long long steps);

class RulesPanel {
 public:
  // The pixels of horizontal drag a step takes.
  static constexpr int kDragPixelsPerStep = 4;

  // The rules the world is played by now, as the session hands them over. A value asked for
  // stops waiting once it is in force, or once the session put another value in force for
  // that rule (it went back in its history, or loaded a state).
  void ShowRulesInForce(const WorldRules& rules);
  // A key, with Shift for the bigger steps: the change to ask for, if any (none at the end of
  // a range, nor for choosing).
  std::optional<RuleSetting> Press(RulesPanelKey key, bool shift);
  // The row's value stepped (the wheel): the change to ask for, if any.
  std::optional<RuleSetting> Step(int row, long long steps);
  void Choose(int row);
  // A drag along a row from x: each kDragPixelsPerStep pixels are a step (ten with Shift).
  void BeginDrag(int row, int x);
  std::optional<RuleSetting> DragTo(int x, bool shift);
  void EndDrag() { dragRow_ = -1; }
  bool Dragging() const { return dragRow_ >= 0; }

  int Chosen() const { return chosen_; }
  // The value shown: the one asked for while it waits, otherwise the one in force.
  std::int16_t Shown(int row) const;
  bool Waiting(int row) const { return asked_[static_cast<std::size_t>(row)].has_value(); }
  const WorldRules& InForce() const { return inForce_; }

 private:
  std::optional<RuleSetting> Ask(int row, std::int16_t value);

  WorldRules inForce_;
  std::array<std::optional<std::int16_t>, kRuleCount> asked_{};
  int chosen_ = 0;
  int dragRow_ = -1;
  int dragX_ = 0;  // where the drag's steps so far end
};

// The panel's picture: kRulesPanelWidth x kRulesPanelHeight 0xAARRGGBB pixels, row by row,
// drawn in the platform's 8 x 8 font over a background a little transparent, so that the
// world shows through faintly.
inline constexpr int kRulesPanelWidth = 392;
inline constexpr int kRulesPanelHeight = 224;
void DrawRulesPanel(const RulesPanel& panel, std::vector<std::uint32_t>& pixels);

// What is under a point of the panel's picture.
struct RulesPanelSpot {
  int row = -1;  // the rule's row, or -1
  int step = 0;  // -1 on the row's "<", +1 on its ">", 0 elsewhere
};
RulesPanelSpot RulesPanelSpotAt(int x, int y);

}  // namespace zot
