/*
 * Turns a JSON timeline into a checked list of events and plays it into an InputBuilder. load(),
 * parseText() and parse() form a chain, and a TimelineParser fills the timeline or stops at the
 * first problem. parse() then splits the events into those due by frame and those due by time. On
 * each call feed() runs what is due: apply() does an event's first step at once and leaves the
 * later steps of taps, swipes and key presses in pending_ for following calls. Feeding has to come
 * before the frame's snapshot() for that frame to show the events.
 */
#include "platform/input/InputTimeline.h"

#include "platform/core/Content.h"
#include "platform/core/File.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/input/InputBuilder.h"

namespace lw {

using nlohmann::json;

// Reads one timeline document. Each check that fails leaves one message in
// `problem`, and parsing stops there: one clear line beats a cascade.
class TimelineParser {
public:
    // Keeps a reference, so the timeline must outlive the parser. It is filled in place while the
    // document is being checked.
    explicit TimelineParser(InputTimeline& out) : out_(out) {}

    bool document(const json& doc);
    const std::string& problem() const { return problem_; }

private:
    static constexpr int maxScreenSide = 16384;
    static constexpr int maxSwipeFrames = 600;

    // where_ names the place being read, giving messages such as: events[3]: missing "pos" for
    // touch down. The result is false in every case, so a check can end with return fail(...).
    bool fail(std::string what) {
        problem_ = where_.empty() ? std::move(what) : where_ + ": " + std::move(what);
        return false;
    }
    bool event(const json& e);
    bool run(const json& r);
    bool when(const json& e, InputTimeline::Event& ev);
    bool onlyFields(const json& e, const char* kind, std::initializer_list<const char*> allowed);
    bool position(const json& v, const char* field, glm::vec2& out);
    bool size(const json& v, const char* field, glm::ivec2& out);
    bool touchId(const json& e, int& out);
    bool wholeNumber(const json& v, const char* field, std::uint64_t max, std::uint64_t& out);

    InputTimeline& out_;
    std::string where_;
    std::string problem_;
    // Frames and times are kept in order separately, as nothing here converts one into the other:
    // frame 10, time 0.1, frame 12 is accepted.
    std::optional<std::uint64_t> lastFrame_;
    std::optional<double> lastTime_;
    std::size_t lastFrameIndex_ = 0;
    std::size_t lastTimeIndex_ = 0;
};

// Takes JSON integers only, so 5.0 is refused along with -1. A document built in code can hold a
// non-negative value as a signed integer, which is why both integer kinds are handled. On failure
// out is left as it was.
bool TimelineParser::wholeNumber(const json& v, const char* field, std::uint64_t max, std::uint64_t& out) {
    std::uint64_t n = 0;
    if (v.is_number_unsigned())
        n = v.get<std::uint64_t>();
    else if (!v.is_number_integer() || v.get<std::int64_t>() < 0)
        return fail(std::string("\"") + field + "\" must be a whole number of at least 0, got " + jsonPreview(v));
    else
        n = std::uint64_t(v.get<std::int64_t>());
    if (n > max) return fail(std::string("\"") + field + "\" is " + jsonPreview(v) + ", more than " + std::to_string(max));
    out = n;
    return true;
}

// Only the shape and the range of the numbers are checked: negative coordinates and points outside
// the screen pass.
bool TimelineParser::position(const json& v, const char* field, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return fail(std::string("\"") + field + "\" must be [x, y] in pixels, got " + jsonPreview(v));
    out = {v[0].get<float>(), v[1].get<float>()};
    // Tested after the conversion, because a number such as 1e39 is finite as a double but too
    // large for a float.
    if (!std::isfinite(out.x) || !std::isfinite(out.y))
        return fail(std::string("\"") + field + "\" is out of range: " + jsonPreview(v));
    return true;
}

bool TimelineParser::size(const json& v, const char* field, glm::ivec2& out) {
    std::uint64_t w = 0, h = 0;
    if (!v.is_array() || v.size() != 2)
        return fail(std::string("\"") + field + "\" must be [width, height] in pixels, got " + jsonPreview(v));
    // The limit also makes the casts to int below lossless. Zero passes wholeNumber(), so it needs
    // the separate test that follows.
    if (!wholeNumber(v[0], field, maxScreenSide, w) || !wholeNumber(v[1], field, maxScreenSide, h)) return false;
    if (w == 0 || h == 0) return fail(std::string("\"") + field + "\" must have both sides above 0, got " + jsonPreview(v));
    out = {int(w), int(h)};
    return true;
}

// A missing id means finger 0, so a timeline that uses one finger at a time need not number it.
bool TimelineParser::touchId(const json& e, int& out) {
    out = 0;
    if (!e.contains("id")) return true;
    std::uint64_t id = 0;
    if (!wholeNumber(e["id"], "id", std::uint64_t(std::numeric_limits<int>::max()), id)) return false;
    out = int(id);
    return true;
}

// Refuses fields the event's kind does not use, so a misspelt name is reported instead of being
// silently ignored.
bool TimelineParser::onlyFields(const json& e, const char* kind, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : e.items()) {
        if (key == "frame" || key == "time" || key == "comment" || key == kind) continue;
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) return fail("unknown field \"" + key + "\" for a " + kind + " event");
    }
    return true;
}

bool TimelineParser::when(const json& e, InputTimeline::Event& ev) {
    const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
    // Equal flags mean that both were given or neither was; hasFrame then tells which message
    // fits.
    if (hasFrame == hasTime) return fail(hasFrame ? "has both \"frame\" and \"time\"; give one"
                                                  : "missing \"frame\" or \"time\"");
    // event() appends only after its checks have passed, so the current size is the index this
    // event will have.
    const std::size_t index = out_.events_.size();
    if (hasFrame) {
        if (!wholeNumber(e["frame"], "frame", std::numeric_limits<std::uint64_t>::max(), ev.frame)) return false;
        // Equal frames are allowed, and such events run in the order they are listed. feed()
        // relies on the order checked here, since it looks only at the next event that has not
        // run.
        if (lastFrame_ && ev.frame < *lastFrame_)
            return fail("frame " + std::to_string(ev.frame) + " comes before frame " + std::to_string(*lastFrame_) +
                        " of events[" + std::to_string(lastFrameIndex_) + "]; events must be in order");
        lastFrame_ = ev.frame;
        lastFrameIndex_ = index;
        return true;
    }
    const json& t = e["time"];
    // The negated comparison also refuses NaN, for which >= is false.
    if (!t.is_number() || !(t.get<double>() >= 0.0) || !std::isfinite(t.get<double>()))
        return fail("\"time\" must be a number of seconds, at least 0, got " + jsonPreview(t));
    ev.byTime = true;
    ev.time = t.get<double>();
    if (lastTime_ && ev.time < *lastTime_) {
        std::ostringstream m;
        m << "time " << ev.time << " comes before time " << *lastTime_ << " of events[" << lastTimeIndex_
          << "]; events must be in order";
        return fail(m.str());
    }
    lastTime_ = ev.time;
    lastTimeIndex_ = index;
    return true;
}

// Finds the event's kind, reads when it is due, then checks the fields that belong to the kind.
// Nothing is appended to the timeline until all of that has passed.
bool TimelineParser::event(const json& e) {
    using Op = InputTimeline::Op;
    using Kind = InputTimeline::Kind;
    if (!e.is_object()) return fail("must be an object like {\"frame\": 10, \"tap\": [400, 640]}, got " + jsonPreview(e));

    static constexpr const char* kinds[] = {"touch", "mouse", "key", "tap", "swipe", "screen", "interrupted"};
    const char* kind = nullptr;
    // The search goes on after a match, so an event with both a tap and a key is refused rather
    // than played as whichever is listed first.
    for (const char* k : kinds) {
        if (!e.contains(k)) continue;
        if (kind) return fail(std::string("has two event kinds, \"") + kind + "\" and \"" + k + "\"; give one");
        kind = k;
    }
    if (!kind) return fail("unknown event kind: expected one of touch, mouse, key, tap, swipe, screen, interrupted");

    InputTimeline::Event ev;
    if (!when(e, ev)) return false;
    const std::string_view k = kind;
    const json& value = e[kind];

    if (k == "touch" || k == "mouse") {
        const bool touch = k == "touch";
        if (!onlyFields(e, kind, touch ? std::initializer_list<const char*>{"id", "pos"}
                                       : std::initializer_list<const char*>{"pos"}))
            return false;
        // The builder drops mouse events on a touch screen and rejects touches without one, so a
        // mismatched event would have no effect on the game. It is refused here, where the message
        // can say which event it was.
        if (touch != out_.touchScreen_)
            return fail(touch ? "touch events need \"touchScreen\": true (use \"mouse\" for a desktop timeline)"
                              : "mouse events need \"touchScreen\": false (use \"touch\" on a touch screen)");
        // A value that is not text becomes an empty string, which matches no action and ends in
        // the same message as a wrong word.
        const std::string action = value.is_string() ? value.get<std::string>() : std::string();
        Op op;
        if (action == "down") op = touch ? Op::TouchDown : Op::MouseDown;
        else if (action == "move") op = touch ? Op::TouchMove : Op::MouseMove;
        else if (action == "up") op = touch ? Op::TouchUp : Op::MouseUp;
        else if (action == "cancel" && touch) op = Op::TouchCancel;
        else
            return fail(std::string("\"") + kind + "\" must be " +
                        (touch ? "\"down\", \"move\", \"up\" or \"cancel\"" : "\"down\", \"move\" or \"up\"") +
                        ", got " + jsonPreview(value));
        ev.action.op = op;
        if (touch && !touchId(e, ev.action.id)) return false;
        // The builder cancels a touch by id alone, so cancel needs no position; one given with it
        // is allowed but not read.
        if (op != Op::TouchCancel) {
            if (!e.contains("pos")) return fail(std::string("missing \"pos\" for ") + kind + " " + action);
            if (!position(e["pos"], "pos", ev.action.pos)) return false;
        }
    } else if (k == "key") {
        if (!onlyFields(e, kind, {"action"})) return false;
        const std::optional<Key> key = value.is_string() ? keyFromName(value.get<std::string>()) : std::nullopt;
        if (!key)
            return fail("\"key\" must be one of Escape, Left, Right, Up, Down, A, D, W, S, Space, Enter, Pause, got " +
                        jsonPreview(value));
        ev.action.key = *key;
        // With no action, or with press, the key goes down and is let go in the following frame.
        // The actions down and up become single steps, which lets a timeline hold a key for
        // longer.
        ev.kind = Kind::KeyPress;
        if (e.contains("action")) {
            const json& a = e["action"];
            const std::string action = a.is_string() ? a.get<std::string>() : std::string();
            if (action == "down") {
                ev.kind = Kind::Single;
                ev.action.op = Op::KeyDown;
            } else if (action == "up") {
                ev.kind = Kind::Single;
                ev.action.op = Op::KeyUp;
            } else if (action != "press") {
                return fail("\"action\" must be \"press\", \"down\" or \"up\", got " + jsonPreview(a));
            }
        }
    } else if (k == "tap") {
        if (!onlyFields(e, kind, {"id"})) return false;
        ev.kind = Kind::Tap;
        if (!position(value, "tap", ev.action.pos) || !touchId(e, ev.action.id)) return false;
    } else if (k == "swipe") {
        if (!onlyFields(e, kind, {"id", "from", "length", "frames"})) return false;
        ev.kind = Kind::Swipe;
        const std::string dir = value.is_string() ? value.get<std::string>() : std::string();
        if (dir == "left") ev.direction = {-1.0f, 0.0f};
        else if (dir == "right") ev.direction = {1.0f, 0.0f};
        else if (dir == "up") ev.direction = {0.0f, 1.0f};
        else if (dir == "down") ev.direction = {0.0f, -1.0f};
        else return fail("\"swipe\" must be \"left\", \"right\", \"up\" or \"down\", got " + jsonPreview(value));
        if (!touchId(e, ev.action.id)) return false;
        // A missing start or length stays unset until apply(), because the default depends on the
        // screen size when the swipe starts, and an earlier screen event may have changed that.
        if (e.contains("from")) {
            glm::vec2 from;
            if (!position(e["from"], "from", from)) return false;
            ev.from = from;
        }
        if (e.contains("length")) {
            const json& l = e["length"];
            // The sign is tested on the double and the range on the float that is stored: 1e39
            // passes the first test and fails the second.
            if (!l.is_number() || !(l.get<double>() > 0.0) || !std::isfinite(l.get<float>()))
                return fail("\"length\" must be a number of pixels above 0, got " + jsonPreview(l));
            ev.length = l.get<float>();
        }
        if (e.contains("frames")) {
            std::uint64_t frames = 0;
            if (!wholeNumber(e["frames"], "frames", maxSwipeFrames, frames)) return false;
            // apply() divides by this count, so 0 must not get through.
            if (frames == 0) return fail("\"frames\" must be at least 1");
            ev.frames = int(frames);
        }
    } else if (k == "interrupted") {
        if (!onlyFields(e, kind, {})) return false;
        // An interruption has no off state to go back to, so false is refused rather than taken as
        // an event that does nothing.
        if (!value.is_boolean() || !value.get<bool>())
            return fail("\"interrupted\" must be true (the app came back from an interruption), got " + jsonPreview(value));
        ev.action.op = Op::Interrupted;
    } else { // screen
        if (!onlyFields(e, kind, {})) return false;
        ev.action.op = Op::Screen;
        if (!size(value, "screen", ev.action.size)) return false;
    }
    out_.events_.push_back(ev);
    return true;
}

// Reads the settings of the run block straight into run_. A field that is absent leaves the value
// that was there before, and an unknown one is an error, as it is for events.
bool TimelineParser::run(const json& r) {
    if (!r.is_object()) return fail("must be an object like {\"scene\": \"Menu\", \"frames\": 600}, got " + jsonPreview(r));
    TimelineRun& out = out_.run_;
    for (const auto& [key, v] : r.items()) {
        if (key == "comment") continue;
        if (key == "scene" || key == "hash") {
            if (!v.is_string() || v.get<std::string>().empty())
                return fail("\"" + key + "\" must be a non-empty text, got " + jsonPreview(v));
            (key == "scene" ? out.scene : out.hash) = v.get<std::string>();
        } else if (key == "frames") {
            if (!wholeNumber(v, "frames", std::numeric_limits<std::uint32_t>::max(), out.frames)) return false;
        } else if (key == "seed") {
            std::uint64_t seed = 0;
            if (!wholeNumber(v, "seed", std::numeric_limits<std::uint32_t>::max(), seed)) return false;
            out.seed = std::uint32_t(seed);
        } else if (key == "dt") {
            if (!v.is_number() || !(v.get<double>() > 0.0) || v.get<double>() > 1.0)
                return fail("\"dt\" must be a frame time in seconds above 0 and at most 1, got " + jsonPreview(v));
            out.dt = v.get<double>();
        } else if (key == "statics") {
            if (!v.is_object()) return fail("\"statics\" must be an object of fields by owner, got " + jsonPreview(v));
            out.statics = v.dump();
        } else if (key == "memoryPrefs") {
            if (!v.is_boolean()) return fail("\"memoryPrefs\" must be true or false, got " + jsonPreview(v));
            out.memoryPrefs = v.get<bool>();
        } else if (key == "set") {
            if (!v.is_array()) return fail("\"set\" must be a list of \"FIELD=VALUE\" texts, got " + jsonPreview(v));
            // Entries keep their order in the list. Only the presence of an equals sign is checked
            // here, not whether the field exists.
            for (const json& a : v) {
                if (!a.is_string() || a.get<std::string>().find('=') == std::string::npos)
                    return fail("\"set\" entries must be \"FIELD=VALUE\" texts, got " + jsonPreview(a));
                out.assignments.push_back(a.get<std::string>());
            }
        } else {
            return fail("unknown field \"" + key + "\"");
        }
    }
    return true;
}

// The order of the steps matters: touchScreen has to be read before the events, because event()
// checks touch and mouse events against it.
bool TimelineParser::document(const json& doc) {
    if (!doc.is_object()) return fail("a timeline must be an object with an \"events\" list");
    for (const auto& [key, value] : doc.items())
        if (key != "screen" && key != "touchScreen" && key != "events" && key != "comment" && key != "run")
            return fail("unknown top-level field \"" + key + "\"");
    if (doc.contains("screen")) {
        glm::ivec2 s;
        if (!size(doc["screen"], "screen", s)) return false;
        out_.screenWidth_ = s.x;
        out_.screenHeight_ = s.y;
    }
    if (doc.contains("touchScreen")) {
        if (!doc["touchScreen"].is_boolean())
            return fail("\"touchScreen\" must be true or false, got " + jsonPreview(doc["touchScreen"]));
        out_.touchScreen_ = doc["touchScreen"].get<bool>();
    }
    if (doc.contains("run")) {
        where_ = "run";
        if (!run(doc["run"])) return false;
        // Cleared so that a problem with the events list itself is not reported as one in run.
        where_.clear();
    }
    if (!doc.contains("events")) return fail("missing \"events\" (a list, may be empty)");
    const json& events = doc["events"];
    if (!events.is_array()) return fail("\"events\" must be a list, got " + jsonPreview(events));
    for (std::size_t i = 0; i < events.size(); ++i) {
        where_ = "events[" + std::to_string(i) + "]";
        if (!event(events[i])) return false;
    }
    return true;
}

namespace {
// With an error pointer the message goes to the caller and is not logged here; with null it goes
// to the log. Returning the empty optional lets callers report and leave in one statement.
std::optional<InputTimeline> failed(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else
        Log::error("input", message);
    return std::nullopt;
}
} // namespace

std::optional<InputTimeline> InputTimeline::parse(const json& doc, std::string source, std::string* error) {
    // A document built in code has not met parseJson's limit; the statics
    // below are kept as text, written by a recursive writer.
    if (jsonDepth(doc) > maxJsonDepth)
        return failed(source + ": nested deeper than " + std::to_string(maxJsonDepth) + " levels of arrays and objects", error);
    InputTimeline t;
    t.source_ = std::move(source);
    TimelineParser parser(t);
    // The parser writes straight into t, so a failure may leave it half filled; t is dropped here
    // and the caller gets no timeline.
    if (!parser.document(doc)) return failed(t.source_ + ": " + parser.problem(), error);
    // Stores indexes into events_, not copies, so feed() can still compare places in the file.
    // Events due at frame 0, time 0.5 and frame 30 give frameEvents_ {0, 2} and timeEvents_ {1},
    // each already in order of when it is due.
    for (std::size_t i = 0; i < t.events_.size(); ++i)
        (t.events_[i].byTime ? t.timeEvents_ : t.frameEvents_).push_back(i);
    return t;
}

// The path doubles as the source name, so problems found in the text are reported with the file
// they came from.
std::optional<InputTimeline> InputTimeline::load(const std::string& path, std::string* error) {
    std::string text, readError;
    if (!readRegularFile(path, kMaxFileBytes, &text, &readError)) return failed(readError, error);
    return parseText(text, path, error);
}

std::optional<InputTimeline> InputTimeline::parseText(std::string_view text, const std::string& source,
                                                      std::string* error) {
    // The reporting parser, as for scenes: no exceptions, so the web build needs none.
    std::string parseError;
    auto doc = parseJson(text, source, &parseError);
    if (!doc) {
        // parseJson says "<source>: malformed JSON at line L, column C: ..."; keep our own wording.
        const std::string prefix = source + ": ";
        if (parseError.rfind(prefix, 0) == 0) parseError = parseError.substr(prefix.size());
        return failed(source + ": not valid JSON: " + parseError, error);
    }
    return parse(*doc, source, error);
}

// Started events count as unfinished until their last step has run: after a tap in the final
// frame, pending_ still holds its lift.
bool InputTimeline::finished() const {
    return nextFrameEvent_ == frameEvents_.size() && nextTimeEvent_ == timeEvents_.size() && pending_.empty();
}

void InputTimeline::run(const Action& a, InputBuilder& b) {
    switch (a.op) {
    case Op::TouchDown: b.touchDown(a.id, a.pos); break;
    case Op::TouchMove: b.touchMove(a.id, a.pos); break;
    case Op::TouchUp: b.touchUp(a.id, a.pos); break;
    case Op::TouchCancel: b.touchCancel(a.id); break;
    case Op::MouseDown: b.mouseDown(a.pos); break;
    case Op::MouseMove: b.mouseMove(a.pos); break;
    case Op::MouseUp: b.mouseUp(a.pos); break;
    case Op::KeyDown: b.keyDown(a.key); break;
    case Op::KeyUp: b.keyUp(a.key); break;
    case Op::Screen:
        // Remembered because apply() measures later swipes against the screen as it is then, not
        // as the document first gave it.
        currentScreen_ = a.size;
        b.setScreenSize(a.size.x, a.size.y);
        break;
    case Op::Interrupted: b.appInterrupted(); break;
    }
}

// Taps, swipes and key presses are spread over frames counted from the frame they
// start in, so their shape is the same however late the feed reached them.
void InputTimeline::apply(const Event& ev, InputBuilder& b, std::uint64_t frame) {
    // Makes one pointer step, as touch or mouse depending on the timeline, so taps and swipes are
    // described once for both. For the mouse the id has no effect.
    const auto pointer = [&](Op touchOp, Op mouseOp, glm::vec2 pos) {
        Action a;
        a.op = touchScreen_ ? touchOp : mouseOp;
        a.id = ev.action.id;
        a.pos = pos;
        return a;
    };
    switch (ev.kind) {
    case Kind::Single: run(ev.action, b); break;
    case Kind::Tap:
        run(pointer(Op::TouchDown, Op::MouseDown, ev.action.pos), b);
        // A tap started in frame 10 is pressed at once and lifted in frame 11, at the same point.
        later(frame + 1, pointer(Op::TouchUp, Op::MouseUp, ev.action.pos));
        break;
    case Kind::KeyPress: {
        // For a press, event() filled in the key but no op, so both halves set their own on this
        // copy.
        Action a = ev.action;
        a.op = Op::KeyDown;
        run(a, b);
        a.op = Op::KeyUp;
        later(frame + 1, a);
        break;
    }
    case Kind::Swipe: {
        const glm::vec2 screen(currentScreen_);
        const glm::vec2 from = ev.from.value_or(screen * 0.5f);
        const float side = ev.direction.x != 0.0f ? screen.x : screen.y;
        // On a 720 by 1280 screen, a left swipe with no start or length begins at (360, 640) and
        // travels 720 * 0.25 = 180 pixels. With 3 frames x goes 300, 240, 180 in the next three
        // frames, and the lift comes in the fourth.
        const glm::vec2 travel = ev.direction * ev.length.value_or(side * InputBuilder::swipeFraction);
        run(pointer(Op::TouchDown, Op::MouseDown, from), b);
        // The last move lands exactly on from + travel, so the lift one frame later adds no
        // movement of its own.
        for (int k = 1; k <= ev.frames; ++k)
            later(frame + std::uint64_t(k),
                  pointer(Op::TouchMove, Op::MouseMove, from + travel * (float(k) / float(ev.frames))));
        later(frame + std::uint64_t(ev.frames) + 1, pointer(Op::TouchUp, Op::MouseUp, from + travel));
        break;
    }
    }
}

// Meant to be called once per frame, with frame numbers and times that do not go back, since an
// event that has run is not run again.
void InputTimeline::feed(InputBuilder& b, std::uint64_t frameIndex, double timeSeconds) {
    // The builder is set up on the first feed, before any event: the kind of screen decides
    // whether it takes touches or mouse events, and swipes need a size.
    if (!started_) {
        started_ = true;
        b.setTouchScreen(touchScreen_);
        b.setScreenSize(screenWidth_, screenHeight_);
        currentScreen_ = {screenWidth_, screenHeight_};
    }

    // Steps of events already started come first: a tap's lift belongs before a
    // new touch that is due in the same frame.
    while (!pending_.empty() && pending_.begin()->first <= frameIndex) {
        // Copied first, because erase destroys the queued entry. Steps whose frame was passed over
        // are run here too, late but in frame order, so a press is still followed by its lift.
        const Action a = pending_.begin()->second;
        pending_.erase(pending_.begin());
        run(a, b);
    }

    // Frame and time events are each in order; merge the due ones back into file order.
    for (;;) {
        // Tests for at or before, not equal, so an event still runs when the caller skips its
        // frame number.
        const bool frameDue = nextFrameEvent_ < frameEvents_.size() &&
                              events_[frameEvents_[nextFrameEvent_]].frame <= frameIndex;
        // The slack lets an event count as due when rounding leaves the frame's time a hair short
        // of it.
        const bool timeDue = nextTimeEvent_ < timeEvents_.size() &&
                             events_[timeEvents_[nextTimeEvent_]].time <= timeSeconds + timeSlack;
        if (!frameDue && !timeDue) break;
        std::size_t index;
        // When both are due, the one listed earlier in the file goes first. With frame 30, time
        // 0.1 and frame 31 all due, the picks are events 0, 1 and 2. When only one is due it runs
        // at once, even if the other stands earlier in the file.
        if (frameDue && (!timeDue || frameEvents_[nextFrameEvent_] < timeEvents_[nextTimeEvent_]))
            index = frameEvents_[nextFrameEvent_++];
        else
            index = timeEvents_[nextTimeEvent_++];
        // Passes the current frame, not the event's own: a tap meant for frame 10 but reached in
        // frame 14 lifts in frame 15, so its press still gets a frame to itself.
        apply(events_[index], b, frameIndex);
    }
}

} // namespace lw
