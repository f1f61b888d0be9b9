#pragma once
// The inspector's panel that the window shows beside the picture: the selected Zotling's
// number, family, values and what it goes after, or when and how it died, with its 21 x 21
// surroundings enlarged; and the ring that marks it on the picture. The window's own
// drawing: the world's pixels never change for it.
#include <cstdint>
#include <string>
#include <vector>

#include "port/displays/inspector_view.h"
#include "port/displays/window_layout.h"
#include "port/outputs/screen_picture.h"

namespace zot {

constexpr int kInspectorPanelWidth = 240;
constexpr int kInspectorPanelHeight = 480;
// Where the panel's lines of text begin, each kInspectorLineStep under the one before, in
// the platform's 8 x 8 font from kInspectorTextLeft on.
constexpr int kInspectorTextLeft = 8;
constexpr int kInspectorLineTop = 22;
constexpr int kInspectorLineStep = 11;
constexpr int kSurroundings = 21;  // the pixels across of the surroundings shown

namespace inspector_colours {
constexpr std::uint32_t kBackground = 0x16202C;
constexpr std::uint32_t kText = 0xD2D2DC;
constexpr std::uint32_t kTitle = 0xFFFFFF;
constexpr std::uint32_t kDead = 0xFF8080;
constexpr std::uint32_t kHint = 0x8C96A8;
constexpr std::uint32_t kRing = 0x00FFC8;  // the ring on the picture, and the centre's frame
constexpr std::uint32_t kRingShade = 0x002018;
}  // namespace inspector_colours

// The panel beside the picture, as high as it, the layout widened for it.
void AddInspectorPanel(WindowLayout& layout);

// The panel's lines of text, from the top.
std::vector<std::string> InspectorLines(const InspectionView& view);

// The panel: kInspectorPanelWidth x kInspectorPanelHeight 0xRRGGBB pixels, row by row, with
// the surroundings cut from the picture shown.
void DrawInspectorPanel(const InspectionView& view, const ScreenPicture& picture,
                        std::vector<std::uint32_t>& pixels);

}  // namespace zot
