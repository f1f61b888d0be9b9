#include "port/outputs/dump.h"

#include "gfx/graph.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "port/outputs/json_text.h"

namespace zot {

std::string StateDumpText(long long framesBegun, StateDumper dumpProgram) {
  nlohmann::ordered_json dump;
  dump["frames"] = framesBegun;
  dump["RandSeed"] = Platform().RandSeed;
  const GraphicsScreen& s = Graphics();
  nlohmann::ordered_json& graphics = dump["graphics"];
  graphics["open"] = s.open;
  graphics["driver"] = s.open ? nlohmann::ordered_json(s.driver) : nullptr;
  graphics["mode"] = s.open ? nlohmann::ordered_json(s.mode) : nullptr;
  graphics["width"] = s.open ? s.width : 0;
  graphics["height"] = s.open ? s.height : 0;
  graphics["colours"] = s.open ? s.colours : 0;
  if (dumpProgram != nullptr) {
    dumpProgram(dump);
  }
  return JsonText(dump) + "\n";
}

}  // namespace zot
