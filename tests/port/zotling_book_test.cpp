// The id book against a straightforward bookkeeping of the test's own: a number beside every
// slot, moved as the table moves the slot's fields, and a death found as the number that left
// the live slots. Random births and removals, those of stale slots beyond the live count too;
// going back to a mark and playing the same events again, and a branch after it.
#include "port/outputs/zotling_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "port/outputs/lineage_file.h"

namespace zot {
namespace {

int gLiveAtStart = 6;

void ReadStartingZotlings(LiveZotlings& live) {
  live.slots.assign(static_cast<std::size_t>(gLiveAtStart), ZotlingFields{});
  for (std::size_t i = 0; i < live.slots.size(); ++i)
    live.slots[i][2] = static_cast<std::int16_t>(i + 2);
}

struct Event {
  bool birth;
  int slot;  // the parent's, or the one removed
  RemovalCause cause;
};

// The test's own bookkeeping.
struct Reference {
  std::vector<int> ids = std::vector<int>(kZotlingBookSlots + 1, 0);
  int live = 0;
  int next = 1;
  std::map<int, int> parent;
  std::map<int, long long> died;
  std::map<int, RemovalCause> cause;

  void Start(int count) {
    std::fill(ids.begin(), ids.end(), 0);
    for (live = 0; live < count; ++live) {
      parent[next] = 0;
      ids[static_cast<std::size_t>(live + 1)] = next++;
    }
  }
  std::set<int> Live() const { return {ids.begin() + 1, ids.begin() + 1 + live}; }
  void Apply(const Event& e, long long frame) {
    if (e.birth) {
      if (live >= kZotlingBookSlots) return;
      parent[next] = ids[static_cast<std::size_t>(e.slot)];
      ids[static_cast<std::size_t>(++live)] = next++;
      return;
    }
    if (live < 1) return;
    const std::set<int> before = Live();
    if (e.slot >= 1 && e.slot <= kZotlingBookSlots) {
      ids[static_cast<std::size_t>(e.slot)] = ids[static_cast<std::size_t>(live)];
    }
    --live;
    const std::set<int> after = Live();
    for (const int id : before) {
      if (!after.contains(id)) {
        died[id] = frame;
        cause[id] = e.cause;
      }
    }
  }
};

// Tells the book the event as the table would, with the table's live count.
void Tell(ZotlingBook& book, const Event& e) {
  if (e.birth) {
    if (book.LiveCount() < kZotlingBookSlots) book.Born(e.slot, book.LiveCount() + 1);
  } else if (book.LiveCount() >= 1) {
    book.Removed(e.slot, book.LiveCount(), e.cause);
  }
}

std::vector<Event> RandomEvents(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Event> events;
  int live = gLiveAtStart;
  for (int i = 0; i < count; ++i) {
    Event e{};
    // Births more often than removals, so that the table reaches its 500 and stays there.
    e.birth = live < 3 || (rng() % 100) < 60;
    const int stale = std::min(live + 3, kZotlingBookSlots + 1);  // beyond the live count too
    e.slot = e.birth ? 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(live, 1)))
                     : static_cast<int>(rng() % static_cast<unsigned>(stale + 1));
    e.cause = static_cast<RemovalCause>(rng() % 4);
    live = e.birth ? std::min(live + 1, kZotlingBookSlots) : std::max(live - 1, 0);
    events.push_back(e);
  }
  return events;
}

void ExpectSame(const ZotlingBook& book, const Reference& ref) {
  ASSERT_EQ(book.LiveCount(), ref.live);
  for (int slot = 1; slot <= ref.live; ++slot) {
    ASSERT_EQ(book.IdOfSlot(slot), ref.ids[static_cast<std::size_t>(slot)]) << slot;
  }
  ASSERT_EQ(book.LastId(), ref.next - 1);
  for (int id = 1; id < ref.next; ++id) {
    const auto life = book.Life(id);
    ASSERT_TRUE(life) << id;
    EXPECT_EQ(life->parent, ref.parent.at(id)) << id;
    const auto died = ref.died.find(id);
    EXPECT_EQ(life->died, died == ref.died.end() ? 0 : died->second) << id;
    if (died != ref.died.end()) {
      EXPECT_EQ(life->cause, ref.cause.at(id)) << id;
    }
  }
}

// Plays the events, a frame every ten, into the book and the reference.
void Play(ZotlingBook& book, Reference& ref, const std::vector<Event>& events, std::size_t from,
          std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const long long frame = static_cast<long long>(i / 10) + 1;
    if (i % 10 == 0) book.FrameBegins(frame, ReadStartingZotlings);
    Tell(book, events[i]);
    ref.Apply(events[i], frame);
  }
}

TEST(ZotlingBookTest, NumbersFollowEveryBirthAndRemoval) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    const std::vector<Event> events = RandomEvents(seed, 4000);
    ZotlingBook book;
    Reference ref;
    book.WorldOpened();
    ref.Start(gLiveAtStart);
    Play(book, ref, events, 0, events.size());
    ExpectSame(book, ref);
    EXPECT_GT(book.GenerationDepth(), 0);
  }
}

TEST(ZotlingBookTest, GoingBackToAMarkAndOnGivesTheSameNumbersAndABranchItsOwn) {
  const std::vector<Event> events = RandomEvents(7, 3000);
  const std::vector<Event> branch = RandomEvents(8, 3000);
  ZotlingBook book;
  Reference ref;
  book.WorldOpened();
  ref.Start(gLiveAtStart);
  Play(book, ref, events, 0, 1000);
  const ZotlingBookMark mark = book.Mark();
  const Reference atMark = ref;
  Play(book, ref, events, 1000, 2000);
  const ZotlingBookMark later = book.Mark();
  const Reference atLater = ref;
  Play(book, ref, events, 2000, 3000);
  const std::string whole = book.LineageCsv();
  // Back to the first mark, some of the same events, then on to the later mark in the kept
  // future: the lives before it are as they were there.
  book.PutBack(mark);
  Reference partly = atMark;
  Play(book, partly, events, 1000, 1500);
  book.PutBack(later);
  ExpectSame(book, atLater);
  // Back to the mark: the present is the mark's, the kept future unseen.
  book.PutBack(mark);
  ExpectSame(book, atMark);
  // The same events again reach the same book.
  Reference again = atMark;
  Play(book, again, events, 1000, 3000);
  EXPECT_EQ(book.LineageCsv(), whole);
  // Back again, and a branch of other events: its numbers are those of a book that never
  // saw the first future.
  book.PutBack(mark);
  book.Cut();
  Reference branched = atMark;
  std::vector<Event> branchEvents(events.begin(), events.begin() + 1000);
  branchEvents.insert(branchEvents.end(), branch.begin(), branch.end());
  Play(book, branched, branchEvents, 1000, branchEvents.size());
  ExpectSame(book, branched);
  ZotlingBook fresh;
  Reference unused;
  fresh.WorldOpened();
  unused.Start(gLiveAtStart);
  Play(fresh, unused, branchEvents, 0, branchEvents.size());
  EXPECT_EQ(book.LineageCsv(), fresh.LineageCsv());
}

// Lives over several of the book's blocks: a branch cut back into an earlier block and
// played again gives the same text, and the file, written a piece at a time, is that text.
TEST(ZotlingBookTest, ManyLivesCutAcrossBlocksAndWrittenInPieces) {
  const std::vector<Event> events = RandomEvents(11, 120000);
  ZotlingBook book;
  Reference ref;
  book.WorldOpened();
  ref.Start(gLiveAtStart);
  Play(book, ref, events, 0, 20000);
  const ZotlingBookMark mark = book.Mark();
  Reference again = ref;
  Play(book, ref, events, 20000, events.size());
  ASSERT_GT(book.LastId(), 2 * 16384);  // three blocks
  const std::string whole = book.LineageCsv();
  book.PutBack(mark);
  book.Cut();
  Play(book, again, events, 20000, events.size());
  ExpectSame(book, again);
  EXPECT_EQ(book.LineageCsv(), whole);

  std::string pieces(kLineageHeader);
  for (int next = 1; next != 0;) next = book.AppendLineageRows(pieces, next, pieces.size() + 100);
  EXPECT_EQ(pieces, whole);
  const std::string path = ::testing::TempDir() + "zotling-book-lineage.csv";
  std::string error;
  ASSERT_TRUE(WriteLineageFile(&book, path, error)) << error;
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), whole);
  std::remove(path.c_str());
}

// A session that never goes back streams the rows of the book's old blocks and frees them,
// the rows of the Zotlings still alive there going in at their places at the end: over two
// worlds, the file is the text of a book kept whole, and the book answers as that one does.
TEST(ZotlingBookTest, AStreamedLineageIsTheWholeBooksText) {
  std::vector<Event> events = RandomEvents(13, 150000);
  for (Event& e : events) {
    if (!e.birth && e.slot == 1) e.slot = 2;  // the Zotling of slot 1 lives on
  }
  const std::size_t secondWorld = 50000;
  ZotlingBook whole, streamed;
  Reference wholeRef, streamedRef;
  const std::string path = ::testing::TempDir() + "zotling-book-streamed.csv";
  LineageFile file(path);
  file.UseZotlingBook(streamed, nullptr);
  file.SessionNeverGoesBack(streamed);
  std::string error;
  ASSERT_TRUE(file.Start(error)) << error;
  for (ZotlingBook* book : {&whole, &streamed}) book->WorldOpened();
  wholeRef.Start(gLiveAtStart);
  streamedRef.Start(gLiveAtStart);
  for (std::size_t at = 0; at < events.size(); at += 10) {
    if (at == secondWorld) {
      for (ZotlingBook* book : {&whole, &streamed}) book->WorldOpened();
      wholeRef.Start(gLiveAtStart);
      streamedRef.Start(gLiveAtStart);
    }
    file.FrameBoundary(static_cast<long long>(at / 10));
    Play(whole, wholeRef, events, at, at + 10);
    Play(streamed, streamedRef, events, at, at + 10);
  }
  // Zotlings of the second world alive at the end in forgotten blocks: rows that went in late.
  ASSERT_FALSE(streamed.Life(1));
  int lateRows = 0;
  for (int id = 1; id < streamed.OldLivesEnd(); ++id) {
    const auto life = whole.Life(id);
    if (life->world == 2 && life->died == 0) ++lateRows;
  }
  EXPECT_GT(lateRows, 0);
  EXPECT_EQ(streamed.GenerationDepth(), whole.GenerationDepth());
  EXPECT_EQ(streamed.LinesAlive(), whole.LinesAlive());
  for (int i = 0; i < whole.FoundersOfWorld(); ++i) {
    const int founder = whole.FirstIdOfWorld() + i;
    EXPECT_EQ(streamed.LineColour(founder), whole.LineColour(founder)) << founder;
  }
  for (int slot = 1; slot <= whole.LiveCount(); ++slot) {
    const int id = whole.IdOfSlot(slot);
    ASSERT_EQ(streamed.IdOfSlot(slot), id);
    EXPECT_EQ(streamed.Life(id)->children, whole.Life(id)->children) << id;
  }
  ASSERT_TRUE(file.Finish(error)) << error;
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), whole.LineageCsv());
  std::remove(path.c_str());
}

TEST(ZotlingBookTest, ALoadedStatesZotlingsHaveUnknownParents) {
  ZotlingBook book;
  gLiveAtStart = 40;
  book.StateLoaded();
  book.FrameBegins(501, ReadStartingZotlings);
  gLiveAtStart = 6;
  book.Born(3, 41);
  EXPECT_EQ(book.Life(1)->parent, kUnknownParent);
  EXPECT_EQ(book.Life(41)->parent, 3);
  EXPECT_EQ(book.Life(41)->generation, 1);
  EXPECT_EQ(book.LineageCsv().substr(0, 60),
            "id,parent,world,born,died,cause,children\n1,,1,501,,,0\n2,,1,5");
}

}  // namespace
}  // namespace zot
