#include "port/outputs/zotling_book.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace zot {

namespace {
// Slots count from 1; those above the limit are not followed.
bool IsBookSlot(int slot) { return slot >= 1 && slot <= kZotlingBookSlots; }

void Append(std::string& text, long long value) {
  // The longest value has 20 characters with its sign. to_chars writes no terminating zero, so the
  // end it returns is used.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}
}  // namespace

void LifeBlocks::push_back(const ZotlingLife& life) {
  if (size_ == blocks_.size() * kLives) blocks_.push_back(std::make_unique<ZotlingLife[]>(kLives));
  (*this)[size_++] = life;
}

void LifeBlocks::shrink(std::size_t size) {
  if (size >= size_) return;
  size_ = size;
  blocks_.resize((size + kLives - 1) / kLives);
}

std::size_t LifeBlocks::heldAfterForgetting(std::size_t below) const {
  std::size_t held = held_;
  while (held + kLives <= std::min(below, size_)) held += kLives;
  return held;
}

void LifeBlocks::forget(std::size_t below) {
  for (const std::size_t held = heldAfterForgetting(below); held_ < held; held_ += kLives) {
    blocks_[held_ / kLives].reset();
  }
}

LifeBlocks ZotlingBook::OneUnusedLife() {
  LifeBlocks lives;
  lives.push_back(ZotlingLife{});
  return lives;
}

const char* CauseWord(RemovalCause cause) {
  switch (cause) {
    case RemovalCause::Hunger: return "hunger";
    case RemovalCause::Age: return "age";
    case RemovalCause::Fight: return "fight";
    case RemovalCause::Field: return "field";
  }
  return "";
}

// The numbering waits for the next FrameBegins, which brings the reader of the live Zotlings.
void ZotlingBook::WorldOpened() {
  now_.worldPending = true;
  now_.pendingFromState = false;
}

void ZotlingBook::StateLoaded() {
  now_.worldPending = true;
  now_.pendingFromState = true;
}

void ZotlingBook::FrameBegins(long long frame, ZotlingReader read) {
  // Set before the numbering, which takes it as the frame of birth.
  now_.frame = frame;
  if (now_.worldPending) NumberWorld(read);
}

void ZotlingBook::NumberWorld(ZotlingReader read) {
  now_.worldPending = false;
  ++now_.world;
  ++now_.events;
  live_.slots.clear();
  if (read != nullptr) read(live_);
  now_.slotIds.fill(0);
  now_.liveCount =
      static_cast<std::int32_t>(std::min<std::size_t>(live_.slots.size(), kZotlingBookSlots));
  now_.worldFirstId = now_.nextId;
  now_.worldFounders = now_.liveCount;
  lineColours_.clear();
  for (int slot = 1; slot <= now_.liveCount; ++slot) {
    const int id = now_.nextId++;
    ZotlingLife life;
    life.parent = now_.pendingFromState ? kUnknownParent : 0;
    life.world = now_.world;
    life.founder = id;
    life.colour = live_.slots[static_cast<std::size_t>(slot - 1)][2];  // BodyColour
    life.born = now_.frame;
    Keep(id, life);
    now_.slotIds[static_cast<std::size_t>(slot)] = id;
    lineColours_.push_back(life.colour);
  }
}

// A life of the kept future born again as it was, on the way to a frame gone to, keeps what
// the book knows of it after the present (its death); another life of that number replaces it.
void ZotlingBook::Keep(int id, const ZotlingLife& life) {
  // Numbers are given out one by one, so one beyond the end is the next index.
  if (static_cast<std::size_t>(id) >= lives_.size()) {
    lives_.push_back(life);
    return;
  }
  ZotlingLife& kept = LifeOf(id);
  if (kept.parent != life.parent || kept.world != life.world || kept.born != life.born) {
    kept = life;
  }
  kept.children = 0;  // a child has a higher number: none is born yet
}

void ZotlingBook::Born(int parentSlot, int childSlot) {
  // Returns before a number is taken, so a birth outside the followed slots leaves no gap.
  if (!IsBookSlot(childSlot)) return;
  const int id = now_.nextId++;
  ++now_.events;
  const int parent =
      IsBookSlot(parentSlot) ? now_.slotIds[static_cast<std::size_t>(parentSlot)] : 0;
  ZotlingLife life;
  life.world = now_.world;
  life.born = now_.frame;
  // Without a known parent the Zotling founds a line of its own.
  life.founder = id;
  if (parent > 0) {
    // This reference must not be used after Keep, which may grow lives_ and move its elements.
    ZotlingLife& of = LifeOf(parent);
    life.parent = parent;
    life.generation = of.generation + 1;
    life.founder = of.founder;
    life.colour = of.colour;  // the line's colour; its own is drawn after the birth is told
    ++of.children;
  }
  Keep(id, life);
  now_.slotIds[static_cast<std::size_t>(childSlot)] = id;
  // A newborn takes the slot behind the last live one, so its slot is also the new count.
  now_.liveCount = childSlot;
}

// Follows the removal that fills the freed slot with the last Zotling: removing slot 2 of 5 moves
// the number in slot 5 to slot 2 and leaves 4 alive.
void ZotlingBook::Removed(int slot, int lastSlot, RemovalCause cause) {
  if (!IsBookSlot(lastSlot)) return;
  auto& ids = now_.slotIds;
  // A slot of the live range loses its Zotling; any other removal takes the last one out of
  // the live range, its fields copied into that stale slot.
  const bool live = IsBookSlot(slot) && slot <= lastSlot;
  // Must be read before the copy below overwrites the slot.
  const int dead = ids[static_cast<std::size_t>(live ? slot : lastSlot)];
  if (IsBookSlot(slot))
    ids[static_cast<std::size_t>(slot)] = ids[static_cast<std::size_t>(lastSlot)];
  now_.liveCount = lastSlot - 1;
  ++now_.events;
  if (dead > 0) {
    ZotlingLife& life = LifeOf(dead);
    life.died = now_.frame;
    life.cause = cause;
    // The event number tells deaths within one frame apart, so a mark taken between two of them
    // shows the first and hides the second.
    life.diedAt = now_.events;
  }
}

// Goes to another point of the timeline. The lives stay as they are, but the counts of children
// hold for one present and are made anew.
void ZotlingBook::PutBack(const ZotlingBookMark& mark) {
  now_ = mark;
  CountChildren();
}

void ZotlingBook::CountChildren() {
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(now_.nextId), lives_.size());
  for (std::size_t id = FirstHeld(); id < end; ++id) lives_[id].children = 0;
  for (std::size_t id = FirstHeld(); id < end; ++id) {
    if (lives_[id].parent > 0) ++lives_[static_cast<std::size_t>(lives_[id].parent)].children;
  }
}

void ZotlingBook::Cut() {
  lives_.shrink(static_cast<std::size_t>(now_.nextId));
  for (std::size_t id = FirstHeld(); id < lives_.size(); ++id) {
    ZotlingLife& life = lives_[id];
    if (life.diedAt > now_.events) {
      life.died = 0;
      life.diedAt = 0;
    }
  }
}

// Slots above the live count may still hold old numbers, so they answer 0.
int ZotlingBook::IdOfSlot(int slot) const {
  return slot >= 1 && slot <= now_.liveCount ? now_.slotIds[static_cast<std::size_t>(slot)] : 0;
}

int ZotlingBook::SlotOfId(int id) const {
  // Number 0 marks a slot without a known Zotling and must not be found as one.
  if (id < 1) return 0;
  for (int slot = 1; slot <= now_.liveCount; ++slot) {
    if (now_.slotIds[static_cast<std::size_t>(slot)] == id) return slot;
  }
  return 0;
}

const ZotlingLife* ZotlingBook::Kept(int id) const {
  if (id < 1 || static_cast<std::size_t>(id) >= lives_.size()) return nullptr;
  if (static_cast<std::size_t>(id) >= lives_.held()) return &lives_[static_cast<std::size_t>(id)];
  const auto aside = keptAside_.find(id);
  return aside != keptAside_.end() ? &aside->second : nullptr;
}

std::optional<ZotlingLife> ZotlingBook::Life(int id) const {
  const ZotlingLife* kept = id < now_.nextId ? Kept(id) : nullptr;
  if (kept == nullptr) return std::nullopt;
  ZotlingLife life = *kept;
  if (life.diedAt > now_.events) {
    life.died = 0;
    life.diedAt = 0;
  }
  return life;
}

std::vector<int> ZotlingBook::Children(int id) const {
  std::vector<int> children;
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(now_.nextId), lives_.size());
  for (std::size_t child = std::max(static_cast<std::size_t>(std::max(id, 0)) + 1, FirstHeld());
       child < end; ++child) {
    if (lives_[child].parent == id) children.push_back(static_cast<int>(child));
  }
  return children;
}

int ZotlingBook::GenerationDepth() const {
  int depth = forgottenDepth_;
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(now_.nextId), lives_.size());
  for (std::size_t id = FirstHeld(); id < end; ++id) depth = std::max(depth, lives_[id].generation);
  return depth;
}

int ZotlingBook::LineColour(int founder) const {
  if (const auto life = Life(founder)) return life->colour;
  const long long place = static_cast<long long>(founder) - now_.worldFirstId;
  return place >= 0 && place < static_cast<long long>(lineColours_.size())
             ? lineColours_[static_cast<std::size_t>(place)]
             : 0;
}

int ZotlingBook::OldLivesEnd() const {
  const std::size_t newest = static_cast<std::size_t>(now_.nextId);
  return static_cast<int>(
      lives_.heldAfterForgetting(newest - std::min(newest, LifeBlocks::kLives)));
}

void ZotlingBook::Forget(int below) {
  const std::size_t end = std::min(static_cast<std::size_t>(std::max(below, 0)), lives_.size());
  const std::size_t until = lives_.heldAfterForgetting(end);
  for (std::size_t id = FirstHeld(); id < until; ++id) {
    const ZotlingLife& life = lives_[id];
    forgottenDepth_ = std::max(forgottenDepth_, life.generation);
    if (!Settled(life)) keptAside_.emplace(static_cast<std::int32_t>(id), life);
  }
  lives_.forget(end);
}

void ZotlingBook::FoundersOfLiveSlots(std::vector<std::int32_t>& founders) const {
  founders.clear();
  for (int slot = 1; slot <= now_.liveCount; ++slot) {
    const int id = now_.slotIds[static_cast<std::size_t>(slot)];
    const ZotlingLife* life = Kept(id);
    founders.push_back(life != nullptr ? life->founder : 0);
  }
}

int ZotlingBook::LinesAlive() const {
  std::vector<std::int32_t> founders;
  FoundersOfLiveSlots(founders);
  // The set drops repeats: founders 3, 3 and 7 are two lines.
  return static_cast<int>(std::set<std::int32_t>(founders.begin(), founders.end()).size());
}

std::string ZotlingBook::LineageCsv() const {
  std::string text(kLineageHeader);
  AppendLineageRows(text, 1, std::string::npos);
  return text;
}

int ZotlingBook::AppendLineageRows(std::string& text, int first, std::size_t bytes, int end) const {
  for (int id = std::max(first, 1); id < std::min(end, now_.nextId); ++id) {
    if (text.size() >= bytes) return id;
    const std::optional<ZotlingLife> life = Life(id);
    if (!life) break;
    Append(text, id);
    text += ',';
    if (life->parent != kUnknownParent) Append(text, life->parent);
    text += ',';
    Append(text, life->world);
    text += ',';
    Append(text, life->born);
    text += ',';
    if (life->died != 0) Append(text, life->died);
    text += ',';
    if (life->died != 0) text += CauseWord(life->cause);
    text += ',';
    Append(text, life->children);
    text += '\n';
  }
  return 0;
}

}  // namespace zot
