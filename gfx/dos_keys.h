#pragma once
// The PC's keys that have names, as a DOS program reads them: the plain ones as one code,
// the extended ones as 0 and then the key's scan code. The key script names keys by these
// names; the window maps its keys to these codes, and the page reads them from a script
// written from this table at build time (tools/make_key_table.cpp).
#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/keyboard.h"

namespace zot {

namespace dos_keys {
inline constexpr Keystroke kEscape{false, 27};
inline constexpr Keystroke kSpace{false, 32};
inline constexpr Keystroke kEnter{false, 13};
inline constexpr Keystroke kTab{false, 9};
inline constexpr Keystroke kBackspace{false, 8};
inline constexpr Keystroke kLeft{true, 75};
inline constexpr Keystroke kRight{true, 77};
inline constexpr Keystroke kUp{true, 72};
inline constexpr Keystroke kDown{true, 80};
inline constexpr Keystroke kHome{true, 71};
inline constexpr Keystroke kEnd{true, 79};
inline constexpr Keystroke kPageUp{true, 73};
inline constexpr Keystroke kPageDown{true, 81};
inline constexpr Keystroke kInsert{true, 82};
inline constexpr Keystroke kDelete{true, 83};
inline constexpr int kFunctionKeys = 10;  // F1 to F10, scan codes 59 to 68
// Function key n, 1 to kFunctionKeys.
constexpr Keystroke FunctionKey(int n) { return {true, static_cast<std::uint8_t>(58 + n)}; }
}  // namespace dos_keys

struct NamedKey {
  std::string_view name;
  Keystroke key;
};

inline constexpr NamedKey kNamedKeys[] = {
    {"esc", dos_keys::kEscape},
    {"space", dos_keys::kSpace},
    {"enter", dos_keys::kEnter},
    {"tab", dos_keys::kTab},
    {"backspace", dos_keys::kBackspace},
    {"left", dos_keys::kLeft},
    {"right", dos_keys::kRight},
    {"up", dos_keys::kUp},
    {"down", dos_keys::kDown},
    {"home", dos_keys::kHome},
    {"end", dos_keys::kEnd},
    {"pgup", dos_keys::kPageUp},
    {"pgdn", dos_keys::kPageDown},
    {"ins", dos_keys::kInsert},
    {"del", dos_keys::kDelete},
    {"f1", dos_keys::FunctionKey(1)},
    {"f2", dos_keys::FunctionKey(2)},
    {"f3", dos_keys::FunctionKey(3)},
    {"f4", dos_keys::FunctionKey(4)},
    {"f5", dos_keys::FunctionKey(5)},
    {"f6", dos_keys::FunctionKey(6)},
    {"f7", dos_keys::FunctionKey(7)},
    {"f8", dos_keys::FunctionKey(8)},
    {"f9", dos_keys::FunctionKey(9)},
    {"f10", dos_keys::FunctionKey(10)},
};

constexpr std::optional<Keystroke> NamedKeyOf(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

constexpr std::optional<std::string_view> NameOfKey(const Keystroke& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return named.name;
  }
  return std::nullopt;
}

}  // namespace zot
