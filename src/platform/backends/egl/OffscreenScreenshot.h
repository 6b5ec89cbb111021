#pragma once
// One picture drawn with no display at all and saved as a PNG: the headless
// runner's screenshots.
//
// Supports: any size the offscreen context accepts; a caller-supplied draw.
// Lacks:    anything beyond one frame (for more, keep an EglOffscreenContext).
#include <functional>
#include <string>

namespace lw {

// Creates an offscreen GLES 3 context of width x height pixels, calls
// draw(width, height) with it current and the viewport set, and writes the
// result to `path` upright. False and *error set (for the caller to report)
// when no context can be made or the file cannot be written.
bool renderOffscreenPng(int width, int height, const std::function<void(int w, int h)>& draw,
                        const std::string& path, std::string* error);

} // namespace lw
