// _runs: the batch's own reading of its command line, naming of its runs and making of
// runs.csv, for run_many (runs.py), which plays the runs' worlds on threads of this process.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "port/batch/batch_plan.h"
#include "port/library/embedded_world.h"

namespace py = pybind11;

namespace {
// The batch's runs, and whether the caller stopped them: Ctrl+C reaches the main thread
// only, which stops the worlds of the others through it.
struct Runs {
  explicit Runs(zot::BatchPlan batch) : plan(std::move(batch)) {}
  zot::BatchPlan plan;
  std::atomic<bool> stopped = false;
};

std::unique_ptr<Runs> ReadRuns(const std::vector<std::string>& arguments) {
  std::string error;
  auto plan = zot::BatchPlan::Read(arguments, error);
  if (!plan) throw py::value_error(error);
  return std::make_unique<Runs>(std::move(*plan));
}

class RunsStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Plays the run's world for the batch's frames and keeps its row, the GIL released the
// while: runs of different indexes play at once on threads of their own. On the main
// thread, Ctrl+C stops the world at its next frame boundary with KeyboardInterrupt; on
// another, Stop does, with RunsStopped.
void Play(Runs& runs, std::size_t index) {
  const zot::BatchPlan& plan = runs.plan;
  if (index >= plan.Runs()) throw py::index_error("no run " + std::to_string(index));
  if (runs.stopped) throw RunsStopped(zot::RunName(plan.Run(index)) + ": stopped");
  zot::WorldStart start;
  start.seed = plan.Run(index).seed;
  start.mode = plan.Run(index).mode;
  for (const zot::RuleSetting& setting : plan.Rules(index)) {
    start.rules.push_back(zot::SettingText(setting));
  }
  std::string error;
  bool kept = false;
  bool interrupted = false;
  {
    py::gil_scoped_release released;
    const auto began = std::chrono::steady_clock::now();
    try {
      zot::EmbeddedWorld world(start);
      world.Step(plan.Frames(), [&] {
        if (runs.stopped) return false;
        py::gil_scoped_acquire held;
        interrupted = PyErr_CheckSignals() != 0;  // only the main thread's are ever set
        return !interrupted;
      });
      if (!interrupted && !runs.stopped) {
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
        kept =
            runs.plan.Keep(index, world.FiguresCsv(), world.LineageCsv(), seconds.count(), error);
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (interrupted) throw py::error_already_set();
  if (runs.stopped) throw RunsStopped(zot::RunName(plan.Run(index)) + ": stopped");
  if (!kept) throw py::value_error(zot::RunName(plan.Run(index)) + ": " + error);
}
}  // namespace

PYBIND11_MODULE(_runs, module) {
  module.doc() = "The batch's runs, for run_many.";
  py::register_exception<RunsStopped>(module, "RunsStopped", PyExc_RuntimeError);
  py::class_<Runs>(module, "BatchPlan")
      .def(py::init(&ReadRuns), py::arg("arguments"),
           "The runs of `zotlings batch ARGUMENTS` (without --out); ValueError with the "
           "command line's words for arguments it refuses.")
      .def("__len__", [](const Runs& runs) { return runs.plan.Runs(); })
      .def_property_readonly("frames", [](const Runs& runs) { return runs.plan.Frames(); })
      .def_property_readonly(
          "jobs", [](const Runs& runs) { return runs.plan.Jobs(); },
          "--jobs: the cores this process may use unless it is given.")
      .def("play", &Play, py::arg("index"),
           "Plays the run's world and keeps its row; the GIL is released while it plays.")
      .def(
          "stop", [](Runs& runs) { runs.stopped = true; },
          "Stops the worlds playing at their next frame boundary, and those not begun.")
      .def(
          "runs_csv", [](const Runs& runs) { return runs.plan.RunsCsv(); },
          "runs.csv of the runs kept.");
}
