/*
 * Collects input events as JSON objects while a run is played, then writes the finished document
 * as text. Recording methods start their object through add(), which stamps the current frame, so
 * setFrame() has to come before that frame's events. timeline() wraps a copy of the list for
 * writeFile().
 */
#include "platform/input/InputRecorder.h"

#include <fstream>

namespace lw {

namespace {
nlohmann::json pos(glm::vec2 p) { return nlohmann::json::array({p.x, p.y}); }
} // namespace

// The reference points into events_, where the next push_back may move the elements, so callers
// fill in one event before adding another.
nlohmann::json& InputRecorder::add() {
    events_.push_back({{"frame", frame_}});
    return events_.back();
}

void InputRecorder::touch(const char* action, int id, glm::vec2 position) {
    nlohmann::json& e = add();
    e["touch"] = action;
    e["id"] = id;
    e["pos"] = pos(position);
}

void InputRecorder::touchCancel(int id) {
    nlohmann::json& e = add();
    e["touch"] = "cancel";
    e["id"] = id;
}

void InputRecorder::mouse(const char* action, glm::vec2 position) {
    nlohmann::json& e = add();
    e["mouse"] = action;
    e["pos"] = pos(position);
}

void InputRecorder::key(Key key, bool down) {
    nlohmann::json& e = add();
    e["key"] = keyName(key);
    // Written out because a key event without an action reads back as a press, which lets go by
    // itself.
    e["action"] = down ? "down" : "up";
}

void InputRecorder::screen(int width, int height) {
    nlohmann::json& e = add();
    e["screen"] = nlohmann::json::array({width, height});
}

void InputRecorder::interrupted() { add()["interrupted"] = true; }

nlohmann::json InputRecorder::timeline(int screenWidth, int screenHeight, bool touchScreen) const {
    nlohmann::json doc;
    doc["screen"] = nlohmann::json::array({screenWidth, screenHeight});
    doc["touchScreen"] = touchScreen;
    doc["events"] = events_;
    return doc;
}

bool InputRecorder::writeFile(const std::string& path, const nlohmann::json& doc, std::string* error) {
    // One event a line: a recording stays readable and diffs well.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        // Objects iterate in key order; events is held back so that the list ends the file.
        if (key == "events") continue;
        text += std::string(first ? "" : ",\n") + "  " + nlohmann::json(key).dump() + ": " + value.dump();
        first = false;
    }
    text += std::string(first ? "" : ",\n") + "  \"events\": [";
    const nlohmann::json& events = doc.contains("events") ? doc["events"] : nlohmann::json::array();
    for (size_t i = 0; i < events.size(); ++i) text += std::string(i ? ",\n    " : "\n    ") + events[i].dump();
    text += events.empty() ? "]\n}\n" : "\n  ]\n}\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace lw
