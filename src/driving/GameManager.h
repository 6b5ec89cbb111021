#pragma once
// Runs one mission of the driving scene: the intro camera of the theme, the
// mission status and score counters, the start, failure and win of the run
// with their delays, pause through the time scale, the completed-missions
// record, and the ways out through the loading screen.
//
// It sits on the driving scene's manager object, first in scene order, so its
// first frame reads the tutorial flag before the level builder's first frame
// sets it at the first drive.
#include "driving/CarController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <vector>

class PoliceCar;
class MoveUIBase;

LW_ENUM(gameStatus, started, paused, failed, completed);
LW_ENUM(cameraAnimations, type1, type2, type3);

class GameManager : public lw::Component {
public:
    static inline GameManager* _manager = nullptr; // the active mission manager

    std::vector<lw::ObjectRef> introCam; // 0-2 intro cameras of themes 1-3, 3 crash view, 4 switched by the win step
    std::vector<lw::ObjectRef> cars;     // car bodies; entry i is car number i + 1
    cameraAnimations _camAnims = cameraAnimations::type1;
    gameStatus _status = gameStatus::started;
    float _carSpeed = 0.0f; // mission speed; the scene-data value is the cruise speed
    lw::TemplateRef _hitParticle1, _hitParticle2, _collectParticle, _blastParticle, _jumpParticle;
    // The chase camera's object (the main camera): the car controller tells it
    // through named messages how far to hang back.
    lw::ObjectRef _cameraFollow;
    lw::ObjectRef _tutorialsObjects;
    lw::ObjectRef _tailRenderParent;
    std::vector<lw::Ref<PoliceCar>> _policeCars;
    // The HUD's object (this one): its pages are shown and hidden through its
    // named messages "ShowPart", "HidePart" and "StartResults".
    lw::ObjectRef _uimanager;
    int totalScore = 0;
    int jumpScore = 0;
    int boostScore = 0;
    int missionScore = 0;
    int targetScore = 0;
    int currentScore = 0;
    int hitCars = 0;
    int hitBackofCars = 0;
    lw::Ref<MoveUIBase> _topBar;
    lw::ObjectRef levelWinCamera;
    lw::Ref<lw::AudioSource> carEngineSound;
    lw::Ref<lw::AudioSource> policeSound;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onLateFrame() override;

    void GameStart();
    void GameFail();
    void GameCompleted();
    void OnGamePause();
    void Next();
    void Home();
    void Retry();

    void AfterCamEffects();
    void AfterFail();
    void AfterWin();

    static void declare(lw::TypeBuilder<GameManager>& t);

private:
    lw::Sequence CarCamEffects(int waitTime);
    void setCarState(CarState state);
    void setActive(const lw::ObjectRef& ref, bool active, const char* what);
    // Shows or hides one page of the HUD, named by its field there.
    void setHudPart(const char* part, bool active);
    lw::Object* introCamera(size_t index);
    void RecordCompletedMission();

    lw::Ref<CarController> _carControl;
};
