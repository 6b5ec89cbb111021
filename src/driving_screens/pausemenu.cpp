#include "driving_screens/pausemenu.h"

#include "driving/GameManager.h"
#include "driving_screens/UiElementsManager.h"
#include "platform/ads/Ads.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "progress/ProgressRecord.h"

LW_REGISTER_COMPONENT(pausemenu);

void pausemenu::declare(lw::TypeBuilder<pausemenu>& t) {
    LW_FIELD(t, Pausemenu);
    LW_FIELD(t, ResumeMenuParent);
    t.message("OnButtonClick", &pausemenu::OnButtonClick);
}

void pausemenu::onFirstFrame() { show(ResumeMenuParent, false); }

namespace {

// A results page is up: the mission is over and there is nothing to pause.
// The pause page would open over the results, their read-outs showing through.
bool resultsShown() {
    const GameManager* m = GameManager::_manager;
    const lw::Object* hudObject = m ? m->_uimanager.get() : nullptr;
    const UiElementsManager* hud = hudObject ? hudObject->get<UiElementsManager>() : nullptr;
    if (!hud) return false;
    for (const lw::ObjectRef* page : {&hud->missionComplete, &hud->missionFail})
        if (const lw::Object* o = page->get(); o && o->activeInScene()) return true;
    return false;
}

} // namespace

void pausemenu::onFrame() {
    if (resultsShown()) return;
    // Back from a hidden page, a phone held sideways or a lost picture: the
    // drive must not run on at speed the moment the player returns, so the
    // pause page opens as the pause control would open it, and the player
    // resumes when ready. A gamepad's Start (P) opens it too, and closes it.
    const lw::Object* playing = Pausemenu.get();
    const bool pausable = world().timeScale() != 0.0f && playing && playing->activeInScene();
    if ((lw::Input::state().interrupted || lw::Input::keyPressed(lw::Key::Pause)) && pausable) {
        pause();
        return;
    }
    if (lw::Input::keyPressed(lw::Key::Pause)) {
        if (const lw::Object* page = ResumeMenuParent.get(); page && page->activeInScene()) resume();
        return;
    }
    if (!lw::Input::backPressed()) return;
    if (world().timeScale() != 0.0f)
        pause();
    else
        resume();
}

void pausemenu::pause() {
    world().setTimeScale(0.0f);
    show(Pausemenu, false);
    show(ResumeMenuParent, true);
}

void pausemenu::resume() {
    world().setTimeScale(1.0f);
    show(ResumeMenuParent, false);
    show(Pausemenu, true);
}

void pausemenu::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "Pause") {
        lw::Ads::show("pause");
        pause();
    } else if (ButtonName == "Resume") {
        resume();
    } else if (ButtonName == "Retry") {
        // Straight back into the same drive: the selections stay as they are and
        // the abandoned run pays nothing. The load takes effect after this frame.
        lw::Ads::show("pause");
        world().loadScene(world().sceneName());
        world().setTimeScale(1.0f);
        show(ResumeMenuParent, false);
        lw::Log::info("pause", "play btn Clicked");
        lw::Prefs::setInt(ProgressRecord::healthKey, 3);
    } else if (ButtonName == "Home") {
        lw::Ads::show("pause");
        world().setTimeScale(1.0f);
        world().loadScene("Menu");
        show(ResumeMenuParent, false);
    }
}

void pausemenu::show(const lw::ObjectRef& ref, bool shown) {
    if (lw::Object* o = ref.get())
        o->setActive(shown);
    else
        lw::Log::error("pause", "\"" + object().path() + "\": a page of the pause is not set in the scene data");
}
