#include "common/json_fields.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;

std::string Lengths(std::size_t low, std::size_t high) {
  if (low == high) return std::to_string(low);
  if (low == 0 && high == JsonFields::kAnyLength) return "any number of";
  return std::to_string(low) + " to " + std::to_string(high);
}
}  // namespace

const Json* JsonFields::Find(const Json& object, const char* name) {
  if (!ok_) return nullptr;
  if (!object.is_object() || !object.contains(name)) {
    return Fail(std::string(name) + " is missing");
  }
  return &object.at(name);
}

const Json& JsonFields::Object(const Json& object, const char* name) {
  static const Json kEmpty = Json::object();
  const Json* field = Find(object, name);
  return field != nullptr ? *field : kEmpty;
}

long long JsonFields::Number(const Json& object, const char* name, long long low, long long high) {
  const Json* value = Find(object, name);
  if (value == nullptr) return low;
  if (!IsWholeNumberIn(*value, low, high)) {
    Fail(std::string(name) + " is not a whole number from " + std::to_string(low) + " to " +
         std::to_string(high));
    return low;
  }
  return value->get<long long>();
}

std::string JsonFields::Text(const Json& object, const char* name) {
  const Json* value = Find(object, name);
  if (value == nullptr) return {};
  if (!value->is_string()) {
    Fail(std::string(name) + " is not a text");
    return {};
  }
  return value->get<std::string>();
}

const Json* JsonFields::Array(const Json& object, const char* name, std::size_t low,
                              std::size_t high) {
  const Json* value = Find(object, name);
  if (value == nullptr) return nullptr;
  if (!value->is_array() || value->size() < low || value->size() > high) {
    return Fail(std::string(name) + " is not an array of " + Lengths(low, high) + " values");
  }
  return value;
}

std::nullptr_t JsonFields::Fail(const std::string& why) {
  if (ok_) error_ = why;
  ok_ = false;
  return nullptr;
}

}  // namespace zot
