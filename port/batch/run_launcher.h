#pragma once
// The batch's runs, each a headless process of the program itself, so that a crash of one
// touches no other. Waits without spinning for runs to end and for Ctrl+C or SIGTERM,
// which are passed on to the runs still going. A run gets SIGTERM when its batch ends in any
// other way, SIGKILL included, so that no run outlives its batch.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "port/batch/run_key.h"

namespace zot {

struct RunRequest {
  RunKey key;
  std::vector<std::string> arguments;  // after the program's name
  std::string errorLog;                // where the run's standard error goes
};

struct RunEnd {
  RunRequest request;
  int exitCode = 0;  // when it exited
  std::optional<int> killedBySignal;
  double seconds = 0;
  // Why the program could not start in the run's process, which then ended.
  std::optional<std::string> startError;
};

class RunLauncher {
 public:
  // Blocks the stop signals for the batch's own waiting; the runs get them as usual.
  RunLauncher();
  ~RunLauncher();
  RunLauncher(const RunLauncher&) = delete;
  RunLauncher& operator=(const RunLauncher&) = delete;

  // False with a message when no process could be started; a process that cannot start the
  // program ends, and Wait says why (RunEnd::startError).
  bool Start(const RunRequest& request, std::string& error);
  std::size_t Running() const { return running_.size(); }
  // Waits until a run ends, a stop signal comes (then passed on to every run), or the
  // timeout passes (when one is given). Returns the runs that ended.
  std::vector<RunEnd> Wait(std::optional<std::chrono::milliseconds> timeout);
  // The stop signal that came in, or 0.
  int StopSignal() const { return stopSignal_; }

 private:
  struct Child {
    pid_t pid;
    RunRequest request;
    std::chrono::steady_clock::time_point started;
    int report;  // the read end of the pipe that brings a failed start's errno
  };
  std::string program_;
  std::vector<Child> running_;
  int stopSignal_ = 0;
};

}  // namespace zot
