#pragma once
// The three scans of the current Zotling: Sight random probes each, in the square of side
// 2 * Sight - 1 around it (cut at column 0 and row 0).

namespace zot {

// Records the last probe that saw food (colour 1) and the colour of the last probe.
void ScanForFood();
// Records in MateFound and MateIndex the last live Zotling standing on a probe; a hit on
// the scanning Zotling itself clears MateFound.
void ScanForMate();
// The same for PreyFound and PreyIndex, on a random half of its calls.
void ScanForPrey();

// Makes every probe draw its coordinates one draw at a time (for comparisons).
void UseStraightforwardProbes(bool straightforward);

}  // namespace zot
