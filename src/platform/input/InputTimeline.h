#pragma once
// A scripted input session for headless runs and tests: a JSON list of input
// events, each due at a frame number or at a time, played into an InputBuilder as
// the frames go by. The format is described in docs/input-timeline.md.
//
// The frame loop calls feed() in its input step, before the builder's snapshot, so
// an event at frame 40 is part of frame 40's input.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/input/InputState.h"

namespace lw {

class InputBuilder;

// How a recorded run was started, kept in its timeline ("run"), so that the
// timeline alone replays it: the runner takes these where its command line
// gives nothing else.
struct TimelineRun {
    std::string scene;                    // empty: not given
    std::uint64_t frames = 0;             // 0: not given
    double dt = 0.0;                      // 0: not given
    std::optional<std::uint32_t> seed;
    std::vector<std::string> assignments; // "FIELD=VALUE", as --set takes them
    bool memoryPrefs = false;             // the run started from an empty preference store
    std::string hash;                     // the state hash at the run's end; empty: not recorded
    std::string statics;                  // the process-wide fields at the start, as JSON text; empty: not recorded
};

class InputTimeline {
public:
    // Time events fire in the first frame whose time has reached theirs; the slack
    // absorbs the rounding of a clock that adds up 1/60 s steps.
    static constexpr double timeSlack = 1e-6;

    // A timeline file larger than this is refused rather than read: recordings
    // of hour-long runs stay far below it.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    // On failure returns nothing and puts one line naming the file, the event
    // (events[i], counted from 0) and the problem into *error, or logs it under
    // "input" when error is null.
    static std::optional<InputTimeline> load(const std::string& path, std::string* error);
    // `source` names the document in messages (usually its file path).
    static std::optional<InputTimeline> parse(const nlohmann::json& doc, std::string source, std::string* error);
    // The text of a timeline file; source names it in messages.
    static std::optional<InputTimeline> parseText(std::string_view text, const std::string& source, std::string* error);

    // Sets up the builder's screen on the first call; then applies, in file order,
    // every event due at or before this frame / time that has not been applied, after
    // the later steps (lift, moves) of taps, swipes and key presses already started.
    void feed(InputBuilder& builder, std::uint64_t frameIndex, double timeSeconds);

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool touchScreen() const { return touchScreen_; }
    const TimelineRun& run() const { return run_; }
    std::size_t eventCount() const { return events_.size(); }
    // Every event and every step of one has been applied.
    bool finished() const;

private:
    enum class Op {
        TouchDown, TouchMove, TouchUp, TouchCancel,
        MouseDown, MouseMove, MouseUp,
        KeyDown, KeyUp,
        Screen, Interrupted,
    };
    struct Action {
        Op op = Op::TouchDown;
        int id = 0;
        glm::vec2 pos{0.0f};
        Key key = Key::Escape;
        glm::ivec2 size{0};
    };
    enum class Kind { Single, Tap, Swipe, KeyPress };
    struct Event {
        bool byTime = false;
        std::uint64_t frame = 0;
        double time = 0.0;
        Kind kind = Kind::Single;
        Action action;                    // Single: the one action; Tap: id and pos; KeyPress: key
        glm::vec2 direction{0.0f};        // Swipe
        std::optional<glm::vec2> from;    // Swipe; the screen centre when absent
        std::optional<float> length;      // Swipe; a quarter of the screen side when absent
        int frames = 3;                   // Swipe: frames spent moving
    };
    friend class TimelineParser;

    void apply(const Event& event, InputBuilder& builder, std::uint64_t frameIndex);
    void run(const Action& action, InputBuilder& builder);
    void later(std::uint64_t frame, const Action& action) { pending_.emplace(frame, action); }

    std::string source_;
    int screenWidth_ = 720;
    int screenHeight_ = 1280;
    bool touchScreen_ = true;
    TimelineRun run_;
    std::vector<Event> events_;           // in file order

    // Playback.
    bool started_ = false;
    std::vector<std::size_t> frameEvents_; // indices into events_, in order
    std::vector<std::size_t> timeEvents_;
    std::size_t nextFrameEvent_ = 0;
    std::size_t nextTimeEvent_ = 0;
    std::multimap<std::uint64_t, Action> pending_; // later steps, by frame; ties keep their order
    glm::ivec2 currentScreen_{0};
};

} // namespace lw
