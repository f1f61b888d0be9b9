#pragma once
// One world's platform: the screens, the keyboard, the run-time's generator and heap, the
// delays, the data folder and the devices the platform reaches. A world is one object whose
// parts the layers above extend (the shared words, the creatures, the program), reached by
// the code through one pointer a thread: the thread that runs a world's program points it at
// that world, so that many worlds run in one process, each on a thread of its own.
//
// The pointer is the only way in, and a plain pointer for each thread rather than a
// thread-local variable for each of the world's variables: a thread-local's every access
// costs an address computation, which the hot loops of the creatures paid many times a pass.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "gfx/console.h"
#include "gfx/devices.h"
#include "gfx/driver_file.h"
#include "gfx/graph_library_state.h"
#include "gfx/key_buffer.h"

namespace zot {

struct PlatformWorld {
  PlatformWorld() = default;
  virtual ~PlatformWorld() = default;
  PlatformWorld(const PlatformWorld&) = delete;
  PlatformWorld& operator=(const PlatformWorld&) = delete;

  // The graphics library's state, and the drawings counted in its watched areas, kept apart
  // from the state, which a reset replaces.
  graph_internal::GraphState graph;
  graph_internal::WatchedArea watched[kWatchedAreas];
  TextScreen Console;
  // Counts every change to what the screens show (see MarkScreenChanged).
  std::uint64_t ScreenChanges = 1;

  KeyBuffer keyBuffer;
  std::optional<std::uint8_t> heldScanCode;

  std::uint32_t RandSeed = 0;
  std::optional<std::uint32_t> fixedSeed;  // what Randomize sets instead of the clock's
  std::uint32_t seedUsed = 0;
  std::optional<std::size_t> heapLimit;
  std::size_t heapInUse = 0;
  int stateVectorsAllowed = 8;  // the widest vectors the draws ahead may use; a test lowers it

  bool delaysSkipped = false;
  std::optional<std::filesystem::path> dataFolder;  // drive C:, where it is not the default
  BuiltInDriverFiles builtInDrivers = nullptr;      // the driver files without a data folder

  // The devices installed, or the platform's own, which show nothing, give no key and sleep.
  Display ownDisplay;
  KeySource ownKeys;
  Clock ownClock;
  Display* display = &ownDisplay;
  KeySource* keys = &ownKeys;
  Clock* clock = &ownClock;
};

// Initial-exec: a load at a fixed offset from the thread's pointer, also in a module that a
// program loads, rather than a call to find it. The page runs its one world on the browser's
// one thread, where WebAssembly without threads has no thread-local storage.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ZOT_WORLD_POINTER_MODEL
#define ZOT_ONE_A_THREAD
#elif defined(__ELF__)
#define ZOT_WORLD_POINTER_MODEL [[gnu::tls_model("initial-exec")]]
#define ZOT_ONE_A_THREAD thread_local
#else
#define ZOT_WORLD_POINTER_MODEL
#define ZOT_ONE_A_THREAD thread_local
#endif
// The world of the program that runs on this thread; null on a thread that runs none.
ZOT_WORLD_POINTER_MODEL extern constinit ZOT_ONE_A_THREAD PlatformWorld* ThisWorld;

inline PlatformWorld& Platform() { return *ThisWorld; }

// Points this thread at a world for as long as it lives, and back at the one before after.
class WorldOnThisThread {
 public:
  explicit WorldOnThisThread(PlatformWorld& world) : before_(ThisWorld) { ThisWorld = &world; }
  ~WorldOnThisThread() { ThisWorld = before_; }
  WorldOnThisThread(const WorldOnThisThread&) = delete;
  WorldOnThisThread& operator=(const WorldOnThisThread&) = delete;

 private:
  PlatformWorld* before_;
};

// Counts every change to what the screens show, and never goes back: whoever shows or
// records the screen keeps the count of its last picture and takes a new one when the
// count moved. It starts above 0, so that a count kept from no picture at all differs.
inline void MarkScreenChanged() { ++Platform().ScreenChanges; }

}  // namespace zot
