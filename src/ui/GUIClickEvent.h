#pragma once
// The screen buttons of one scene. Any screen image is a button by its object
// name: when activated this collects the scene's screen images and texts, on
// its first frame it sizes them for the device (they are authored for an
// 800 x 1280 page), and each frame it turns touches into presses and releases.
// A release over the image that was pressed reports that image's name to the
// command table (ClickEventManager, on this same object, by its named message
// "CheckGUIClick"); the back key reports "BackFromOutSide".
//
// Expected arrangement (content/templates/ui/GUIClickEvents.json): this object
// is named "GUIClickEvents" and its parent has two more children,
// "SelectionEffect" (the selection overlay image) and "AudioEffect" (an audio
// source playing the click sound).
//
// When the screen changes size (a browser's toolbar, a rotated tablet, a
// resized window) everything is sized again from the authored sizes, as on
// the first frame. Enter (a gamepad's A) presses and releases the first of
// the command table's main buttons on screen, as a finger on its middle would.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

class ButtonBinding;

class GUIClickEvent : public lw::Component {
public:
    std::vector<lw::Ref<lw::ScreenImage>> _textures; // collected at activation
    std::vector<lw::Ref<lw::ScreenText>> _textGui;   // collected at activation
    lw::Ref<lw::ScreenImage> _selectedTexture;       // the selection overlay
    lw::Ref<lw::AudioSource> _audioSource;           // the click sound
    bool clickedNow = false;                          // the click lock: releases report nothing
    lw::ObjectRef _selected;                          // top-most image of the latest hit test
    lw::ObjectRef _ref;                               // the image recorded as pressed
    float GUIPageWidth = 800.0f;
    float GUIPageHeight = 1280.0f;
    bool manualButtonAdd = false; // activation leaves the list to AddButton
    bool popupEffect = false;     // press feedback: shrink
    bool alphaFadeEffect = false; // press feedback: fade
    std::string _newFont;         // empty: texts keep their font
    bool _webBuild = false;       // 1280- and 1024-wide textures get a fixed 960 x 600

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    // The click lock is released one second of game time later.
    void AfterClick();
    // Sets the click lock now; AfterClick releases it a second of game time later.
    void TakeLock();
    void After1();

    // The press at a screen point (pixels, origin bottom-left).
    void SetSelectedTexture(glm::vec2 position);
    // The release hit test: the clicked image's name, or none.
    std::optional<std::string> CheckClick(glm::vec2 position);
    void AddGuiButtonsToList(lw::ScreenImage* image);

    // With manualButtonAdd the scene's own code hands over the images that act
    // as buttons; one added after the first frame is sized at once, since it
    // missed the sizing pass.
    void AddButton(lw::ScreenImage* image);

    static void declare(lw::TypeBuilder<GUIClickEvent>& t);

private:
    void report(const std::string& name);
    void OnFingerorMouseUp(glm::vec2 position);
    void selectedButtonForTexture();
    lw::ScreenImage* selectedButton();
    ButtonBinding* pressedBinding() const;
    lw::ScreenImage* topMost() const;
    void SetGUITextures();
    void GuiTextureSizer(lw::ScreenImage& image) const;
    void SetGuiTextSize();
    void playClick(bool restart);
    void resizeIfScreenChanged();
    void confirmKey();
    lw::ScreenImage* mainButton(const std::vector<std::string>& names) const;

    // The hit list of one hit test; none between tests.
    std::optional<std::vector<lw::ScreenImage*>> _tempTexture;
    bool sized_ = false; // the first frame's sizing pass has run
    glm::ivec2 sizedFor_{0};                                         // the screen the sizes are for
    std::vector<std::pair<lw::Ref<lw::ScreenText>, int>> authoredFonts_; // texts and their authored sizes
    std::optional<glm::vec2> confirmAt_; // Enter holds a press on a main button here
};
