#include "port/library/fresh_program_state.h"

#include <mutex>

#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/runtime.h"
#include "gfx/zotling_events.h"
#include "shell/program_variables.h"
#include "sim/zotling_table.h"

namespace zot {

void StartFromAFreshProgramState() {
  // The program's variables as the process started with them, taken before any world ran.
  static const ProgramSnapshot atTheStart = TakeProgramSnapshot();
  static std::once_flag firstWorld;
  bool first = false;
  std::call_once(firstWorld, [&] { first = true; });
  if (first) return;
  ResetGraphics();
  ResetConsole();
  ResetKeyboard();
  SetHeapLimit(std::nullopt);
  ClearZotlingTable();
  PutProgramVariables(atTheStart);
  ZotlingListener = nullptr;
}

}  // namespace zot
