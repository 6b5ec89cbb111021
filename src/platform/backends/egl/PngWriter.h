#pragma once
// PNG files from the RGBA8 pixels GL reads back.
//
// Supports: 8-bit RGBA, rows given bottom-up as glReadPixels returns them; the
//           file is written upright (its first row is the top of the picture).
// Lacks:    reading PNGs, other pixel formats.
#include <cstdint>
#include <string>
#include <vector>

namespace lw {

// Writes `rowsBottomUp` (width * height * 4 bytes, row 0 = the bottom) to `path`.
// False and *error set when the size does not match the data or the file
// cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rowsBottomUp,
              std::string* error);

} // namespace lw
