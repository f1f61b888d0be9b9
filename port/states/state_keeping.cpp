/*
 * Writes the kept state at the run's end, unless none is kept or no graphics mode is open.
 */
#include "port/states/state_keeping.h"

namespace zot {

bool KeptState::Finish(std::string& error) {
  if (!kept_ || !Graphics().open) {
    error = "no state to write in " + path_ + ": the run did not end inside a world";
    return false;
  }
  return WriteStateFile(path_, *kept_, error);
}

}  // namespace zot
