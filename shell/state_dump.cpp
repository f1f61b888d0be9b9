#include "shell/state_dump.h"

#include "shell/main_loop.h"

namespace zot {

void DumpProgramState(JsonWriter& json) {
  json.Key("LastKey");
  json.Number(LastKey);
  json.Key("TickDelay");
  json.Number(TickDelay);
  json.Key("WatchedZotling");
  json.Number(WatchedZotling);
}

}  // namespace zot
