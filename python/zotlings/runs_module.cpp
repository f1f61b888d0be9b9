// _runs: the batch's own reading of its command line, naming of its runs and making of
// runs.csv, for run_many (runs.py), which plays the runs' worlds on threads of this process.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "port/batch/batch_plan.h"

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

// The run's world: its mode, its seed and its rules by name.
py::dict RunOf(const zot::BatchPlan& plan, std::size_t index) {
  CheckIndex(plan, index);
  py::dict rules;
  for (const zot::RuleSetting& setting : plan.Rules(index)) {
    rules[py::str(std::string(setting.name))] = setting.value;
  }
  py::dict run;
  run["mode"] = plan.Run(index).mode;
  run["seed"] = plan.Run(index).seed;
  run["rules"] = rules;
  return run;
}

void Keep(zot::BatchPlan& plan, std::size_t index, const std::string& statsCsv,
          const std::string& lineageCsv, double seconds) {
  CheckIndex(plan, index);
  std::string error;
  bool kept = false;
  {
    py::gil_scoped_release released;
    kept = plan.Keep(index, statsCsv, lineageCsv, seconds, error);
  }
  if (!kept) throw py::value_error("run " + std::to_string(index) + ": " + error);
}
}  // namespace

PYBIND11_MODULE(_runs, module) {
  module.doc() = "The batch's runs, for run_many.";
  py::class_<zot::BatchPlan>(module, "BatchPlan")
      .def(py::init(&ReadPlan), py::arg("arguments"),
           "The runs of `zotlings batch ARGUMENTS` (without --out); ValueError with the "
           "command line's words for arguments it refuses.")
      .def("__len__", &zot::BatchPlan::Runs)
      .def("run", &RunOf, py::arg("index"), "{'mode', 'seed', 'rules'} of the run's world.")
      .def_property_readonly("frames", &zot::BatchPlan::Frames)
      .def_property_readonly("jobs", &zot::BatchPlan::Jobs,
                             "--jobs: the cores this process may use unless it is given.")
      .def("keep", &Keep, py::arg("index"), py::arg("stats_csv"), py::arg("lineage_csv"),
           py::arg("seconds"), "Keeps the run's row, made from its world's --stats and --lineage.")
      .def("runs_csv", &zot::BatchPlan::RunsCsv, "runs.csv of the runs kept.");
}
