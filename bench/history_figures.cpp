// The figures of the session's history over a long run of one populous world of 320 x 200:
//
// - going to random frames of the run: a key script lets the world run FRAMES frames, then
//   goes to GOTOS random frames one after another (each goto waits at its frame, and the
//   script's next token comes at once). The session runs here, in this process, with an
//   observer of its frame boundaries, which it sees only outside the silent catching-up:
//   the first boundary after a goto is its arrival, so the time between two boundaries at
//   the end of the run is one going-to.
// - the memory: the history's own count of its bytes at its peak, and the process's peak
//   resident size.
// - frames a second at speed 0 with the history on against off: whole runs of the program
//   beside this one, on and off in turn.
//
//   history_figures [--seed N] [--frames N] [--gotos N] [--history-memory MIB]
//                   [--speed-frames N] [--speed-runs N]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "port/displays/display_backend.h"
#include "port/run/session.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/world.h"
#include "shell/world_figures.h"
#include "sim/world_rules.h"

extern char** environ;

namespace {

using namespace zot;
using Clock = std::chrono::steady_clock;

struct Settings {
  std::uint32_t seed = 134;  // 40 to 210 Zotlings from frame 2,000 to a million, 150 at the median
  long long frames = 1'000'000;
  int gotos = 100;
  long long historyMemoryMib = 256;
  long long speedFrames = 200'000;
  int speedRuns = 3;
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The times and frames of the last frame boundaries, and the history's peak.
class BoundaryWatch final : public RunOutput {
 public:
  BoundaryWatch(const Session& session, std::size_t kept) : session_(session), kept_(kept) {}

  void FrameBoundary(long long framesBegun) override {
    boundaries_.push_back({Clock::now(), framesBegun});
    if (boundaries_.size() > kept_) boundaries_.pop_front();
    if (const History* history = session_.history()) {
      peakBytes_ = std::max(peakBytes_, history->BytesUsed());
    }
  }

  struct Boundary {
    Clock::time_point at;
    long long framesBegun;
  };
  const std::deque<Boundary>& LastBoundaries() const { return boundaries_; }
  std::size_t PeakBytes() const { return peakBytes_; }

 private:
  const Session& session_;
  std::size_t kept_;
  std::deque<Boundary> boundaries_;
  std::size_t peakBytes_ = 0;
};

int MeasureGoingTo(const Settings& settings) {
  std::mt19937 random(settings.seed);
  std::uniform_int_distribution<long long> anyFrame(1, settings.frames);
  std::vector<long long> targets;
  std::string script = "1 wait:" + std::to_string(settings.frames);
  for (int i = 0; i < settings.gotos; ++i) {
    targets.push_back(anyFrame(random));
    script += " goto:" + std::to_string(targets.back());
  }
  std::string error;
  const auto keys = ParseKeyScript(script, error);
  if (!keys) {
    std::fprintf(stderr, "history_figures: %s\n", error.c_str());
    return 2;
  }
  Options options;
  options.headless = true;
  options.seed = settings.seed;
  options.keys = *keys;
  options.historyMemoryMib = settings.historyMemoryMib;
  const Program program{MakeWorld,        RunProgram,       DumpProgramState,
                        ReadWorldFigures, KeepProgramState, LoadProgramState,
                        ResumeProgram,    SetWorldRules,    WorldRulesNow};
  Session session(options, program, [](std::string&) { return MakeHeadlessDisplay(); });
  auto watch = std::make_unique<BoundaryWatch>(session, targets.size() + 1);
  const BoundaryWatch& boundaries = *watch;
  session.AddOutput(std::move(watch));

  const auto started = Clock::now();
  const int exitCode = session.Run();
  const auto& last = boundaries.LastBoundaries();
  if (exitCode != 0 || last.size() != targets.size() + 1) {
    std::fprintf(stderr, "history_figures: the run ended with code %d\n", exitCode);
    return 1;
  }
  const double runSeconds = Milliseconds(last.front().at - started) / 1000;
  std::vector<double> times;
  std::vector<double> catchUps;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (last[i + 1].framesBegun != targets[i]) {
      std::fprintf(stderr, "history_figures: goto:%lld arrived at %lld frames\n", targets[i],
                   last[i + 1].framesBegun);
      return 1;
    }
    times.push_back(Milliseconds(last[i + 1].at - last[i].at));
    const auto keyframe = session.history()->KeyframeAtOrBefore(targets[i]);
    catchUps.push_back(static_cast<double>(targets[i] - (keyframe ? keyframe->point.frame : 0)));
  }
  const History& history = *session.history();
  std::printf("seed %u, %lld frames of 320x200 in %.1f s (%.0f frames a second, history on)\n",
              settings.seed, settings.frames, runSeconds,
              static_cast<double>(settings.frames) / runSeconds);
  std::printf("going to %d random frames: median %.1f ms, worst %.1f ms\n", settings.gotos,
              Median(times), *std::max_element(times.begin(), times.end()));
  std::printf("  frames caught up from the keyframe: median %.0f, most %.0f\n", Median(catchUps),
              *std::max_element(catchUps.begin(), catchUps.end()));
  std::printf("history: peak %.1f MiB of %lld MiB, %zu keyframes at the end\n",
              static_cast<double>(boundaries.PeakBytes()) / (1 << 20), settings.historyMemoryMib,
              history.KeyframeCount());
  std::printf("process: peak resident %.1f MiB\n", static_cast<double>(PeakResidentKib()) / 1024);
  return 0;
}

struct WholeRun {
  double seconds = 0;
  long peakResidentKib = 0;
};

// One headless run of the program, as a process of its own.
std::optional<WholeRun> RunProgramOnce(const std::string& binary, std::vector<std::string> args) {
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto started = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return WholeRun{Milliseconds(Clock::now() - started) / 1000, usage.ru_maxrss};
}

int MeasureSpeed(const Settings& settings, const std::string& binary) {
  const std::vector<std::string> common = {
      "--headless", "--seed",   std::to_string(settings.seed),       "--keys",
      "1",          "--frames", std::to_string(settings.speedFrames)};
  std::vector<double> rate[2];
  long peakKib[2] = {0, 0};
  for (int run = 0; run < settings.speedRuns; ++run) {
    for (int on = 0; on < 2; ++on) {
      auto args = common;
      args.insert(args.end(), {"--history-memory", on ? "256" : "0"});
      const auto result = RunProgramOnce(binary, args);
      if (!result) {
        std::fprintf(stderr, "history_figures: %s did not run to its end\n", binary.c_str());
        return 1;
      }
      rate[on].push_back(static_cast<double>(settings.speedFrames) / result->seconds);
      peakKib[on] = std::max(peakKib[on], result->peakResidentKib);
    }
  }
  const double off = Median(rate[0]);
  const double on = Median(rate[1]);
  std::printf("frames a second at speed 0, %lld frames, off and on in turn, medians of %d:\n",
              settings.speedFrames, settings.speedRuns);
  std::printf("  history off: %.0f (peak resident %.1f MiB)\n", off,
              static_cast<double>(peakKib[0]) / 1024);
  std::printf("  history on:  %.0f (peak resident %.1f MiB), %.1f%% of off\n", on,
              static_cast<double>(peakKib[1]) / 1024, 100 * on / off);
  std::fflush(stdout);
  return 0;
}

bool ParseSettings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const long long value = std::atoll(argv[i + 1]);
    if (name == "--seed") {
      settings.seed = static_cast<std::uint32_t>(value);
    } else if (name == "--frames") {
      settings.frames = value;
    } else if (name == "--gotos") {
      settings.gotos = static_cast<int>(value);
    } else if (name == "--history-memory") {
      settings.historyMemoryMib = value;
    } else if (name == "--speed-frames") {
      settings.speedFrames = value;
    } else if (name == "--speed-runs") {
      settings.speedRuns = static_cast<int>(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && settings.frames > 0 && settings.gotos > 0 &&
         settings.historyMemoryMib > 0 && settings.speedRuns >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: history_figures [--seed N] [--frames N] [--gotos N] "
                 "[--history-memory MIB] [--speed-frames N] [--speed-runs N]\n");
    return 2;
  }
  // The program runs from beside this one, where the build puts both.
  const auto binary =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zotlings").string();
  if (settings.speedRuns > 0) {
    if (const int code = MeasureSpeed(settings, binary); code != 0) return code;
  }
  return MeasureGoingTo(settings);
}
