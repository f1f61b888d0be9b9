#pragma once
// The inspector's side of the session: it answers what the user asks of it in a display,
// between the program's updates, and hands the display the selected Zotling's values once
// they changed, followed by its number from frame to frame. Nothing of it reaches the
// program, and with nothing selected it costs nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/zotling_look.h"
#include "port/displays/inspector_view.h"

namespace zot {

// What the inspector knows of a Zotling's life beyond its slot.
struct InspectedLife {
  long long parent = 0;  // 0: one of a world's first, or not known
  int generation = 0;    // 0 for a world's first
  long long born = 0;    // the frame of its birth; 0 when not known
  long long died = 0;    // 0 while it lives
  std::string cause;     // how it died: hunger, age, fight or field
  int children = 0;
};

// The session's numbers of the Zotlings, as the inspector asks for them.
class ZotlingNumbers {
 public:
  virtual ~ZotlingNumbers() = default;
  // The number of the live Zotling in the slot.
  virtual long long NumberAt(int slot) const = 0;
  // The slot of the live Zotling of the number; 0 once it died, or when it never lived.
  virtual int SlotOf(long long number) const = 0;
  // Whether a Zotling of the number lived in the session's branch.
  virtual bool Lived(long long number) const = 0;
  virtual InspectedLife LifeOf(long long number) const = 0;
  // The eldest of its children that still live, or 0.
  virtual long long EldestLivingChild(long long number) const = 0;
};

// How the inspector reads the program's live Zotlings.
struct ZotlingReaders {
  int (*liveZotlings)() = nullptr;
  ZotlingLook (*lookAtZotling)(int slot) = nullptr;
};

// A live Zotling where the picker sees it.
struct ZotlingSpot {
  long long number = 0;
  int x = 0;
  int y = 0;
};

// The Zotling nearest to x, y, within reach (a distance in the world's pixels), the lowest
// number first among those as near; 0 when none is in reach.
long long NearestWithin(const std::vector<ZotlingSpot>& spots, int x, int y, int reach);
// The Zotling after `after` among all of them by distance from x, y (then number), the
// nearest after the farthest, and the nearest when `after` is none of them; 0 for none.
long long NextByDistance(const std::vector<ZotlingSpot>& spots, int x, int y, long long after);

// "no Zotling 99999 has lived in this session": the answer for a number, as given, that no
// Zotling of the session had.
std::string NeverLivedAnswer(std::string_view number);

class Inspection {
 public:
  Inspection(ZotlingReaders readers, const ZotlingNumbers& numbers)
      : readers_(readers), numbers_(&numbers) {}

  // The book of numbers the inspector follows the Zotlings by.
  void FollowBy(const ZotlingNumbers& numbers) { numbers_ = &numbers; }
  // Whether there is anything to do between updates.
  bool Active() const { return selected_ != 0 || !asks_.empty(); }
  // An ask, answered at the next Look.
  void Ask(const InspectorAsk& ask) { asks_.push_back(ask); }
  // Between the program's updates: the asks answered, and the view to show when it is not
  // the one last given.
  std::optional<InspectionView> Look(long long frame);
  // Whether a Zotling of the number lived: what window.zotlings.inspect answers at once.
  bool Lived(long long number) const { return number > 0 && numbers_->Lived(number); }

 private:
  void Answer(const InspectorAsk& ask);
  void Select(long long number);
  std::vector<ZotlingSpot> Spots() const;
  bool CanRead() const { return readers_.liveZotlings != nullptr && readers_.lookAtZotling; }

  ZotlingReaders readers_;
  const ZotlingNumbers* numbers_;
  std::vector<InspectorAsk> asks_;
  long long selected_ = 0;
  ZotlingLook lastLook_;
  bool looked_ = false;     // lastLook_ is the selected one's
  long long lastSeen_ = 0;  // the frame it was last seen alive in
  std::string answer_;
  InspectionView given_;
};

}  // namespace zot

namespace zot {

// The slots as numbers, for a session that keeps no book of numbers: a Zotling is followed
// by its slot, and nothing is known of its life.
class SlotsAsNumbers final : public ZotlingNumbers {
 public:
  explicit SlotsAsNumbers(ZotlingReaders readers) : readers_(readers) {}
  long long NumberAt(int slot) const override { return slot; }
  int SlotOf(long long number) const override {
    const int live = readers_.liveZotlings != nullptr ? readers_.liveZotlings() : 0;
    return number >= 1 && number <= live ? static_cast<int>(number) : 0;
  }
  bool Lived(long long number) const override { return SlotOf(number) != 0; }
  InspectedLife LifeOf(long long /*number*/) const override { return {}; }
  long long EldestLivingChild(long long /*number*/) const override { return 0; }

 private:
  ZotlingReaders readers_;
};

}  // namespace zot
