#pragma once
// Where a world's thread and its caller's meet. The world's program plays the frames asked
// for, then parks at a frame boundary, where the world's thread runs the caller's tasks: so
// that the world's state is touched by its own thread alone. Nothing in it is shared
// between worlds.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>

namespace zot {

class WorldControl {
 public:
  // The caller's side.

  // Waits until the program parks at its first frame boundary, or ends before it.
  void AwaitStart();
  // Runs the task on the world's thread, at its park or after its program ended, and
  // rethrows what it threw.
  void Call(std::function<void()> task);
  enum class Played { Done, Interrupted, Ended };
  // Plays so many frames (at least one), or up to the next frame boundary the program
  // tells of with toNextBoundary. keepGoing, when given, is asked on the caller's thread
  // every so often while the frames play: false parks the program at its next frame
  // boundary.
  Played Play(long long frames, bool toNextBoundary, const std::function<bool()>& keepGoing);
  bool Ended() const;
  int ExitCode() const;
  // What the session had to say, in order.
  std::string Messages() const;
  // Ends the program at its park, and the world's thread's service after it.
  void Close();

  // The world's thread's side.

  // A frame boundary the outputs are told of, one frame after the last or not: parks when
  // the frames asked for are played, serving the caller's tasks until the caller plays on;
  // halts the program when the world closes.
  void AtFrameBoundary(bool aFramePlayed);
  // The program has ended with the code: serves the caller's tasks until the world closes.
  void ServeAfterTheEnd(int exitCode);
  void Report(const std::string& message);

 private:
  // Runs the tasks asked for until the caller plays on (false) or closes (true).
  bool Serve(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::packaged_task<void()>> tasks_;
  bool playing_ = true;  // up to the first boundary
  bool toNextBoundary_ = true;
  long long framesLeft_ = 0;
  bool interrupt_ = false;
  long long parks_ = 0;
  bool ended_ = false;
  int exitCode_ = 0;
  bool closing_ = false;
  std::string messages_;
};

}  // namespace zot
