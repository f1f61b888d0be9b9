#include "port/batch/run_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "port/text/exit_codes.h"

extern char** environ;

namespace zot {

namespace {
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

sigset_t previousMask;
}  // namespace

RunLauncher::RunLauncher() {
  std::error_code ec;
  program_ = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const sigset_t set = WaitedSignals();
  sigprocmask(SIG_BLOCK, &set, &previousMask);
}

RunLauncher::~RunLauncher() {
  // Whatever is still going is stopped and waited for: no run outlives its batch.
  for (const Child& child : running_) kill(child.pid, SIGTERM);
  for (const Child& child : running_) {
    waitpid(child.pid, nullptr, 0);
    close(child.report);
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

namespace {
// What a run's process needs between the fork and the program, all made before the fork:
// after it, the child makes only calls that are safe there.
struct RunStart {
  pid_t batch;
  const char* program;
  char* const* argv;
  const char* errorLog;
  int report;  // the write end of a pipe closed on exec, for the child's errno
};

bool PutOnto(int target, const char* path, int flags) {
  const int fd = open(path, flags, 0644);
  if (fd < 0) return false;
  if (fd == target) return true;
  const bool put = dup2(fd, target) == target;
  close(fd);
  return put;
}

[[noreturn]] void BecomeRun(const RunStart& start) {
  // The run ends when its batch ends, however it ends: SIGKILL leaves the batch no time to
  // stop its runs itself. A batch that died before the request is not waited for.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != start.batch) {
    _exit(ExitCodeAfterSignal(SIGTERM));
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal : {SIGCHLD, SIGINT, SIGTERM}) sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  if (PutOnto(0, "/dev/null", O_RDONLY) && PutOnto(1, "/dev/null", O_WRONLY) &&
      PutOnto(2, start.errorLog, O_WRONLY | O_CREAT | O_TRUNC) &&
      sigprocmask(SIG_SETMASK, &none, nullptr) == 0) {
    execve(start.program, start.argv, environ);
  }
  const int failure = errno;
  [[maybe_unused]] const ssize_t written = write(start.report, &failure, sizeof failure);
  _exit(127);
}

// The errno that a run's process sent before it could start the program, or 0; the pipe's
// read end is closed.
int StartFailure(int report) {
  int failed = 0;
  ssize_t got = 0;
  do {
    got = read(report, &failed, sizeof failed);
  } while (got < 0 && errno == EINTR);
  close(report);
  return got == sizeof failed ? failed : 0;
}
}  // namespace

bool RunLauncher::Start(const RunRequest& request, std::string& error) {
  if (program_.empty()) {
    error = "cannot start the program: " + std::string(std::strerror(ENOENT));
    return false;
  }
  std::vector<std::string> words{program_};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = "cannot start " + program_ + ": " + std::strerror(errno);
    return false;
  }
  const RunStart start{getpid(), program_.c_str(), argv.data(), request.errorLog.c_str(),
                       report[1]};
  const pid_t pid = fork();
  if (pid == 0) BecomeRun(start);
  const int forkFailure = errno;
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    error = "cannot start " + program_ + ": " + std::strerror(forkFailure);
    return false;
  }
  // The pipe closes at the program's start, or brings the errno of what failed before it:
  // read when the run has ended, so that the next run starts without waiting for this one's.
  running_.push_back({pid, request, std::chrono::steady_clock::now(), report[0]});
  return true;
}

std::vector<RunEnd> RunLauncher::Wait(std::optional<std::chrono::milliseconds> timeout) {
  std::vector<RunEnd> ended;
  if (running_.empty()) return ended;
  const sigset_t set = WaitedSignals();
  siginfo_t info;
  int signal = -1;
  if (timeout) {
    const timespec wait{static_cast<time_t>(timeout->count() / 1000),
                        static_cast<long>(timeout->count() % 1000) * 1'000'000};
    signal = sigtimedwait(&set, &info, &wait);
  } else {
    signal = sigwaitinfo(&set, &info);
  }
  if (signal == SIGINT || signal == SIGTERM) {
    stopSignal_ = signal;
    for (const Child& child : running_) kill(child.pid, signal);
  }
  // Signals of ended children merge: every one that has ended is taken now.
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    if (waitpid(it->pid, &status, WNOHANG) != it->pid) {
      ++it;
      continue;
    }
    RunEnd end{
        it->request, 0, std::nullopt,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - it->started).count(),
        std::nullopt};
    if (const int failed = StartFailure(it->report); failed != 0) {
      end.startError = "cannot start " + program_ + ": " + std::strerror(failed);
    }
    if (WIFEXITED(status)) {
      end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      end.killedBySignal = WTERMSIG(status);
    }
    ended.push_back(std::move(end));
    it = running_.erase(it);
  }
  return ended;
}

}  // namespace zot
