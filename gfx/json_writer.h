/*
 * Appends JSON to one string as the calls arrive, so the order of calls is the order of the text.
 * Keys and values first pass Separate, which decides on a comma from a stack with one flag per
 * open container. The caller pairs each Begin with its End, and gives a Key before each value in
 * an object.
 */
#pragma once
// A small streaming JSON writer for the state dump.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zot {

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key) {
    Separate();
    String(key);
    out_ += ": ";
    afterKey_ = true;
  }
  void Number(long long value) {
    Separate();
    out_ += std::to_string(value);
  }
  void Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
  }
  void Null() {
    Separate();
    out_ += "null";
  }
  void Text(std::string_view value) {
    Separate();
    String(value);
  }
  template <typename T>
  void NumberArray(const T* values, std::size_t count) {
    BeginArray();
    for (std::size_t i = 0; i < count; ++i) {
      Number(static_cast<long long>(values[i]));
    }
    EndArray();
  }
  const std::string& str() const { return out_; }

 private:
  void Open(char c) {
    Separate();
    out_ += c;
    first_.push_back(true);
  }
  // Needs an open container. The parent's flag was cleared when this one was opened, so the next
  // sibling gets its comma.
  void Close(char c) {
    first_.pop_back();
    out_ += c;
  }
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_.empty()) {
      if (!first_.back()) {
        out_ += ", ";
      }
      first_.back() = false;
    }
  }
  void String(std::string_view s) {
    out_ += '"';
    for (char c : s) {
      // Unsigned, so that bytes of 0x80 and up are not negative and taken for control characters.
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (u < 0x20) {
        static const char* hex = "0123456789abcdef";
        out_ += "\\u00";
        out_ += hex[u >> 4];
        out_ += hex[u & 15];
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace zot
