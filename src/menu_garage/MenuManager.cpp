/*
 * Runs the main menu by sliding groups of controls, with a few flags to remember which page is
 * open. The click handlers pair each slide out with a slide in, and the back button is shared, so
 * creditsClicked tells OnStoreBack which page to close. Timed calls start the credits roll and
 * drive the light fades, while the totals are copied from StaticVariables on every frame.
 */
#include "menu_garage/MenuManager.h"

#include "menu_garage/AudioManager.h"
#include "menu_garage/SwipeForCredits.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/tween/Tween.h"
#include "progress/StaticVariables.h"

#include <string>

LW_REGISTER_COMPONENT(MenuManager);
LW_STATIC_FIELD(MenuManager, _manager);

namespace {
constexpr const char* logTag = "menu";

// The pages are scene data; a missing group or slide leaves its part still
// (reported once on the first frame) instead of stopping the menu.
void slideIn(const lw::Ref<ButtonAnims>& group) {
    if (ButtonAnims* g = group.get()) g->CallAllAnims();
}
void slideOut(const lw::Ref<ButtonAnims>& group) {
    if (ButtonAnims* g = group.get()) g->ReverseAll();
}
// Counterparts for a single element; the reference type picks the overload, so handlers treat
// groups and elements alike.
void slideIn(const lw::Ref<MoveUIBase>& element) {
    if (MoveUIBase* e = element.get()) e->CallStart();
}
void slideOut(const lw::Ref<MoveUIBase>& element) {
    if (MoveUIBase* e = element.get()) e->Reverse();
}
} // namespace

void MenuManager::declare(lw::TypeBuilder<MenuManager>& t) {
    LW_FIELD(t, _title);
    LW_FIELD(t, _menu);
    LW_FIELD(t, _settings);
    LW_FIELD(t, totalMoney);
    LW_FIELD(t, totalGold);
    LW_FIELD(t, creditsClicked);
    LW_FIELD(t, backButton);
    LW_FIELD(t, withoutLightImage);
    LW_FIELD(t, litesOn);
    LW_FIELD(t, infoBackButton);
    LW_FIELD(t, audioManager);
    // After1, ForLights and AfterCredit are also called by name through invoke and
    // invokeRepeating, so these strings must match the ones used there.
    t.message("After1", &MenuManager::After1);
    t.message("ForLights", &MenuManager::ForLights);
    t.message("OnSettingsClick", &MenuManager::OnSettingsClick);
    t.message("OnSettingsHomeClick", &MenuManager::OnSettingsHomeClick);
    t.message("OnCreditClick", &MenuManager::OnCreditClick);
    t.message("AfterCredit", &MenuManager::AfterCredit);
    t.message("OnCreditBackClick", &MenuManager::OnCreditBackClick);
    t.message("OnStoreBack", &MenuManager::OnStoreBack);
    t.message("OnPlayClick", &MenuManager::OnPlayClick);
}

// The first enabled menu keeps the pointer. A second one does not replace it, and onDisable clears
// it only for its holder.
void MenuManager::onEnable() {
    if (!_manager) _manager = this;
}

void MenuManager::onDisable() {
    if (_manager == this) _manager = nullptr;
}

void MenuManager::onFirstFrame() {
    invoke("After1", 1.0f);
    invokeRepeating("ForLights", 2.0f, 3.0f);
    // The credits' back button only answers while the credits are open, so the
    // back key on the settings page closes the settings (see OnCreditClick).
    setCreditsBackEnabled(false);
    reportMissingParts();

    if (!AudioManager::_manager) {
        if (const lw::Template* t = audioManager.get())
            world().instantiate(*t);
        else
            lw::Log::error(logTag, "menu \"" + object().path() + "\" has no sound holder template (audioManager)");
    }
    // Read again because the instantiation above may have set it. With neither a holder nor a
    // template it is still null and no music starts.
    if (AudioManager* holder = AudioManager::_manager) holder->PlayMusic(holder->menuPageSound);
    showTotals();
}

// Copying on every frame means code that changes the totals need not notify the menu.
void MenuManager::onFrame() { showTotals(); }

void MenuManager::After1() { showTotals(); }

void MenuManager::showTotals() {
    if (lw::ScreenText* gold = totalGold.get()) gold->text = std::to_string(StaticVariables::totalGameGold);
    if (lw::ScreenText* money = totalMoney.get()) money->text = std::to_string(StaticVariables::totalGameScore);
}

// The flag is flipped on each call, even without an overlay. Starting from false, the call at 2
// seconds fades the alpha to 0, the one at 5 seconds to 0.25, and so on every 3 seconds. The tween
// is limited to alpha.
void MenuManager::ForLights() {
    if (MoveUIBase* overlay = withoutLightImage.get()) {
        lw::TweenOptions o;
        o.duration = 0.5f;
        o.ease = lw::Ease::linear;
        o.axes = lw::Axes::a;
        lw::Tween::colorTo(&overlay->object(), lw::Color(0.0f, 0.0f, 0.0f, litesOn ? 0.25f : 0.0f), o);
    }
    litesOn = !litesOn;
}

void MenuManager::OnSettingsClick() {
    slideOut(_menu);
    slideIn(backButton);
    slideIn(_settings);
}

void MenuManager::OnSettingsHomeClick() {
    slideOut(_settings);
    slideIn(_menu);
    slideOut(backButton);
}

void MenuManager::OnCreditClick() {
    slideOut(_menu);
    slideIn(backButton);
    // From here on the shared back button (and the back key) closes the credits.
    setCreditsBackEnabled(true);
    // The roll waits half a second after the slides begin; creditsClicked is set only then,
    // together with moveCredits.
    invoke("AfterCredit", 0.5f);
}

void MenuManager::AfterCredit() {
    SwipeForCredits::moveCredits = true;
    creditsClicked = true;
}

void MenuManager::OnCreditBackClick() {
    // Credits closed within their first half second must not start rolling
    // over the main buttons afterwards.
    cancelInvoke("AfterCredit");
    SwipeForCredits::moveCredits = false;
    slideIn(_menu);
    slideOut(backButton);
    // If this stayed true, OnStoreBack on the settings page would come here and leave the settings
    // open.
    creditsClicked = false;
    setCreditsBackEnabled(false);
}

// Credits are closed through their own handler, which also stops the roll and disables their back
// button. Otherwise the slides are those of OnSettingsHomeClick.
void MenuManager::OnStoreBack() {
    if (creditsClicked) {
        OnCreditBackClick();
        return;
    }
    slideOut(_settings);
    slideIn(_menu);
    slideOut(backButton);
}

// Makes the same slides as OnSettingsClick, after switching the title's easing to linear.
void MenuManager::OnPlayClick() {
    if (MoveUIBase* title = _title.get()) title->effectType = lw::Ease::linear;
    slideOut(_menu);
    slideIn(backButton);
    slideIn(_settings);
}

// Gathers the gaps into one log line: without _menu and totalGold it names "_menu, totalGold". The
// sound holder template is not listed, since onFirstFrame reports it, and only when no holder
// exists.
void MenuManager::reportMissingParts() const {
    std::string missing;
    const auto need = [&missing](bool present, const char* field) {
        if (!present) missing += std::string(missing.empty() ? "" : ", ") + field;
    };
    need(bool(_menu), "_menu");
    need(bool(_settings), "_settings");
    need(bool(backButton), "backButton");
    need(bool(infoBackButton), "infoBackButton");
    need(bool(totalMoney), "totalMoney");
    need(bool(totalGold), "totalGold");
    need(bool(withoutLightImage), "withoutLightImage");
    if (!missing.empty())
        lw::Log::error(logTag, "menu \"" + object().path() + "\" is missing " + missing + "; those parts stay still");
}

void MenuManager::setCreditsBackEnabled(bool enabled) {
    if (lw::ScreenImage* back = infoBackButton.get()) back->setEnabled(enabled);
}
