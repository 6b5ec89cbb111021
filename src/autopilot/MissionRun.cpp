/*
 * Plays one mission in a headless session and gathers what happened into a MissionResult.
 * playMission first sets up process-wide state (static fields, an empty preference store, a log
 * sink that collects errors), then steps the session with an Autopilot as its driver until an
 * outcome and some further frames have passed, or time runs out. It reads scores, stars and hash
 * before the session ends, then takes the sink and the store away again. That state is shared by
 * the whole process, so two runs must not overlap in it.
 */
#include "autopilot/MissionRun.h"

#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/StaticFields.h"
#include "platform/input/InputRecorder.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

#include <memory>

namespace {

constexpr const char* drivingScene = "GameScene1";
// Frames played after the outcome: the win step has paid out by then; the
// fail page opens 0.5 s of game time after the crash, in slow motion.
constexpr std::uint64_t framesAfterWin = 30;
constexpr std::uint64_t framesAfterLoss = 200;

int starsOf(int theme, int mission) {
    const std::vector<int>* stars = theme == 1   ? &StaticVariables::unlockedStarsTheme1
                                    : theme == 2 ? &StaticVariables::unlockedStarsTheme2
                                                 : &StaticVariables::unlockedStarsTheme3;
    // Mission 1 is at index 0. A list too short for the mission gives 0 stars, and so does mission
    // 0, whose index wraps to a huge size_t.
    const size_t i = size_t(mission - 1);
    return i < stars->size() ? (*stars)[i] : 0;
}

} // namespace

std::vector<std::string> missionAssignments(int theme, int mission, bool firstDrive) {
    return {"selectedThemeNumber=" + std::to_string(theme), "selectedLevelNumber=" + std::to_string(mission),
            "selectedCartoShow=1", firstDrive ? "tutoShown=\"false\"" : "tutoShown=\"true\""};
}

MissionResult playMission(const lw::Content& content, int theme, int mission, const MissionRunSettings& settings) {
    MissionResult r;
    r.theme = theme;
    r.mission = mission;
    // The restore comes before the dump, so the recording carries the state the run really started
    // from.
    if (settings.startStatics) lw::StaticFields::restore(*settings.startStatics);
    const nlohmann::json statics = lw::StaticFields::dump();
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());

    // Errors are kept for the report; the rest of the log (every contact) is dropped.
    auto previousSink = lw::Log::setSink([&r](lw::LogLevel level, std::string_view tag, std::string_view text) {
        if (level == lw::LogLevel::Error) r.errors.push_back("[" + std::string(tag) + "] " + std::string(text));
    });

    lw::SessionSettings s;
    s.scene = drivingScene;
    s.seed = settings.seed;
    s.touchScreen = true;
    s.assignments = missionAssignments(theme, mission, settings.firstDrive);
    std::string error;
    int exitCode = 0;
    {
        // The enclosing block ends the session while the log sink and the preference store are
        // still in place.
        auto session = lw::HeadlessSession::start(content, s, &error, &exitCode);
        if (!session) {
            r.outcome = "not built";
            r.errors.push_back(error);
        } else {
            Autopilot pilot(settings.pilot);
            session->setDriver([&pilot](lw::World& w, lw::InputBuilder& in, std::uint64_t f) { pilot.drive(w, in, f); });
            lw::InputRecorder recorder;
            if (settings.record) session->setRecorder(&recorder);
            bool failedOnce = false;
            std::uint64_t endFrame = 0;
            // Game time turned into a frame count: 300 s at 1/60 s is about 18000 frames. The
            // limit also cuts short the frames played after a late outcome.
            const auto limit = std::uint64_t(settings.timeLimit / settings.dt);
            while (session->frames() < limit && (endFrame == 0 || session->frames() < endFrame)) {
                session->step(settings.dt);
                // Read again after each step, since a step can leave the scene and take the
                // manager with it.
                const GameManager* gm = GameManager::_manager;
                if (!gm) break; // the scene was left (a level that cannot be built goes back to the garage)
                if (r.name.empty())
                    if (const auto* levels = gm->object().get<LevelsManager>()) r.name = levels->_currentLevel.name;
                // The outcome is already noted; the remaining frames only let its results arrive.
                if (endFrame != 0) continue;
                if (gm->_status == gameStatus::failed && !failedOnce) {
                    failedOnce = true;
                    if (CarController::_carControl) r.lostAt = CarController::_carControl->object().transform().position().z;
                }
                if (gm->_status == gameStatus::completed || gm->_status == gameStatus::failed) {
                    r.seconds = session->world().clock().time;
                    // A win seen at frame 3600 plays on to 3630, a loss to 3800.
                    endFrame = session->frames() + (gm->_status == gameStatus::completed ? framesAfterWin : framesAfterLoss);
                }
            }
            const GameManager* gm = GameManager::_manager;
            r.frames = session->frames();
            r.swipes = pilot.swipes();
            r.extraSwipes = pilot.extraSwipes();
            r.prompts = pilot.promptsAnswered();
            r.missedSwipes = pilot.missedSwipes();
            r.wrongSwipes = pilot.wrongSwipes();
            if (!gm) {
                r.outcome = "not built";
            } else {
                // failedOnce keeps a failed run a loss even if the status changes during the
                // frames played after it.
                if (gm->_status == gameStatus::completed && !failedOnce) r.outcome = "won", r.won = true;
                else if (gm->_status == gameStatus::failed || failedOnce) r.outcome = "lost";
                else r.outcome = "no outcome";
                r.score = gm->totalScore;
                r.bonuses = gm->jumpScore + gm->boostScore;
                // Whole division: a jumpScore of 1200 gives 3 jumps.
                r.jumps = gm->jumpScore / 400;
                r.rearHits = gm->hitBackofCars;
                r.sideHits = gm->hitCars;
                r.stars = r.won ? starsOf(theme, mission) : 0;
                r.goal = theme == 2 ? 0 : gm->targetScore;
                // Theme 3 counts rear and side hits together, 2 and 3 making 5; theme 2 has
                // neither goal nor count.
                r.reached = theme == 1 ? r.jumps : theme == 3 ? r.rearHits + r.sideHits : 0;
            }
            if (settings.hash) r.hash = lw::stateHash(session->world());
            if (settings.record) {
                r.recording = recorder.timeline(s.screenWidth, s.screenHeight, true);
                r.recording["run"] = {{"scene", drivingScene}, {"frames", r.frames}, {"dt", settings.dt},
                                      {"seed", settings.seed}, {"set", s.assignments}, {"memoryPrefs", true},
                                      {"statics", statics},
                                      {"hash", r.hash}};
            }
        }
    }
    // The sink holds a reference to r, so it must be replaced before this function returns.
    lw::Log::setSink(previousSink);
    lw::Prefs::install(nullptr);
    return r;
}
