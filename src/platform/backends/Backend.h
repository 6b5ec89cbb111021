#pragma once
// What a platform supplies to run the game: the one contract every backend
// fulfils. The App (platform/app/App.h) owns the start-up order and the frame
// loop; a backend only answers these calls. Adding a platform is implementing
// this header and a few lines of main() that drive App::tick().
//
// | what              | desktop (GLFW)             | web (Emscripten)              | headless                     |
// |-------------------|----------------------------|-------------------------------|------------------------------|
// | events → builder  | mouse, keys, resize        | touch, mouse, keys, canvas    | timeline, driver (autopilot) |
// | screen size       | framebuffer pixels         | canvas × device pixel ratio   | --screen or the timeline's   |
// | clock             | glfwGetTime                | emscripten_get_now            | steady clock (frames: × dt)  |
// | frame pacing      | real frame time, vsync     | FramePacer: ≤ 60 a second     | fixed dt, as fast as it goes |
// | present           | GL renderer, swap          | GL renderer (context may die) | nothing (--screenshot: EGL)  |
// | store             | SQLite file                | localStorage                  | SQLite file or memory        |
// | audio             | OpenAL                     | Web Audio (WebAudioBackend)   | recording                    |
// | run ends          | window closed, --frames/-s | never (the page closes)       | --frames / --seconds         |
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lw {

class AudioBackend;
class InputBuilder;
class PrefStore;
class World;

class Backend {
public:
    virtual ~Backend() = default;

    // The preference store to install for the run; null keeps the installed
    // one (an in-process run that set up its own). *notice: what the player
    // should be told about the store (a damaged file kept aside), or empty.
    virtual std::unique_ptr<PrefStore> openStore(std::string* notice) = 0;
    // The sound device for the run; null keeps the installed one (or the
    // silent fallback).
    virtual std::unique_ptr<AudioBackend> openAudio() = 0;
    // Screen size in pixels and whether it is a touch screen, set on the
    // builder before the first scene's hooks run.
    virtual void describeScreen(InputBuilder& input) = 0;
    // Feeds the events that arrived since the last frame into the builder
    // (backends with event callbacks have fed them already). `frame`: the
    // number of the frame about to run. False: the run is over (the window
    // was closed).
    virtual bool pollEvents(InputBuilder& input, World& world, std::uint64_t frame) = 0;
    // Seconds on a steady clock: start-up timings and the per-frame budget
    // for making sounds.
    virtual double now() const = 0;
    // Frame pacing: the frame time (seconds) to run the next frame with, or
    // nothing when this turn of the loop runs no frame.
    virtual std::optional<double> nextFrameTime() = 0;
    // Shows the frame just run: draws it and presents, or nothing.
    virtual void present(World& world) = 0;
};

} // namespace lw
