#include "port/run/inspection.h"

#include <algorithm>
#include <tuple>

namespace zot {

namespace {
long long DistanceSquared(const ZotlingSpot& spot, int x, int y) {
  const long long dx = spot.x - x;
  const long long dy = spot.y - y;
  return dx * dx + dy * dy;
}
}  // namespace

long long NearestWithin(const std::vector<ZotlingSpot>& spots, int x, int y, int reach) {
  // Distances are compared squared, the bound included: for a reach of 5, a spot 3 across and 4
  // down gives 25 against 25 and still counts.
  const long long most = static_cast<long long>(reach) * reach;
  const ZotlingSpot* nearest = nullptr;
  for (const ZotlingSpot& spot : spots) {
    const long long distance = DistanceSquared(spot, x, y);
    if (distance > most) continue;
    if (nearest == nullptr || std::tuple(distance, spot.number) <
                                  std::tuple(DistanceSquared(*nearest, x, y), nearest->number)) {
      nearest = &spot;
    }
  }
  return nearest != nullptr ? nearest->number : 0;
}

long long NextByDistance(const std::vector<ZotlingSpot>& spots, int x, int y, long long after) {
  if (spots.empty()) return 0;
  std::vector<ZotlingSpot> order = spots;
  std::sort(order.begin(), order.end(), [&](const ZotlingSpot& a, const ZotlingSpot& b) {
    return std::tuple(DistanceSquared(a, x, y), a.number) <
           std::tuple(DistanceSquared(b, x, y), b.number);
  });
  const auto at = std::find_if(order.begin(), order.end(),
                               [&](const ZotlingSpot& spot) { return spot.number == after; });
  // With 7, 3 and 9 in order of distance, 3 leads to 9, and 9 wraps round to 7; a number not
  // found, such as 0 with nothing selected, starts at 7 too.
  if (at == order.end() || at + 1 == order.end()) return order.front().number;
  return (at + 1)->number;
}

std::vector<ZotlingSpot> Inspection::Spots() const {
  std::vector<ZotlingSpot> spots;
  if (!CanRead()) return spots;
  const int live = readers_.liveZotlings();
  spots.reserve(static_cast<std::size_t>(std::max(live, 0)));
  for (int slot = 1; slot <= live; ++slot) {
    const ZotlingLook look = readers_.lookAtZotling(slot);
    spots.push_back({numbers_->NumberAt(slot), look.x, look.y});
  }
  return spots;
}

void Inspection::Select(long long number) {
  selected_ = number;
  lastSeen_ = 0;
  lastLook_ = {};  // none of the Zotling selected before
  looked_ = false;
}

std::string NeverLivedAnswer(std::string_view number) {
  return "no Zotling " + std::string(number) + " has lived in this session";
}

void Inspection::Answer(const InspectorAsk& ask) {
  using Kind = InspectorAsk::Kind;
  answer_.clear();
  switch (ask.kind) {
    case Kind::PickAt:
      if (const long long found = NearestWithin(Spots(), ask.x, ask.y, ask.reach)) {
        Select(found);
      } else {
        selected_ = 0;
      }
      return;
    case Kind::NextNear:
      if (const long long next = NextByDistance(Spots(), ask.x, ask.y, selected_)) Select(next);
      return;
    case Kind::Parent: {
      // A dead parent too: the book's record of it, marked as dead.
      const long long parent = selected_ != 0 ? numbers_->LifeOf(selected_).parent : 0;
      if (parent != 0 && numbers_->Lived(parent)) {
        Select(parent);
      } else {
        answer_ =
            parent == 0 ? "it has no parent to follow" : "its parent lived before this session";
      }
      return;
    }
    case Kind::EldestChild:
      if (const long long child = selected_ != 0 ? numbers_->EldestLivingChild(selected_) : 0) {
        Select(child);
      } else {
        answer_ = "no child of it is alive";
      }
      return;
    case Kind::Number:
      if (Lived(ask.number)) {
        Select(ask.number);
      } else {
        answer_ = NeverLivedAnswer(std::to_string(ask.number));
      }
      return;
    case Kind::Clear: selected_ = 0; return;
  }
}

std::optional<InspectionView> Inspection::Look(long long frame) {
  for (const InspectorAsk& ask : asks_) Answer(ask);
  asks_.clear();
  InspectionView view;
  view.answer = answer_;
  if (selected_ != 0) {
    const InspectedLife life = numbers_->LifeOf(selected_);
    const int slot = numbers_->SlotOf(selected_);
    view.number = selected_;
    view.parent = life.parent;
    view.generation = life.generation;
    view.children = life.children;
    view.born = life.born;
    view.frame = frame;
    view.alive = slot != 0 && CanRead();
    if (view.alive) {
      lastLook_ = readers_.lookAtZotling(slot);
      lastSeen_ = frame;
      looked_ = true;
    }
    view.looked = looked_;
    view.look = lastLook_;
    if (!view.alive) {
      view.died = life.died != 0 ? life.died : lastSeen_;
      view.cause = life.cause;
    }
    view.parentAlive = life.parent != 0 && numbers_->SlotOf(life.parent) != 0;
    view.childAlive = numbers_->EldestLivingChild(selected_) != 0;
  }
  if (view == given_) return std::nullopt;
  given_ = view;
  return view;
}

}  // namespace zot
