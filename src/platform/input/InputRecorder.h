#pragma once
// Writes down every raw event an InputBuilder receives, frame by frame, so a
// run can be played again exactly: the result is an input timeline (see
// docs/input-timeline.md) of single touch, mouse, key and screen events, each
// at the frame it arrived in. Replaying it feeds the builder the same calls in
// the same frames and order, whatever produced them (a finger, a keyboard, a
// script or a program steering the car).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/InputState.h"

namespace lw {

class InputRecorder {
public:
    // The frame the following events belong to (the frame loop's frame number).
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t frame() const { return frame_; }

    void touch(const char* action, int id, glm::vec2 position);
    void touchCancel(int id);
    void mouse(const char* action, glm::vec2 position);
    void key(Key key, bool down);
    void screen(int width, int height);
    void interrupted();

    std::size_t eventCount() const { return events_.size(); }
    const nlohmann::json& events() const { return events_; }

    // A whole timeline document for a screen of this size and kind.
    nlohmann::json timeline(int screenWidth, int screenHeight, bool touchScreen) const;

    // Writes a timeline document one event a line, so a recording stays
    // readable and diffs well. False and *error when the file cannot be written.
    static bool writeFile(const std::string& path, const nlohmann::json& doc, std::string* error);

private:
    nlohmann::json& add();

    std::uint64_t frame_ = 0;
    nlohmann::json events_ = nlohmann::json::array();
};

} // namespace lw
