/*
 * Walks the value depth first and appends each part to one string, with Append calling itself for
 * what objects and arrays hold. Strings are escaped here and not by the library, so bytes that are
 * not valid UTF-8 pass through unchanged.
 */
#include "port/outputs/json_text.h"

namespace zot {

namespace {
void AppendString(const std::string& s, std::string& out) {
  out += '"';
  for (char c : s) {
    // Where char is signed, bytes above 0x7f are negative and would otherwise pass for control
    // codes.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char* hex = "0123456789abcdef";
      // The two halves of the byte give the last two hex digits: a newline, 0x0a, gives 0 and a.
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void Append(const nlohmann::ordered_json& value, std::string& out) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::object: {
      out += '{';
      // Empty before the first member, so an empty object comes out as {}.
      const char* separator = "";
      for (const auto& [key, member] : value.items()) {
        out += separator;
        AppendString(key, out);
        out += ": ";
        Append(member, out);
        separator = ", ";
      }
      out += '}';
      return;
    }
    case Type::array: {
      out += '[';
      const char* separator = "";
      for (const auto& element : value) {
        out += separator;
        Append(element, out);
        separator = ", ";
      }
      out += ']';
      return;
    }
    case Type::string: AppendString(value.get_ref<const std::string&>(), out); return;
    case Type::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
    case Type::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
    default: out += value.dump(); return;  // booleans, null and any fraction
  }
}
}  // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
  std::string out;
  Append(value, out);
  return out;
}

}  // namespace zot
