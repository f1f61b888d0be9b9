#pragma once
// Numbers and text as the SVG charts of the port write them.
#include <cmath>
#include <sstream>
#include <string>

namespace zot {

// A coordinate or value to a tenth.
inline std::string SvgNumber(double value) {
  std::ostringstream text;
  text << std::round(value * 10) / 10;
  return text.str();
}

// Text with the characters of XML's markup escaped and control codes as blanks.
inline std::string SvgEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

}  // namespace zot
