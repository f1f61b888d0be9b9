#pragma once
// The keyboard: a bounded buffer of keystrokes, read as key codes. An extended key gives
// 0 and then, at the next ReadKey, its scan code.
#include <cstddef>
#include <cstdint>

#include "gfx/key_script.h"

namespace zot {

// The BIOS buffer holds 15 keystrokes; keys typed beyond that are dropped.
constexpr std::size_t kKeyBufferRoom = 15;

bool KeyPressed();
std::uint8_t ReadKey();

// The platform's side: keys typed in the window or released by the key script.
void TypeKey(const ScriptKey& key);
// Empties the buffer and forgets any script.
void ResetKeyboard();
// The script to type: its first keys at once, the rest as its waits run out.
void StartKeyScript(KeyScript script);
// Releases the script's keys whose wait has run out; called just before a frame begins,
// with the number of frames that have begun so far.
void ReleaseScriptKeys(long long framesBegun);

}  // namespace zot
