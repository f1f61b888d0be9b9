// _runs: the batch's own reading of its command line, naming of its runs and making of
// runs.csv, for run_many (runs.py), which plays the runs' worlds on threads of this process.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <string>
#include <vector>

#include "port/batch/batch_plan.h"
#include "port/library/embedded_world.h"

namespace py = pybind11;

namespace {
zot::BatchPlan ReadPlan(const std::vector<std::string>& arguments) {
  std::string error;
  auto plan = zot::BatchPlan::Read(arguments, error);
  if (!plan) throw py::value_error(error);
  return std::move(*plan);
}

void CheckIndex(const zot::BatchPlan& plan, std::size_t index) {
  if (index >= plan.Runs()) throw py::index_error("no run " + std::to_string(index));
}

// Plays the run's world for the batch's frames and keeps its row, the GIL released the
// while: runs of different indexes play at once on threads of their own. On the main
// thread, Ctrl+C stops the world at its next frame boundary with KeyboardInterrupt.
void Play(zot::BatchPlan& plan, std::size_t index) {
  CheckIndex(plan, index);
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
        py::gil_scoped_acquire held;
        interrupted = PyErr_CheckSignals() != 0;  // only the main thread's are ever set
        return !interrupted;
      });
      if (!interrupted) {
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
        kept = plan.Keep(index, world.FiguresCsv(), world.LineageCsv(), seconds.count(), error);
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (interrupted) throw py::error_already_set();
  if (!kept) throw py::value_error(zot::RunName(plan.Run(index)) + ": " + error);
}

}  // namespace

PYBIND11_MODULE(_runs, module) {
  module.doc() = "The batch's runs, for run_many.";
  py::class_<zot::BatchPlan>(module, "BatchPlan")
      .def(py::init(&ReadPlan), py::arg("arguments"),
           "The runs of `zotlings batch ARGUMENTS` (without --out); ValueError with the "
           "command line's words for arguments it refuses.")
      .def("__len__", &zot::BatchPlan::Runs)
      .def_property_readonly("frames", &zot::BatchPlan::Frames)
      .def_property_readonly("jobs", &zot::BatchPlan::Jobs,
                             "--jobs: the cores this process may use unless it is given.")
      .def("play", &Play, py::arg("index"),
           "Plays the run's world and keeps its row; the GIL is released while it plays.")
      .def("runs_csv", &zot::BatchPlan::RunsCsv, "runs.csv of the runs kept.");
}
