#pragma once
// Reading the fields of a JSON document, each checked against what it may hold. The first
// fault is kept, in words that name its field, and every read after it finds nothing: a
// reader reads on without checking each field and asks once, at the end, whether all were
// good. What a read gives after a fault is only a placeholder.
#include <concepts>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/json_parse.h"

namespace zot {

class JsonFields {
 public:
  using Json = nlohmann::ordered_json;
  // An array of any length, for Array and Numbers.
  static constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

  // The first fault goes into error.
  explicit JsonFields(std::string& error) : error_(error) {}
  bool ok() const { return ok_; }

  // The field; nullptr when it is missing or object is not an object.
  const Json* Find(const Json& object, const char* name);
  // The field, to read fields of it; when it is missing, an empty object.
  const Json& Object(const Json& object, const char* name);
  // A whole number from low to high; low when it is not.
  long long Number(const Json& object, const char* name, long long low, long long high);
  template <std::integral T>
  T Number(const Json& object, const char* name) {
    return static_cast<T>(
        Number(object, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
  std::string Text(const Json& object, const char* name);
  // An array of low to high values; nullptr when it is not.
  const Json* Array(const Json& object, const char* name, std::size_t low, std::size_t high);
  // An array of length whole numbers, each from low to high (by default, T's whole range).
  template <std::integral T>
  std::vector<T> Numbers(const Json& object, const char* name, std::size_t length,
                         long long low = std::numeric_limits<T>::min(),
                         long long high = std::numeric_limits<T>::max()) {
    const Json* array = Array(object, name, length == kAnyLength ? 0 : length, length);
    if (array == nullptr) return {};
    std::vector<T> numbers;
    numbers.reserve(array->size());
    for (const Json& value : *array) {
      if (!IsWholeNumberIn(value, low, high)) {
        Fail(std::string(name) + " holds a value outside " + std::to_string(low) + " to " +
             std::to_string(high));
        return {};
      }
      numbers.push_back(static_cast<T>(value.get<long long>()));
    }
    return numbers;
  }

  // Keeps why, unless a fault came first; nullptr, for the reads that fail with it.
  std::nullptr_t Fail(const std::string& why);

 private:
  std::string& error_;
  bool ok_ = true;
};

}  // namespace zot
