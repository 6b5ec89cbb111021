#include "platform/app/App.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/backends/Backend.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"

namespace lw {

namespace {
struct StartHook {
    std::function<void()> run;
    bool ran = false;
};
std::vector<StartHook>& startHooks() {
    static std::vector<StartHook> hooks;
    return hooks;
}
} // namespace

void App::addStartHook(std::function<void()> hook) { startHooks().push_back({std::move(hook), false}); }

std::function<bool(std::string*)> App::assigning(std::vector<std::string> assignments) {
    return [assignments = std::move(assignments)](std::string* error) {
        for (const std::string& assignment : assignments)
            if (!StaticFields::set(assignment, error)) return false;
        return true;
    };
}

App::App(Backend& backend) : backend_(backend) {}

App::~App() { shutdown(); }

bool App::init(const AppSettings& s, std::string* error, int* exitCode) {
    content_ = s.content;
    startup_.push_back({"start", backend_.now()});

    std::string notice;
    if (auto store = backend_.openStore(&notice)) {
        Prefs::install(std::move(store));
        installedStore_ = true;
    }
    if (installedStore_) {
        if (!notice.empty()) Log::warning("prefs", notice);
        Prefs::setNotice(notice);
    }
    if (auto audio = backend_.openAudio()) {
        AudioBackend::install(std::move(audio));
        installedAudio_ = true;
    }
    startup_.push_back({"sound and storage", backend_.now()});

    world_ = std::make_unique<World>(content_, s.seed);
    backend_.describeScreen(input_);
    Input::setState(input_.snapshot()); // no events fed yet: only the screen

    // A recorded state holds what the hooks made when it was recorded; a hook
    // run now would read today's store over it.
    if (s.restoreState) s.restoreState();
    for (StartHook& hook : startHooks()) {
        if (hook.ran) continue;
        hook.ran = true;
        if (!s.restoreState) hook.run();
    }
    if (s.started) s.started();

    const std::string scene = s.scene.empty() ? content_->buildList().front() : s.scene;
    if (!world_->loadSceneNow(scene, error)) {
        *exitCode = 1;
        shutdown();
        return false;
    }
    // After the scene's create and enable hooks (which may load stored
    // progress again), before its first frame.
    if (s.configure && !s.configure(error)) {
        *exitCode = 2;
        shutdown();
        return false;
    }
    startup_.push_back({"scene", backend_.now()});
    return true;
}

bool App::tick() {
    const std::optional<double> dt = backend_.nextFrameTime();
    if (!dt) return true;
    if (!backend_.pollEvents(input_, *world_, frames_)) return false;
    frame(*dt, input_.snapshot());
    return true;
}

void App::frame(double dt, const InputState& input) {
    world_->frame(float(dt), &input);
    backend_.present(*world_);
    ++frames_;
    if (frames_ >= kClipsAtFrame && !clipsDone_) makeSomeSounds();
}

void App::makeSomeSounds() {
    // A tenth of a second or two for all of them: spread over frames.
    const double started = backend_.now();
    if (!clipsListed_) {
        clipsListed_ = true;
        std::string error;
        auto names = content_ ? SoundRecipe::list(*content_, &error) : std::nullopt;
        if (!names && content_) Log::error("audio", "no sounds: " + error);
        clipsToMake_ = names ? std::move(*names) : std::vector<std::string>{};
        clipsMade_ = 0;
    }
    ClipLibrary& clips = ClipLibrary::shared();
    // A clip is made a layer or a track at a time (Synth::Render), so one
    // piece of music does not hold a frame for long.
    do {
        if (!rendering_) {
            if (clipsMade_ == clipsToMake_.size()) break;
            const std::string& name = clipsToMake_[clipsMade_++];
            if (clips.find(name)) continue;
            std::string error;
            auto recipe = content_ ? SoundRecipe::load(*content_, name, &error) : std::nullopt;
            if (!recipe) {
                if (!clips.get(name, content_)) ++clipsFailed_; // which says why, once
                continue;
            }
            renderingName_ = name;
            rendering_.emplace(std::move(*recipe));
        }
        const double stepStarted = backend_.now();
        const bool done = rendering_->step();
        // The longest step is the longest a frame waited for the sounds.
        if (const double ms = (backend_.now() - stepStarted) * 1000.0; ms > longestClipMs_) {
            longestClipMs_ = ms;
            longestClip_ = renderingName_;
        }
        if (done) {
            // A sound played meanwhile was made then, to the same samples: that one stays.
            if (!clips.find(renderingName_)) clips.add(AudioClip::fromFloats(renderingName_, rendering_->take()));
            rendering_.reset();
        }
    } while ((backend_.now() - started) * 1000.0 < kClipMsPerFrame);
    clipsMs_ += (backend_.now() - started) * 1000.0;
    if (clipsMade_ < clipsToMake_.size() || rendering_) return;
    clipsDone_ = true;
    Log::info("audio", std::to_string(clips.names().size()) + " sounds made in " + std::to_string(int(clipsMs_ + 0.5)) +
                           " ms over " + std::to_string(frames_ - kClipsAtFrame + 1) + " frames" +
                           (clipsFailed_ ? ", " + std::to_string(clipsFailed_) + " failed" : "") +
                           (longestClip_.empty() ? std::string()
                                                 : "; the longest " + std::to_string(int(longestClipMs_ + 0.5)) +
                                                       " ms (" + longestClip_ + ")"));
    clipsToMake_.clear();
}

void App::shutdown() {
    world_.reset();
    if (installedStore_) Prefs::install(nullptr);
    if (installedAudio_) AudioBackend::install(nullptr);
    installedStore_ = installedAudio_ = false;
}

} // namespace lw
