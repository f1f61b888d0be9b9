#pragma once
// The devices the platform runs on during a session: the chosen display backend, with the
// frame count, the key script, the replay, the recording, the statistics and the stop
// signals between it and the program.
#include <nlohmann/json.hpp>

namespace zot {

// Reads the figures of the program's world, once a frame has ended.
using FigureReader = void (*)(nlohmann::ordered_json& figures);

// Makes them the platform's devices; readFigures may be null.
void UseRunDevices(FigureReader readFigures);
// Gives the platform its own devices back.
void LeaveRunDevices();

}  // namespace zot
