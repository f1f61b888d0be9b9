#pragma once
// The id book: a number for the life of every Zotling of a session, kept from the births and
// removals the creature operations tell (common/zotling_events.h). A world's live Zotlings take
// the next free numbers in slot order at the world's first frame, each child the next number
// at its birth; a removal that moves the last slot into another moves its number with it.
//
// The book follows the session's timeline, the kept future included: a mark taken at a
// keyframe puts the book back where it was there (going back, or on into the kept future),
// and playing the frames again tells the same births and removals again, which give the same
// numbers. What the book answers is as of the present; a new branch forgets the kept future
// (Cut), so that the numbers of a branch are the branch's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/zotling_events.h"

namespace zot {

constexpr int kZotlingBookSlots = 500;
// The parent of a Zotling of a loaded state, which the state does not tell.
constexpr std::int32_t kUnknownParent = -1;

// Its fields ordered widest first, which leaves no padding but the last byte: 48 bytes a
// life, the book's cost for every Zotling of the session.
struct ZotlingLife {
  long long born = 0;           // the frame of its birth; a world's first frame for its first
  long long died = 0;           // 0 while alive (as of the present)
  std::uint64_t diedAt = 0;     // the book's event count at its death; 0 while alive
  std::int32_t parent = 0;      // 0 for a world's first, kUnknownParent for a loaded state's
  std::int32_t world = 0;       // the session's worlds counted from 1
  std::int32_t generation = 0;  // 0 for a world's first (or a loaded state's)
  std::int32_t founder = 0;     // the first of its line: itself for a world's first
  std::int32_t children = 0;    // as of the present
  std::int16_t colour = 0;      // its line's colour: the founder's BodyColour
  RemovalCause cause = RemovalCause::Hunger;
};
static_assert(sizeof(ZotlingLife) == 48);

// The lives by number in blocks of a fixed size: growing never copies them nor holds twice
// their room, as a vector's growth does.
class LifeBlocks {
 public:
  std::size_t size() const { return size_; }
  void push_back(const ZotlingLife& life);
  // Drops the lives from number `size` on.
  void shrink(std::size_t size);
  // Frees the whole blocks below number `below`, which are never read again.
  void forget(std::size_t below);
  // The first number whose life is still kept: 0 until a block is forgotten; and what it
  // would be after forget(below).
  std::size_t held() const { return held_; }
  std::size_t heldAfterForgetting(std::size_t below) const;
  ZotlingLife& operator[](std::size_t id) { return blocks_[id / kLives][id % kLives]; }
  const ZotlingLife& operator[](std::size_t id) const { return blocks_[id / kLives][id % kLives]; }

  static constexpr std::size_t kLives = std::size_t{1} << 14;  // 768 KiB a block

 private:
  std::vector<std::unique_ptr<ZotlingLife[]>> blocks_;  // null once forgotten
  std::size_t size_ = 0;
  std::size_t held_ = 0;
};

// Where the book stands: enough to put it back there over its records.
struct ZotlingBookMark {
  std::array<std::int32_t, kZotlingBookSlots + 1> slotIds{};
  std::int32_t liveCount = 0;
  std::int32_t nextId = 1;
  std::uint64_t events = 0;
  std::int32_t world = 0;
  std::int32_t worldFirstId = 0;  // the present world's founders: this number and on
  std::int32_t worldFounders = 0;
  long long frame = 0;
  bool worldPending = false;      // a world began and its Zotlings are not numbered yet
  bool pendingFromState = false;  // that world is a loaded state's: parents unknown
};

class ZotlingBook final : public ZotlingEvents {
 public:
  // A world began: its live Zotlings are numbered as it runs its first frame.
  void WorldOpened();
  // A state was loaded: its live Zotlings are numbered in slot order, parents unknown.
  void StateLoaded();
  // A frame begins, with its number; a world that began is numbered now from live.
  void FrameBegins(long long frame, ZotlingReader read);

  void Born(int parentSlot, int childSlot) override;
  void Removed(int slot, int lastSlot, RemovalCause cause) override;

  ZotlingBookMark Mark() const { return now_; }
  // The present moves to a mark of the timeline (a keyframe's).
  void PutBack(const ZotlingBookMark& mark);
  // A new branch from the present: the kept future is forgotten.
  void Cut();

  // As of the present.
  int LiveCount() const { return now_.liveCount; }
  // The number of the Zotling in a live slot (1 to LiveCount()), 0 for another slot.
  int IdOfSlot(int slot) const;
  // The slot of a live Zotling, 0 when it is not alive (or never lived).
  int SlotOfId(int id) const;
  // The highest number given so far.
  int LastId() const { return now_.nextId - 1; }
  // A Zotling that lived, nothing for a number not given so far or forgotten.
  std::optional<ZotlingLife> Life(int id) const;
  // Its children in the order of birth.
  std::vector<int> Children(int id) const;
  // The deepest generation of the session so far.
  int GenerationDepth() const;
  // How many of the present world's lines have a live Zotling.
  int LinesAlive() const;
  // The founder of the line of each live slot, slot 1 first.
  void FoundersOfLiveSlots(std::vector<std::int32_t>& founders) const;
  int World() const { return now_.world; }
  // The present world's founders: the numbers FirstIdOfWorld() on, FoundersOfWorld() of them.
  int FirstIdOfWorld() const { return now_.worldFirstId; }
  int FoundersOfWorld() const { return now_.worldFounders; }
  // The colour of the line of one of the present world's founders, forgotten or not.
  int LineColour(int founder) const;

  // --lineage: one row a Zotling that lived, by number, after kLineageHeader.
  std::string LineageCsv() const;
  // Appends the rows from number `first` on, below number `end`, until text holds `bytes`
  // or more, or every row is in: the number of the next row, 0 once all are in.
  int AppendLineageRows(std::string& text, int first, std::size_t bytes,
                        int end = std::numeric_limits<int>::max()) const;

  // For a session that never goes back in its history, where a life that ended, or whose
  // world ended, is settled: it can change no more.
  bool Settled(const ZotlingLife& life) const { return life.died != 0 || life.world != now_.world; }
  // The end of the lives old enough to be forgotten: the blocks a whole block or more older
  // than the newest life, whose Zotlings are mostly settled.
  int OldLivesEnd() const;
  // Frees the blocks of lives below the number (below OldLivesEnd()), of a session that
  // never goes back. The settled lives are read no more but through the book's running
  // figures (the deepest generation, the colours of the present world's lines); the others
  // are kept aside, and the book goes on answering for them.
  void Forget(int below);

 private:
  void NumberWorld(ZotlingReader read);
  void Keep(int id, const ZotlingLife& life);
  ZotlingLife& LifeOf(int id) {
    return static_cast<std::size_t>(id) >= lives_.held() ? lives_[static_cast<std::size_t>(id)]
                                                         : keptAside_.at(id);
  }
  // A life that is kept, aside or in the blocks; null for one forgotten.
  const ZotlingLife* Kept(int id) const;
  void CountChildren();
  // The first number whose life is kept.
  std::size_t FirstHeld() const { return std::max<std::size_t>(lives_.held(), 1); }

  ZotlingBookMark now_;
  // By number, index 0 unused; may run past the present into the kept future.
  LifeBlocks lives_ = OneUnusedLife();
  static LifeBlocks OneUnusedLife();
  LiveZotlings live_;
  int forgottenDepth_ = 0;  // the deepest generation of the lives forgotten
  // The lives of forgotten blocks that were not settled, by number.
  std::unordered_map<std::int32_t, ZotlingLife> keptAside_;
  std::vector<std::int16_t> lineColours_;  // of the present world's founders, by place
};

// The first line of --lineage.
constexpr std::string_view kLineageHeader = "id,parent,world,born,died,cause,children\n";

// The word of a cause in --lineage: hunger, age, fight, field.
const char* CauseWord(RemovalCause cause);

}  // namespace zot
