#include "port/batch/run_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
  for (const Child& child : running_) waitpid(child.pid, nullptr, 0);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

bool RunLauncher::Start(const RunRequest& request, std::string& error) {
  std::vector<std::string> words{program_};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, request.errorLog.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  const sigset_t defaults = WaitedSignals();
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = program_.empty() ? ENOENT
                                      : posix_spawn(&pid, program_.c_str(), &files, &attributes,
                                                    argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) {
    error = "cannot start " + (program_.empty() ? std::string("the program") : program_) + ": " +
            std::strerror(failed);
    return false;
  }
  running_.push_back({pid, request, std::chrono::steady_clock::now()});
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
        std::chrono::duration<double>(std::chrono::steady_clock::now() - it->started).count()};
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
