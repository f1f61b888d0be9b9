#include "port/displays/web_inspector.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "common/zotling_events.h"
#include "common/zotling_look.h"
#include "port/outputs/json_text.h"

EM_JS(void, zotlings_inspection, (const char* json),
      { Module.zotlingsPage.inspection(JSON.parse(UTF8ToString(json))); });

namespace zot {

namespace {
std::deque<InspectorAsk> asks;
// Clicks come no faster than a hand can make them; the room stops a runaway script.
constexpr std::size_t kAskRoom = 16;
}  // namespace

void AskInspector(const InspectorAsk& ask) {
  if (asks.size() < kAskRoom) asks.push_back(ask);
}

bool InspectorAsked() { return !asks.empty(); }

void TakeInspectorAsks(DisplayReports& reports) {
  while (!asks.empty()) {
    // Copied and taken off before the report, so that a report which throws or comes back here
    // doesn't meet the same ask again.
    const InspectorAsk ask = asks.front();
    asks.pop_front();
    reports.UserInspects(ask);
  }
}

namespace {
// The slot's fields that the page's inspector shows, under the table's names.
constexpr std::pair<SlotField, int ZotlingLook::*> kLookNumbers[] = {
    {SlotField::PosX, &ZotlingLook::x},
    {SlotField::PosY, &ZotlingLook::y},
    {SlotField::BodyColour, &ZotlingLook::bodyColour},
    {SlotField::Age, &ZotlingLook::age},
    {SlotField::Satiety, &ZotlingLook::satiety},
    {SlotField::Sight, &ZotlingLook::sight},
    {SlotField::FoodX, &ZotlingLook::foodX},
    {SlotField::FoodY, &ZotlingLook::foodY}};
constexpr std::pair<SlotField, bool ZotlingLook::*> kLookFlags[] = {
    {SlotField::FoodTargeted, &ZotlingLook::foodTargeted},
    {SlotField::MateFound, &ZotlingLook::mateFound},
    {SlotField::PreyFound, &ZotlingLook::preyFound}};
}  // namespace

std::string InspectionJson(const InspectionView& view) {
  nlohmann::ordered_json json;
  json["number"] = view.number;
  json["answer"] = view.answer;
  if (view.number != 0) {
    const ZotlingLook& look = view.look;
    json["parent"] = view.parent;
    json["generation"] = view.generation;
    json["children"] = view.children;
    json["born"] = view.born;
    json["frame"] = view.frame;
    json["alive"] = view.alive;
    json["looked"] = view.looked;
    json["died"] = view.died;
    json["cause"] = view.cause;
    json["parentAlive"] = view.parentAlive;
    json["childAlive"] = view.childAlive;
    json["slot"] = look.slot;
    for (const auto& [field, value] : kLookNumbers) json[FieldName(field)] = look.*value;
    for (const auto& [field, flag] : kLookFlags) json[FieldName(field)] = look.*flag ? 1 : 0;
    json["doing"] = WhatItDoes(look);
  }
  return JsonText(json);
}

void ShowInspectionInPage(const std::string& json) { zotlings_inspection(json.c_str()); }

}  // namespace zot

// What inspector.js asks: kind as InspectorAsk::Kind numbers it, the world's pixel under the
// pointer, the reach, and a number.
extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_inspector_ask(int kind, int x, int y, int reach,
                                                            double number) {
  using Kind = zot::InspectorAsk::Kind;
  if (kind < 0 || kind > static_cast<int>(Kind::Clear) || std::isnan(number)) return;
  zot::AskInspector({static_cast<Kind>(kind), x, y, reach,
                     static_cast<long long>(std::clamp(number, 0.0, 1e15))});
}
