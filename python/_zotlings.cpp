// The compiled part of the zotlings module: the library's world (port/library) for Python.
// Its calls hand over what the command line's outputs hold, as bytes and texts; the package
// (zotlings/__init__.py) makes arrays and tables of them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "gfx/rules.h"
#include "port/library/embedded_world.h"

namespace py = pybind11;

namespace {

zot::WorldStart StartOf(std::optional<std::uint32_t> seed, int mode,
                        const std::vector<std::string>& rules, std::optional<std::string> path,
                        std::optional<py::bytes> bytes) {
  zot::WorldStart start;
  start.seed = seed;
  start.mode = mode;
  start.rules = rules;
  start.statePath = std::move(path);
  if (bytes) start.stateBytes = std::string(*bytes);
  return start;
}

// A step plays with the interpreter let go; Ctrl+C, which the interpreter's handler notes,
// stops it at the next frame boundary and comes back as KeyboardInterrupt.
void Step(zot::EmbeddedWorld& world, long long frames) {
  bool interrupted = false;
  {
    py::gil_scoped_release released;
    world.Step(frames, [&interrupted] {
      py::gil_scoped_acquire held;
      interrupted = PyErr_CheckSignals() != 0;
      return !interrupted;
    });
  }
  if (interrupted) throw py::error_already_set();
}

}  // namespace

PYBIND11_MODULE(_zotlings, module) {
  module.doc() = "A Zotlings world, played a frame at a time";
  py::register_exception<zot::WorldEndedError>(module, "WorldEnded", PyExc_RuntimeError);
  py::register_exception<zot::OneWorldAtATime>(module, "OneWorldAtATime", PyExc_RuntimeError);
  py::register_exception<zot::WorldWriteError>(module, "WorldWriteError", PyExc_OSError);
  py::class_<zot::EmbeddedWorld>(module, "World")
      .def(py::init([](std::optional<std::uint32_t> seed, int mode,
                       const std::vector<std::string>& rules, std::optional<std::string> path,
                       std::optional<py::bytes> bytes) {
             const zot::WorldStart start = StartOf(seed, mode, rules, std::move(path), bytes);
             py::gil_scoped_release released;
             return std::make_unique<zot::EmbeddedWorld>(start);
           }),
           py::arg("seed"), py::arg("mode"), py::arg("rules"), py::arg("state_path"),
           py::arg("state_bytes"))
      .def("step", &Step, py::arg("frames"))
      .def_property_readonly("frame", &zot::EmbeddedWorld::Frame)
      .def_property_readonly("ended", &zot::EmbeddedWorld::Ended)
      .def_property_readonly("exit_code", &zot::EmbeddedWorld::ExitCode)
      .def("screen",
           [](zot::EmbeddedWorld& world) {
             zot::WorldScreen screen = world.Screen();
             std::string palette;
             for (const auto& colour : screen.palette) palette.append(colour.begin(), colour.end());
             return py::make_tuple(screen.width, screen.height,
                                   py::bytes(reinterpret_cast<const char*>(screen.indices.data()),
                                             screen.indices.size()),
                                   py::bytes(palette));
           })
      .def("zotlings_csv", &zot::EmbeddedWorld::ZotlingsCsv)
      .def("figures_csv", &zot::EmbeddedWorld::FiguresCsv)
      .def("lineage_csv", &zot::EmbeddedWorld::LineageCsv)
      .def("rules",
           [](zot::EmbeddedWorld& world) {
             const zot::WorldRules rules = world.Rules();
             py::dict named;
             for (const zot::WorldRule& rule : zot::kWorldRules) {
               named[py::str(std::string(rule.name))] = rules.*rule.field;
             }
             return named;
           })
      .def("set_rule", &zot::EmbeddedWorld::SetRule, py::arg("name"), py::arg("value"))
      .def("keys", &zot::EmbeddedWorld::TypeKeys, py::arg("script"))
      .def(
          "go_to",
          [](zot::EmbeddedWorld& world, long long frame) {
            py::gil_scoped_release released;
            world.GoTo(frame);
          },
          py::arg("frame"))
      .def("dump_text", &zot::EmbeddedWorld::DumpText)
      .def("state_bytes", [](zot::EmbeddedWorld& world) { return py::bytes(world.StateBytes()); })
      .def("save_state", &zot::EmbeddedWorld::SaveState, py::arg("path"));
}
