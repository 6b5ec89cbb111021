#include "platform/backends/headless/HeadlessSession.h"

#include "platform/core/Content.h"
#include "platform/core/StaticFields.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputTimeline.h"

namespace lw {

HeadlessSession::HeadlessSession(const Content& content, std::uint32_t seed)
    : world_(std::make_unique<World>(&content, seed)) {}

std::unique_ptr<HeadlessSession> HeadlessSession::start(const Content& content, const SessionSettings& s,
                                                        std::string* error, int* exitCode) {
    std::unique_ptr<HeadlessSession> session(new HeadlessSession(content, s.seed));
    // The screen size is known before the first scene's hooks run.
    session->input_.setScreenSize(s.screenWidth, s.screenHeight);
    session->input_.setTouchScreen(s.touchScreen);
    Input::setState(session->input_.snapshot()); // no events fed yet: only the screen

    const std::string scene = s.scene.empty() ? content.buildList().front() : s.scene;
    if (!session->world_->loadSceneNow(scene, error)) {
        *exitCode = 1;
        return nullptr;
    }
    // After the scene's create and enable hooks (which may load stored
    // progress), before its first frame.
    for (const std::string& assignment : s.assignments)
        if (!StaticFields::set(assignment, error)) {
            *exitCode = 2;
            return nullptr;
        }
    return session;
}

void HeadlessSession::setRecorder(InputRecorder* recorder) {
    recorder_ = recorder;
    input_.setRecorder(recorder);
}

void HeadlessSession::step(double dt) {
    if (recorder_) recorder_->setFrame(frame_);
    if (timeline_) timeline_->feed(input_, frame_, time_);
    if (driver_) driver_(*world_, input_, frame_);
    const InputState state = input_.snapshot();
    world_->frame(float(dt), &state);
    ++frame_;
    // Frame times add up as the runner always counted them: frame index × dt.
    time_ = double(frame_) * dt;
}

} // namespace lw
