#include "port/library/world_control.h"

#include <chrono>
#include <utility>

#include "gfx/runtime.h"
#include "port/text/exit_codes.h"

namespace zot {

namespace {
// How often a caller's keepGoing is asked while frames play.
constexpr std::chrono::milliseconds kKeepGoingInterval{20};
}  // namespace

void WorldControl::AwaitStart() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return parks_ > 0 || ended_; });
}

void WorldControl::Call(std::function<void()> task) {
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(packaged));
  }
  changed_.notify_all();
  done.get();
}

WorldControl::Played WorldControl::Play(long long frames, bool toNextBoundary,
                                        const std::function<bool()>& keepGoing) {
  std::unique_lock lock(mutex_);
  if (ended_) return Played::Ended;
  const long long parksBefore = parks_;
  playing_ = true;
  toNextBoundary_ = toNextBoundary;
  framesLeft_ = frames;
  interrupt_ = false;
  changed_.notify_all();
  const auto parkedAgain = [&] { return parks_ > parksBefore || ended_; };
  bool interrupted = false;
  while (!parkedAgain()) {
    if (!keepGoing || interrupted) {
      changed_.wait(lock, parkedAgain);
    } else if (!changed_.wait_for(lock, kKeepGoingInterval, parkedAgain)) {
      lock.unlock();
      const bool goOn = keepGoing();
      lock.lock();
      if (!goOn) interrupt_ = interrupted = true;
    }
  }
  if (parks_ == parksBefore) return Played::Ended;
  return interrupted ? Played::Interrupted : Played::Done;
}

bool WorldControl::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

int WorldControl::ExitCode() const {
  std::lock_guard lock(mutex_);
  return exitCode_;
}

std::string WorldControl::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void WorldControl::Close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
}

void WorldControl::AtFrameBoundary(bool aFramePlayed) {
  std::unique_lock lock(mutex_);
  if (aFramePlayed && framesLeft_ > 0) --framesLeft_;
  if (playing_ && !toNextBoundary_ && framesLeft_ > 0 && !interrupt_ && !closing_) return;
  playing_ = false;
  ++parks_;
  changed_.notify_all();
  if (Serve(lock)) {
    lock.unlock();
    Halt(kExitOk);  // the world closes: its program ends here, as at the end of --frames
  }
}

void WorldControl::ServeAfterTheEnd(int exitCode) {
  std::unique_lock lock(mutex_);
  ended_ = true;
  exitCode_ = exitCode;
  playing_ = false;
  changed_.notify_all();
  while (!Serve(lock)) {
    playing_ = false;  // nothing plays any more
  }
}

bool WorldControl::Serve(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !tasks_.empty() || playing_; });
    if (closing_) return true;
    if (!tasks_.empty()) {
      std::packaged_task<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    return false;  // playing
  }
}

void WorldControl::Report(const std::string& message) {
  std::lock_guard lock(mutex_);
  messages_ += message + "\n";
}

}  // namespace zot
