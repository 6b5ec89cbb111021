#include "driving/GameManager.h"

#include "driving/EndlessRun.h"
#include "driving/GhostRun.h"
#include "driving/PoliceCar.h"
#include "driving/SoundHolder.h"
#include "platform/ads/Ads.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "progress/DailyRoad.h"
#include "progress/Loading.h"
#include "progress/ProgressRecord.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"
#include "ui/MoveUIBase.h"

#include <algorithm>
#include <string>

LW_REGISTER_COMPONENT(GameManager);
LW_STATIC_FIELD(GameManager, _manager);

namespace {
constexpr const char* logTag = "mission";
constexpr int introSeconds = 4;
constexpr float swipesAfterIntro = 2.0f;
constexpr float failPageDelay = 0.5f;
constexpr float winStepDelay = 2.0f;
} // namespace

void GameManager::declare(lw::TypeBuilder<GameManager>& t) {
    LW_FIELD(t, introCam);
    LW_FIELD(t, cars);
    LW_FIELD(t, _camAnims);
    LW_FIELD(t, _status);
    LW_FIELD(t, _carSpeed).range(0, 1000);
    LW_FIELD(t, _hitParticle1);
    LW_FIELD(t, _hitParticle2);
    LW_FIELD(t, _collectParticle);
    LW_FIELD(t, _blastParticle);
    LW_FIELD(t, _jumpParticle);
    LW_FIELD(t, _cameraFollow);
    LW_FIELD(t, _tutorialsObjects);
    LW_FIELD(t, _tailRenderParent);
    LW_FIELD(t, _policeCars);
    LW_FIELD(t, _uimanager);
    LW_FIELD(t, totalScore);
    LW_FIELD(t, jumpScore);
    LW_FIELD(t, boostScore);
    LW_FIELD(t, missionScore);
    LW_FIELD(t, targetScore);
    LW_FIELD(t, currentScore);
    LW_FIELD(t, hitCars);
    LW_FIELD(t, hitBackofCars);
    LW_FIELD(t, _topBar);
    LW_FIELD(t, levelWinCamera);
    LW_FIELD(t, carEngineSound);
    LW_FIELD(t, policeSound);
    t.message("GameStart", &GameManager::GameStart);
    t.message("GameFail", &GameManager::GameFail);
    t.message("GameCompleted", &GameManager::GameCompleted);
    t.message("OnGamePause", &GameManager::OnGamePause);
    t.message("Next", &GameManager::Next);
    t.message("Home", &GameManager::Home);
    t.message("Retry", &GameManager::Retry);
    t.message("AfterCamEffects", &GameManager::AfterCamEffects);
    t.message("AfterFail", &GameManager::AfterFail);
    t.message("AfterWin", &GameManager::AfterWin);
}

// ---- lifecycle ---------------------------------------------------------------

void GameManager::onEnable() {
    if (!_manager) _manager = this;
    _policeCars.clear();
}

void GameManager::onDisable() {
    // Whichever instance it holds: the reference never outlives the scene.
    _manager = nullptr;
}

void GameManager::onFirstFrame() {
    using S = StaticVariables;
    // The daily road's theme is the day's; everything below (cameras, the
    // level builder after this component) reads it from the selection.
    if (S::selectedRoad == RoadKind::daily) S::selectedThemeNumber = DailyRoad::themeOf(S::dailyDay);
    // 1-2: the intro camera of the theme.
    _camAnims = cameraAnimations(S::selectedThemeNumber - 1);
    const int set = S::selectedThemeNumber - 1;
    const bool known = set >= 0 && set <= int(cameraAnimations::type3);
    lw::Log::info(logTag, known ? lw::enumName(_camAnims) : "camera set " + std::to_string(set));
    if (known) {
        if (_camAnims == cameraAnimations::type3) {
            // This intro camera flies on its own, not with the object it was placed under.
            if (lw::Object* cam = introCamera(2)) cam->setParent(nullptr, true);
        }
        startSequence(CarCamEffects(introSeconds));
        if (lw::Object* cam = introCamera(size_t(set))) cam->setActive(true);
    }
    // 3-4: the car, the chase camera and the HUD.
    _carControl = CarController::_carControl;
    setCarState(CarState::animating);
    lw::Camera* mainCamera = lw::Camera::main(world());
    _cameraFollow = mainCamera ? &mainCamera->object() : nullptr;
    _uimanager = &object(); // the HUD sits on the manager object
    // 5: the tutorial volumes only on a drive before the tutorial was shown.
    setActive(_tutorialsObjects, S::tutoShown != "true", "_tutorialsObjects");
    // 6-7: status and counters (currentScore and targetScore are left alone).
    _status = gameStatus::paused;
    hitCars = hitBackofCars = totalScore = jumpScore = boostScore = 0;
    // The reward the roster gives the mission; a mission it does not have
    // pays nothing (the level builder turns such a drive back to the garage).
    // An endless road has no mission and no reward.
    const bool endless = EndlessRun::onEndlessRoad();
    const RosterMission* mission =
        endless ? nullptr : Roster::of(world().content()).mission(S::selectedThemeNumber, S::selectedLevelNumber);
    missionScore = mission ? mission->reward : 0;
    if (!mission && !endless)
        lw::Log::warning(logTag, "the roster has no mission " + std::to_string(S::selectedLevelNumber) + " in theme " +
                                     std::to_string(S::selectedThemeNumber) + "; it pays no reward");
    // 8: the chosen car body.
    const int car = S::selectedCartoShow - 1;
    if (car >= 0 && car < int(cars.size()))
        setActive(cars[size_t(car)], true, "cars[]");
    else
        lw::Log::warning(logTag, "no car body for car number " + std::to_string(S::selectedCartoShow));
    // The ghost of the best run (if one is kept) starts with the drive, as its recording did.
    GhostRun::begin(world(), car >= 0 && car < int(cars.size()) ? cars[size_t(car)].get() : nullptr, GhostRun::keyForSelection());
    // 9: the police theme has no objective count.
    if (S::selectedThemeNumber == 2) setHudPart("objectiveTitle", false);
    // 10: driving music.
    SoundHolder::PlayMusic(world(), "gameSound");
}

void GameManager::onLateFrame() {
    // The car's pose of this frame is final in the late step.
    if (CarController* car = _carControl.get()) GhostRun::frame(car->transform(), lw::Time::deltaTime());
}

void GameManager::onFrame() {
    if (_status != gameStatus::failed) return;
    // After a failure the run rolls to a stop.
    if (_carSpeed > 0.0f) _carSpeed -= 5.0f * lw::Time::deltaTime();
    if (_carSpeed <= 0.0f) _carSpeed = 0.0f;
}

// ---- intro ---------------------------------------------------------------------

lw::Sequence GameManager::CarCamEffects(int waitTime) {
    co_await lw::seconds(double(waitTime));
    for (size_t i = 0; i < 3; ++i)
        if (lw::Object* cam = introCamera(i)) cam->setActive(false);
    invoke("AfterCamEffects", swipesAfterIntro);
}

void GameManager::AfterCamEffects() {
    if (CarController* car = _carControl.get()) {
        setActive(car->leftParticle, false, "leftParticle");
        setActive(car->rightParticle, false, "rightParticle");
    }
    // The flag is read now: on the first drive the tutorial prompts free the
    // car instead. An endless road has no tutorial volumes to do that.
    if (StaticVariables::tutoShown == "true" || EndlessRun::onEndlessRoad()) setCarState(CarState::normal);
}

// ---- the run ---------------------------------------------------------------------

void GameManager::GameStart() {
    _status = gameStatus::started;
    setCarState(CarState::normal);
}

void GameManager::GameFail() {
    // A mission ends once: a won mission cannot fail any more.
    if (_status == gameStatus::completed) return;
    if (lw::AudioSource* s = carEngineSound.get()) s->setVolume(0.0f);
    _status = gameStatus::failed;
    setCarState(CarState::animating);
    invoke("AfterFail", failPageDelay);
    SoundHolder::PlayOneShot(world(), "LevelFail");
}

void GameManager::AfterFail() {
    world().setTimeScale(1.0f); // ends the crash slow motion
    if (MoveUIBase* bar = _topBar.get()) {
        bar->CallStart();
        bar->delay = 0.0f;
    }
    if (lw::Object* crashView = introCamera(3)) crashView->setActive(false);
    setHudPart("playAreaElements", false);
    if (lw::AudioSource* s = policeSound.get()) s->setVolume(0.2f);
    // The fail page's results component pays out as it is shown; an endless
    // run's end has its own page, which does the same.
    setHudPart(EndlessRun::onEndlessRoad() ? "endlessResults" : "missionFail", true);
    _carSpeed = 0.0f;
}

void GameManager::GameCompleted() {
    // An endless run is never won: only the theme's fail rules end it.
    if (EndlessRun::onEndlessRoad()) return;
    invoke("AfterWin", winStepDelay);
}

void GameManager::AfterWin() {
    // A mission ends once: a failure in the 2 s before this step has already
    // shown the fail page and paid out; the win must not follow it.
    if (_status == gameStatus::failed) return;
    // The pay-out (money, stars, gold, the score sum) and the completed-mission
    // record are one action: stored together or not at all.
    lw::PrefGroup payOut;
    world().setTimeScale(1.0f);
    if (_manager) _manager->_carSpeed = 0.0f;
    if (lw::Object* cam = introCamera(4)) cam->setActive(false);
    setHudPart("playAreaElements", false);
    setActive(levelWinCamera, true, "levelWinCamera");
    SoundHolder::PlayOneShot(world(), "LevelComplete");
    if (lw::AudioSource* s = carEngineSound.get()) s->setVolume(0.0f);
    setHudPart("missionComplete", true);
    // The completed page's results component pays out now.
    if (lw::Object* hud = _uimanager.get()) hud->sendMessage("StartResults");
    setCarState(CarState::animating);
    _status = gameStatus::completed;
    if (lw::Object* cam = introCamera(4)) cam->setActive(true);
    for (const auto& police : _policeCars)
        if (PoliceCar* p = police.get()) p->stopCar = true;
    RecordCompletedMission();
    GhostRun::runEnded(GhostRun::keyForSelection(), totalScore);
}

void GameManager::RecordCompletedMission() {
    using S = StaticVariables;
    int* completed[] = {&S::theme1CompletedLevels, &S::theme2CompletedLevels, &S::theme3CompletedLevels};
    const int theme = S::selectedThemeNumber;
    if (theme < 1 || theme > Roster::themeCount) return;
    int& c = *completed[theme - 1];
    const int n = S::selectedLevelNumber;
    if (c >= n) return;
    // The count is also the index of the last mission offered, so the index
    // of the theme's last mission already opens them all.
    const int last = std::max(Roster::of(world().content()).missionCount(theme) - 1, 0);
    c = std::min(n, last);
    ProgressRecord::save(c);
}

// ---- pause and the ways out -----------------------------------------------------------

void GameManager::OnGamePause() {
    if (world().timeScale() > 0.0f) {
        setHudPart("playAreaElements", false);
        setHudPart("missionPause", true);
        world().setTimeScale(0.0f);
    } else {
        setHudPart("playAreaElements", true);
        setHudPart("missionPause", false);
        world().setTimeScale(1.0f);
    }
}

void GameManager::Next() {
    lw::Ads::show("levelcomplete");
    Loading::Open("Garage");
}

void GameManager::Home() {
    lw::Ads::show("levelfail");
    Loading::Open("Menu");
}

void GameManager::Retry() {
    using S = StaticVariables;
    lw::Ads::show("levelfail");
    if (EndlessRun::onEndlessRoad()) {
        // Another run of the same road, straight through the loading screen.
        Loading::Open("GameScene1");
        return;
    }
    S::reloadClicked = true;
    S::tempSelectedLevel = S::selectedLevelNumber;
    S::tempSelectedTheme = S::selectedThemeNumber;
    Loading::Open("Garage");
}

// ---- helpers ----------------------------------------------------------------------------

void GameManager::setCarState(CarState state) {
    if (CarController* car = _carControl.get()) car->_state = state;
}

void GameManager::setActive(const lw::ObjectRef& ref, bool active, const char* what) {
    if (lw::Object* o = ref.get())
        o->setActive(active);
    else
        lw::Log::error(logTag, "\"" + object().path() + "\": " + what + " is not set in the scene data");
}

void GameManager::setHudPart(const char* part, bool active) {
    // The HUD lives with the screens, a layer above this one: it is told by
    // name, and reports a page missing from its scene data itself.
    if (lw::Object* hud = _uimanager.get()) hud->sendMessage(active ? "ShowPart" : "HidePart", part);
}

lw::Object* GameManager::introCamera(size_t index) {
    if (index < introCam.size() && introCam[index]) return introCam[index].get();
    lw::Log::error(logTag, "\"" + object().path() + "\": introCam[" + std::to_string(index) + "] is not set");
    return nullptr;
}
