#pragma once
// What the reader of indexed pictures takes, and the reasons it gives for what it does not,
// without libpng: the web page's reader of states gives the same, from a table written at
// build time (tools/make_state_limits.cpp).
#include <cstddef>

namespace zot {

// The largest width and height read back, far beyond any graphics mode.
constexpr unsigned kMaxIndexedPngSide = 4096;
// The most a chunk of a picture read back may take.
constexpr std::size_t kMaxPngChunkBytes = 16u << 20;

constexpr const char* kNotAPng = "not a PNG file";
constexpr const char* kDamagedPng = "a damaged or truncated PNG file";
constexpr const char* kNotIndexedPng = "not an indexed picture of 8 bits a pixel";

}  // namespace zot
