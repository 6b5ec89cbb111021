/*
 * Sets up the App on the headless backend and steps it frame by frame. `start` builds the settings
 * and hooks, and returns null if the App fails to start.
 */
#include "platform/backends/headless/HeadlessSession.h"

#include "platform/core/StaticFields.h"
#include "platform/input/InputRecorder.h"

namespace lw {

HeadlessSession::HeadlessSession(const SessionSettings& s)
    : backend_({s.screenWidth, s.screenHeight, s.touchScreen}, s.store) {}

std::unique_ptr<HeadlessSession> HeadlessSession::start(const Content& content, const SessionSettings& s,
                                                        std::string* error, int* exitCode) {
    std::unique_ptr<HeadlessSession> session(new HeadlessSession(s));
    AppSettings settings;
    settings.content = &content;
    settings.scene = s.scene;
    settings.seed = s.seed;
    settings.configure = App::assigning(s.assignments);
    if (s.startStatics) settings.restoreState = [&s] { StaticFields::restore(*s.startStatics); };
    HeadlessSession* self = session.get();
    // `self` stays valid after the return: moving the unique_ptr does not move the session.
    settings.started = [self] { self->startStatics_ = StaticFields::dump(); };
    if (!session->app_.init(settings, error, exitCode)) return nullptr;
    return session;
}

void HeadlessSession::setRecorder(InputRecorder* recorder) {
    // Both are needed: the backend passes the frame number, the input the events.
    backend_.setRecorder(recorder);
    app_.input().setRecorder(recorder);
}

void HeadlessSession::step(double dt) {
    // Set first, because the backend hands this value out as the frame time and uses it to time
    // the timeline's events.
    backend_.setDt(dt);
    app_.tick();
    // Frame times add up as the runner always counted them: frame index × dt.
    time_ = double(app_.frames()) * dt;
}

} // namespace lw
