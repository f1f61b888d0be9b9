#include "port/states/state_text.h"

#include <cstdio>
#include <span>

#include "common/json_fields.h"
#include "common/json_parse.h"
#include "common/rule_settings_json.h"
#include "gfx/driver_file.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "port/text/key_script.h"
#include "port/text/rule_text.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;

// The largest width and height of a state's mode, as of a picture read back.
constexpr int kMaxStateSide = 4096;
// How deep a state's arrays and objects nest: the palette's entries in the graphics, the
// slots' fields in the program's part.
constexpr int kStateDepth = 4;
// The most frames a state may have begun, 2^62: far from any run, and far enough below the
// largest long long that the frames a run goes on to and its --frames and waits stay in range.
constexpr long long kMaxStateFrames = 1LL << 62;

std::uint32_t Crc32(std::string_view text) {
  // The zot:: is needed: a plain Crc32 here would find this function and hide the one that takes
  // bytes.
  return zot::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Header(int version, std::uint32_t checksum) {
  char header[64];
  std::snprintf(header, sizeof header, "zotlings state %d crc32 %08x", version,
                static_cast<unsigned>(checksum));
  return header;
}

Json PlatformJson(const SavedState& state) {
  Json json;
  json["frames"] = state.frames;
  json["RandSeed"] = state.randSeed;
  // An absent rules field is what later makes StateChunkText write version 1.
  if (state.program.is_object() && state.program.contains(kRulesField)) {
    json[kRulesField] = state.program.at(kRulesField);
  }
  const GraphicsScreen& s = state.screen;
  const GraphicsSettings& g = state.settings;
  // ordered_json keeps its members in a vector, so adding one to json can move the others. That is
  // why graphics is filled completely before console is added, and console before keyboard: a
  // reference taken earlier must not be used after the next member is inserted.
  Json& graphics = json["graphics"];
  graphics["driver"] = s.driver;
  graphics["mode"] = s.mode;
  graphics["width"] = s.width;
  graphics["height"] = s.height;
  graphics["colours"] = s.colours;
  Json palette = Json::array();
  for (const auto& entry : s.palette) palette.push_back({entry[0], entry[1], entry[2]});
  graphics["palette"] = palette;
  graphics["colour"] = g.colour;
  graphics["lineStyle"] = g.lineStyle;
  graphics["linePattern"] = g.linePattern;
  graphics["lineThickness"] = g.lineThickness;
  graphics["text"] = {{"font", g.text.font},
                      {"direction", g.text.direction},
                      {"charSize", g.text.charSize},
                      {"horiz", g.text.horiz},
                      {"vert", g.text.vert}};
  graphics["result"] = g.result;
  graphics["driverFileName"] = g.driverFileName;
  graphics["userDrivers"] = g.userDrivers;
  Json& console = json["console"];
  std::vector<int> characters, attributes;
  // The cells go out row by row as two flat lists, the order in which ReadConsole divides the
  // index back into row and column.
  for (const auto& row : state.console.cells) {
    for (const TextCell& cell : row) {
      characters.push_back(cell.ch);
      attributes.push_back(cell.attr);
    }
  }
  console["characters"] = characters;
  console["attributes"] = attributes;
  console["column"] = state.console.column;
  console["row"] = state.console.row;
  console["attribute"] = state.console.attr;
  Json& keyboard = json["keyboard"];
  keyboard["waiting"] = Json::array();
  for (const Keystroke& key : state.keyboard.waiting) keyboard["waiting"].push_back(KeyToken(key));
  // No held key is written as null, since 0 is itself a scan code ReadKeyboard accepts.
  keyboard["heldScanCode"] =
      state.keyboard.heldScanCode ? Json(*state.keyboard.heldScanCode) : Json(nullptr);
  return json;
}

// The palette's 256 entries of three levels.
void ReadPalette(JsonFields& f, const Json& graphics, GraphicsScreen& s) {
  const Json* palette = f.Array(graphics, "palette", 256, 256);
  if (palette == nullptr) return;
  for (std::size_t i = 0; i < 256 && f.ok(); ++i) {
    const Json& entry = (*palette)[i];
    if (!entry.is_array() || entry.size() != 3) {
      f.Fail("palette entry " + std::to_string(i) + " is not three levels");
      return;
    }
    for (std::size_t c = 0; c < 3; ++c) {
      // The range is checked before the value is narrowed to a byte, so 300 is refused and not
      // stored as 44.
      if (!IsWholeNumberIn(entry[c], 0, 63)) {
        f.Fail("palette entry " + std::to_string(i) + " has a level outside 0 to 63");
        return;
      }
      s.palette[i][c] = static_cast<std::uint8_t>(entry[c].get<int>());
    }
  }
}

// The mode, its palette, and the picture's pixels, which must be of its size and colours.
void ReadScreen(JsonFields& f, const Json& graphics, int width, int height,
                const std::vector<std::uint8_t>& pixels, GraphicsScreen& s) {
  // The text has no field for this: a state is captured with a mode open.
  s.open = true;
  s.driver = f.Text(graphics, "driver");
  s.mode = static_cast<int>(f.Number(graphics, "mode", 0, 32767));
  s.width = static_cast<int>(f.Number(graphics, "width", 1, kMaxStateSide));
  s.height = static_cast<int>(f.Number(graphics, "height", 1, kMaxStateSide));
  s.colours = static_cast<int>(f.Number(graphics, "colours", 16, 256));
  // The range above lets through what lies between the two, such as 200, so the pair is tested
  // apart.
  if (f.ok() && s.colours != 16 && s.colours != 256) f.Fail("colours is neither 16 nor 256");
  if (f.ok() && (width != s.width || height != s.height)) {
    f.Fail("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           ", not the mode's " + std::to_string(s.width) + " x " + std::to_string(s.height));
  }
  ReadPalette(f, graphics, s);
  if (!f.ok()) return;
  s.pixels = pixels;
  // The pixels run row by row: at a width of 320, index 645 is named as 5, 2 (645 % 320 and 645 /
  // 320). A refused width has already made ReadScreen return, so the division is never by zero.
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    if (s.pixels[i] >= s.colours) {
      f.Fail("the pixel at " + std::to_string(i % s.width) + ", " + std::to_string(i / s.width) +
             " has colour " + std::to_string(s.pixels[i]) + ", outside the mode's " +
             std::to_string(s.colours));
      return;
    }
  }
}

void ReadGraphicsSettings(JsonFields& f, const Json& graphics, GraphicsSettings& g) {
  g.colour = static_cast<int>(f.Number(graphics, "colour", 0, 255));
  g.lineStyle = static_cast<int>(f.Number(graphics, "lineStyle", SolidLn, UserBitLn));
  g.linePattern = static_cast<std::uint16_t>(f.Number(graphics, "linePattern", 0, 65535));
  g.lineThickness = static_cast<int>(f.Number(graphics, "lineThickness", NormWidth, ThickWidth));
  const Json& text = f.Object(graphics, "text");
  g.text.font = static_cast<int>(f.Number(text, "font", -32768, 32767));
  g.text.direction = static_cast<int>(f.Number(text, "direction", -32768, 32767));
  g.text.charSize = static_cast<int>(f.Number(text, "charSize", -32768, 32767));
  g.text.horiz = static_cast<int>(f.Number(text, "horiz", LeftText, RightText));
  g.text.vert = static_cast<int>(f.Number(text, "vert", BottomText, TopText));
  g.result = static_cast<int>(f.Number(graphics, "result", -32768, 32767));
  g.driverFileName = f.Text(graphics, "driverFileName");
  if (const Json* drivers = f.Array(graphics, "userDrivers", 0, 100)) {
    for (const Json& name : *drivers) {
      if (!name.is_string()) {
        f.Fail("userDrivers holds a name that is not a text");
        return;
      }
      g.userDrivers.push_back(name.get<std::string>());
    }
  }
}

void ReadConsole(JsonFields& f, const Json& console, TextScreen& screen) {
  constexpr std::size_t kCells = static_cast<std::size_t>(kTextColumns) * kTextRows;
  const Json* characters = f.Array(console, "characters", kCells, kCells);
  const Json* attributes = f.Array(console, "attributes", kCells, kCells);
  // f.ok() is tested first because a list that was refused leaves no array to index. It also ends
  // the loop after a bad cell, as the break below leaves just the inner loop over the two lists.
  for (std::size_t i = 0; f.ok() && i < kCells; ++i) {
    for (const Json* field : {characters, attributes}) {
      const Json& value = (*field)[i];
      if (!IsWholeNumberIn(value, 0, 255)) {
        f.Fail("the console holds a value outside 0 to 255");
        break;
      }
    }
    if (f.ok()) {
      // In a screen 80 columns wide, index 165 is row 2, column 5, both counted from 0, while the
      // cursor read below counts from 1.
      screen.cells[i / kTextColumns][i % kTextColumns] =
          TextCell{(*characters)[i].get<std::uint8_t>(), (*attributes)[i].get<std::uint8_t>()};
    }
  }
  screen.column = static_cast<int>(f.Number(console, "column", 1, kTextColumns));
  screen.row = static_cast<int>(f.Number(console, "row", 1, kTextRows));
  screen.attr = static_cast<std::uint8_t>(f.Number(console, "attribute", 0, 255));
}

void ReadKeyboard(JsonFields& f, const Json& keyboard, KeyboardContents& contents) {
  if (const Json* waiting = f.Array(keyboard, "waiting", 0, kKeyBufferRoom)) {
    for (const Json& token : *waiting) {
      const auto key = token.is_string() ? ParseKeyToken(token.get<std::string>()) : std::nullopt;
      if (!key) {
        f.Fail("keyboard waiting holds " + JsonExcerpt(token) + ", which is not a key");
        break;
      }
      contents.waiting.push_back(*key);
    }
  }
  // null stands for no key held and leaves heldScanCode unset.
  if (const Json* held = f.Find(keyboard, "heldScanCode"); held != nullptr && !held->is_null()) {
    contents.heldScanCode = static_cast<std::uint8_t>(f.Number(keyboard, "heldScanCode", 0, 255));
  }
}

// The platform's part, each field checked, and the program's part as it is.
bool ReadPlatform(const Json& json, int width, int height, const std::vector<std::uint8_t>& pixels,
                  SavedState& state, std::string& error) {
  if (!json.is_object()) {
    error = "the state is not a JSON object";
    return false;
  }
  // One JsonFields carries the fault through the readers below. Reading goes on after a fault, so
  // state may be half filled when this returns false, and the caller must drop it, as
  // ParseStateChunk does.
  JsonFields f(error);
  state.frames = f.Number(json, "frames", 0, kMaxStateFrames);
  state.randSeed = f.Number<std::uint32_t>(json, "RandSeed");
  const Json& graphics = f.Object(json, "graphics");
  ReadScreen(f, graphics, width, height, pixels, state.screen);
  ReadGraphicsSettings(f, graphics, state.settings);
  ReadConsole(f, f.Object(json, "console"), state.console);
  ReadKeyboard(f, f.Object(json, "keyboard"), state.keyboard);
  if (const Json* program = f.Find(json, "program")) state.program = *program;
  return f.ok();
}

// A state of version 2 names the rules it was played by that are not the original's, which
// go to the program with its variables; one of version 1 was played by the original's. A
// program's part of a state file holds no rules of its own.
bool ReadRules(const Json& json, int version, Json& program, std::string& error) {
  // This comes before the version test so that rules inside the program's part are dropped from a
  // version 1 state too, and its loader sees none.
  if (program.is_object()) program.erase(kRulesField);
  if (version < 2) return true;
  const auto rules = json.find(kRulesField);
  // Version 2 stands for at least one changed rule, so an empty object counts as missing.
  if (rules == json.end() || (rules->is_object() && rules->empty())) {
    error = "a state of version 2 without its rules";
    return false;
  }
  if (!ReadRuleSettings(*rules, error)) {
    error = std::string(kRulesField) + ": " + error;
    return false;
  }
  // Undoes the lifting in PlatformJson, so the loader finds the rules among the program's
  // variables.
  if (program.is_object()) program[kRulesField] = *rules;
  return true;
}
}  // namespace

SavedState CaptureState(long long frames, StateKeeper keepProgram) {
  SavedState state;
  state.frames = frames;
  state.randSeed = Platform().RandSeed;
  state.screen = Graphics();
  state.settings = CurrentGraphicsSettings();
  state.console = Platform().Console;
  state.keyboard = CurrentKeyboardContents();
  state.program = Json::object();
  if (keepProgram != nullptr) state.writeProgram = keepProgram();
  return state;
}

std::string StateChunkText(SavedState& state) {
  // The writer is used once and cleared. A second call, or one for a parsed state, takes program
  // as it stands.
  if (state.writeProgram) {
    state.program = Json::object();
    state.writeProgram(state.program);
    state.writeProgram = nullptr;
  }
  Json json = PlatformJson(state);
  // The erase below works on json's copy: state.program keeps its rules, which PlatformJson needs
  // if the state is encoded again.
  Json& program = json["program"] = state.program;
  if (program.is_object()) program.erase(kRulesField);  // the file holds them at its top
  // dump() without an indent gives one line, and the checksum covers those exact bytes, so even
  // reformatting the JSON without changing a value would fail the check.
  const std::string text = json.dump();
  state.checksum = Crc32(text);
  const int version = json.contains(kRulesField) ? kStateVersion : 1;
  return Header(version, state.checksum) + "\n" + text;
}

bool StateTextFits(std::string_view text, std::string& error) {
  if (text.size() <= kMaxStateTextBytes) return true;
  error = "the state is larger than a state can be: " + std::to_string(text.size()) +
          " bytes of text, at most " + std::to_string(kMaxStateTextBytes);
  return false;
}

std::optional<SavedState> ParseStateChunk(std::string_view text, int width, int height,
                                          const std::vector<std::uint8_t>& pixels,
                                          std::string& error) {
  const std::size_t newline = text.find('\n');
  // The version's word, of any size, so that a message names it as written.
  int versionStart = -1, versionEnd = -1;
  unsigned checksum = 0;
  char rest = 0;
  const std::string header(text.substr(0, newline));
  // sscanf returns 1 when the checksum was read and nothing followed it; a further character would
  // fill rest and make it 2. %n and %*s are not counted. In "zotlings state 2 crc32 1a2b3c4d" the
  // marks are 15 and 16, which cut out "2".
  const bool shaped = newline != std::string_view::npos &&
                      std::sscanf(header.c_str(), "zotlings state %n%*s%n crc32 %8x%c",
                                  &versionStart, &versionEnd, &checksum, &rest) == 1;
  const std::string_view versionText =
      shaped ? std::string_view(header).substr(versionStart, versionEnd - versionStart) : "";
  if (!IsSignedWholeNumber(versionText)) {
    error = "the state chunk does not start with 'zotlings state VERSION crc32 CHECKSUM'";
    return std::nullopt;
  }
  const auto version = SignedWholeNumber(versionText);
  if (!version || *version < 1 || *version > kStateVersion) {
    error = "a state of version " + OneLineText(versionText) + ", which this program (version " +
            std::to_string(kStateVersion) + ") cannot read";
    return std::nullopt;
  }
  const std::string_view body = text.substr(newline + 1);
  if (Crc32(body) != checksum) {
    error = "a bad checksum: the state was changed or damaged";
    return std::nullopt;
  }
  const auto json = ParseJson<Json>(body, kStateDepth, "the state is not JSON", error);
  if (!json) return std::nullopt;
  SavedState state;
  state.checksum = checksum;
  if (!ReadPlatform(*json, width, height, pixels, state, error)) return std::nullopt;
  // ReadRules edits state.program, so it must follow ReadPlatform, which copies that part in.
  if (!ReadRules(*json, static_cast<int>(*version), state.program, error)) return std::nullopt;
  return state;
}

void RestorePlatformState(const SavedState& state) {
  Platform().RandSeed = state.randSeed;
  RestoreGraphics(state.screen, state.settings);
  Platform().Console = state.console;
  RestoreKeyboard(state.keyboard);
}

bool PutStateInPlace(const SavedState& state, StateLoader loader, std::string& error) {
  // The copy is taken with no keeper, so it covers the platform's part alone: a loader that
  // refuses must leave the program's own variables untouched.
  const SavedState running = CaptureState(state.frames, nullptr);
  RestorePlatformState(state);
  if (loader == nullptr) {
    error = "the program keeps no states";
  } else if (loader(state.program, error)) {
    return true;
  }
  // Both faults come here, a missing loader and a refusal, since the new platform state is in
  // place by then.
  RestorePlatformState(running);
  return false;
}

}  // namespace zot
