#pragma once
// The desktop game: the App in a GLFW window, with real frame time, mouse and
// keyboard input, the SQLite preference store and OpenAL sound.
//
// Supports: the run options (content folder, scene, seed, store, --set);
//           --frames N / --seconds S to stop on its own (smoke tests); mouse
//           (left button), Escape, arrows, WASD, Space and Enter; resizing
//           and high-density screens.
// Lacks:    the headless runner's options (--input, --dump, --screenshot, ...).
#include "platform/app/RunOptions.h"

#include <functional>

namespace lw {

class World;

// Draws one frame of `world` into the current framebuffer, `width` x `height`
// pixels, with the viewport already set. Called after the world's frame.
using RenderFrame = std::function<void(World& world, int width, int height)>;

// runDesktop's result when no window can be opened (no display, no GLES 3):
// the caller can fall back to the headless runner or the web build.
inline constexpr int kNoDisplayExitCode = 3;

// The picture until the renderer draws the scene: the whole framebuffer in the
// main camera's background colour, or the sky colour (0.35, 0.6, 0.9) when the
// scene has no main camera.
void clearToBackground(World& world, int width, int height);

// Opens the window and runs until it is closed (or until options.frames frames
// / options.seconds seconds have passed, when given). Exit codes: 0 ok, 1 bad
// content or scene, 2 a bad --set, kNoDisplayExitCode with the log line
// "[desktop] no display: <reason>" when no window can be opened.
int runDesktop(const RunOptions& options, const RenderFrame& renderFrame = clearToBackground);

} // namespace lw
