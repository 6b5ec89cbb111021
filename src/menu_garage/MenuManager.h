#pragma once
// The main menu's controller. It shows the player's money and gold, starts the
// menu music (making the persistent sound holder when there is none yet),
// dims and lifts the scenery's lights every few seconds, and switches between
// the menu's three pages by sliding button groups in and out: the main
// buttons, the settings page and the credits roll. The command table reaches
// it through _manager.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "ui/ButtonAnims.h"
#include "ui/MoveUIBase.h"

class MenuManager : public lw::Component {
public:
    static inline MenuManager* _manager = nullptr; // the live menu controller

    lw::Ref<MoveUIBase> _title;
    lw::Ref<ButtonAnims> _menu;     // the main buttons
    lw::Ref<ButtonAnims> _settings; // the settings page
    lw::Ref<lw::ScreenText> totalMoney;
    lw::Ref<lw::ScreenText> totalGold;
    bool creditsClicked = false;           // the credits roll is showing
    lw::Ref<MoveUIBase> backButton;        // shared by the settings page and the credits
    lw::Ref<MoveUIBase> withoutLightImage; // the scenery with its lights off, faded in and out
    bool litesOn = false;                  // which way the next light blink goes
    lw::Ref<lw::ScreenImage> infoBackButton; // the credits' back button: enabled while they are open
    lw::TemplateRef audioManager;          // the sound holder to create when there is none

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    void After1();
    void ForLights();
    void OnSettingsClick();
    void OnSettingsHomeClick();
    void OnCreditClick();
    void AfterCredit();
    void OnCreditBackClick();
    void OnStoreBack();
    void OnPlayClick();

    static void declare(lw::TypeBuilder<MenuManager>& t);

private:
    void showTotals();
    void setCreditsBackEnabled(bool enabled);
    void reportMissingParts() const;
};
