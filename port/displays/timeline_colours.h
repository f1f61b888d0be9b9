#pragma once
// The timeline's colours, as 0xRRGGBB, for the window's panel and the page alike: the page
// has them from a script written at build time from this list (tools/make_timeline_colours).
// COLOUR(constant, the page's name, 0xRRGGBB).
#include <cstdint>
#include <string_view>

#define ZOT_TIMELINE_COLOURS(COLOUR)                                             \
  COLOUR(kBackground, background, 0x1A1A2A)                                      \
  COLOUR(kBorder, border, 0x505070)                                              \
  COLOUR(kText, text, 0xD2D2DC)                                                  \
  COLOUR(kFood, food, 0x2E8C46)                                                  \
  COLOUR(kPopulation, population, 0xF0C040)                                      \
  /* The kept future, after the frame shown, is drawn dimmer. */                 \
  COLOUR(kFutureBackground, futureBackground, 0x2A2A48)                          \
  COLOUR(kFutureFood, futureFood, 0x1E5030)                                      \
  COLOUR(kFuturePopulation, futurePopulation, 0x96783A)                          \
  COLOUR(kWorldStart, worldStart, 0x8C8CAA)                                      \
  COLOUR(kLoad, load, 0xFF9A3C) /* a state the user loaded */                    \
  COLOUR(kFutureEnd, futureEnd, 0xC85AC8)                                        \
  COLOUR(kShown, shown, 0xFAFAFA)       /* the frame shown, as the world runs */ \
  COLOUR(kGoneBack, goneBack, 0x50DCFF) /* waiting where it was gone to */       \
  COLOUR(kBirths, births, 0x6EB4FF)                                              \
  COLOUR(kDeaths, deaths, 0xE8605A)                                              \
  COLOUR(kGrid, grid, 0x34344E)       /* the scales' round marks */              \
  COLOUR(kPointer, pointer, 0xA0A0B4) /* the column under the pointer */         \
  COLOUR(kReadout, readout, 0x0C0C16) /* behind the readout's text */

namespace zot {

namespace timeline_colours {
#define ZOT_TIMELINE_COLOUR_CONSTANT(constant, name, rgb) constexpr std::uint32_t constant = rgb;
ZOT_TIMELINE_COLOURS(ZOT_TIMELINE_COLOUR_CONSTANT)
#undef ZOT_TIMELINE_COLOUR_CONSTANT
}  // namespace timeline_colours

struct NamedTimelineColour {
  std::string_view name;
  std::uint32_t rgb;
};
inline constexpr NamedTimelineColour kTimelineColours[] = {
#define ZOT_TIMELINE_COLOUR_ENTRY(constant, name, rgb) {#name, rgb},
    ZOT_TIMELINE_COLOURS(ZOT_TIMELINE_COLOUR_ENTRY)
#undef ZOT_TIMELINE_COLOUR_ENTRY
};

}  // namespace zot
