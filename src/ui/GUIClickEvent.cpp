#include "ui/GUIClickEvent.h"

#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"
#include "progress/StaticVariables.h"
#include "ui/ButtonBinding.h"

LW_REGISTER_COMPONENT(GUIClickEvent);

namespace {
constexpr const char* logTag = "ui";
constexpr float clickLockSeconds = 1.0f;

bool isHidden(const lw::ScreenImage& image) { return image.color.a == 0.0f; }

lw::Object* childNamed(const lw::Object* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (lw::Object* c : parent->children())
        if (c->name() == name && !c->destroyPending()) return c;
    return nullptr;
}
} // namespace

void GUIClickEvent::declare(lw::TypeBuilder<GUIClickEvent>& t) {
    LW_FIELD(t, _textures);
    LW_FIELD(t, _textGui);
    LW_FIELD(t, _selectedTexture);
    LW_FIELD(t, _audioSource);
    LW_FIELD(t, clickedNow);
    LW_FIELD(t, _selected);
    LW_FIELD(t, _ref);
    LW_FIELD(t, GUIPageWidth);
    LW_FIELD(t, GUIPageHeight);
    LW_FIELD(t, manualButtonAdd);
    LW_FIELD(t, popupEffect);
    LW_FIELD(t, alphaFadeEffect);
    LW_FIELD(t, _newFont);
    LW_FIELD(t, _webBuild);
    t.message("AfterClick", &GUIClickEvent::AfterClick);
    t.message("After1", &GUIClickEvent::After1);
}

// ---- lifecycle -------------------------------------------------------------------

void GUIClickEvent::onEnable() {
    // Presses and releases here always come from touches; other screens read this.
    StaticVariables::forMobile = true;
    if (!manualButtonAdd) {
        // Only what is showing now becomes a button: a panel switched off at
        // this moment stays without working buttons until the next activation.
        _textures.clear();
        for (lw::ScreenImage* image : lw::ScreenImage::allActive(world())) _textures.emplace_back(image);
    }
    const lw::Object* parent = object().parent();
    if (lw::Object* o = childNamed(parent, "SelectionEffect"))
        if (auto* overlay = o->get<lw::ScreenImage>()) _selectedTexture = overlay;
    if (lw::Object* o = childNamed(parent, "AudioEffect"))
        if (auto* click = o->get<lw::AudioSource>()) _audioSource = click;
    if (!_selectedTexture || !_audioSource)
        lw::Log::error(logTag, "screen buttons \"" + object().path() +
                                   "\": expected siblings \"SelectionEffect\" (a screen image) and \"AudioEffect\" "
                                   "(an audio source)");
    _textGui.clear();
    for (lw::ScreenText* text : lw::ScreenText::allActive(world())) _textGui.emplace_back(text);
}

void GUIClickEvent::onDisable() { _textures.clear(); }

void GUIClickEvent::onFirstFrame() {
    SetGUITextures();
    sized_ = true;
    if (lw::ScreenImage* overlay = _selectedTexture.get()) overlay->setEnabled(false);
    SetGuiTextSize();
}

void GUIClickEvent::onFrame() {
    resizeIfScreenChanged();
    confirmKey();
    // A copy: a command run from a release may change what the frame's input refers to.
    const std::vector<lw::Touch> touches = lw::Input::state().touches;
    for (const lw::Touch& t : touches)
        if (t.phase == lw::TouchPhase::Began) SetSelectedTexture(t.position);
    for (const lw::Touch& t : touches)
        if (t.phase == lw::TouchPhase::Ended) OnFingerorMouseUp(t.position);
    // The back key is never held back by the click lock.
    if (lw::Input::backPressed()) report("BackFromOutSide");
}

void GUIClickEvent::report(const std::string& name) {
    // The command table sits on this object; it belongs to the layer that
    // sees every screen, so it is reached by its named message.
    object().sendMessage("CheckGUIClick", name);
}

// ---- the click lock ----------------------------------------------------------------

void GUIClickEvent::AfterClick() { invoke("After1", clickLockSeconds); }

void GUIClickEvent::TakeLock() {
    clickedNow = true;
    AfterClick();
}

void GUIClickEvent::After1() { clickedNow = false; }

// ---- press -----------------------------------------------------------------------------

void GUIClickEvent::SetSelectedTexture(glm::vec2 position) {
    for (const auto& ref : _textures) {
        lw::ScreenImage* image = ref.get();
        if (!image || !image->contains(position)) continue;
        lw::Object& o = image->object();
        if (o.tag() == "BG" || !image->enabled() || o.tag() == "Blood") continue;
        // An image whose own object is switched off is not on screen: it must
        // not take the press (a hidden "LOCK" would swallow the button beneath).
        if (!o.activeInScene()) continue;
        if (o.name() == "BOARD" || isHidden(*image)) continue;
        AddGuiButtonsToList(image);
        if (o.name() == "LOCK") continue; // a lock is silent
        if (o.parent())
            playClick(true);
        else
            playClick(false);
    }
    if (!_tempTexture || _tempTexture->empty()) {
        _tempTexture.reset();
        return;
    }
    selectedButtonForTexture();
    _tempTexture.reset();
}

void GUIClickEvent::selectedButtonForTexture() {
    lw::ScreenImage* top = topMost();
    _selected = &top->object();
    lw::Object& o = top->object();
    if (o.tag() == "DontSelect") {
        top->color.a = 0.25f;
        _ref = &o;
    } else if (o.name() == "BOARD" || o.name() == "LOCK") {
        // No feedback and nothing recorded: a lock lying over a button swallows the press.
    } else if (popupEffect) {
        if (!clickedNow) o.transform().setLocalScale({-0.02f, -0.02f, 1.0f});
        _ref = &o;
    } else if (alphaFadeEffect) {
        top->color.a = 0.1f;
        _ref = &o;
    } else {
        // The overlay covers the first image under the finger, drawn in front of it.
        lw::ScreenImage* first = _tempTexture->front();
        if (lw::ScreenImage* overlay = _selectedTexture.get(); overlay && &overlay->object() != &first->object() &&
                                                               !first->object().isDescendantOf(&overlay->object())) {
            overlay->setEnabled(true);
            overlay->pixelInset = first->pixelInset;
            // Not keeping the world placement: the image's scale is usually 0 on x and y.
            overlay->object().setParent(&first->object(), false);
            overlay->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
        }
        // Recorded like the other modes, so a scene that uses the overlay gets its clicks.
        _ref = &o;
    }
}

lw::ScreenImage* GUIClickEvent::topMost() const {
    // The greatest depth wins; at equal depth the earlier entry stays.
    lw::ScreenImage* best = _tempTexture->front();
    for (lw::ScreenImage* image : *_tempTexture)
        if (image->depth() > best->depth()) best = image;
    return best;
}

void GUIClickEvent::AddGuiButtonsToList(lw::ScreenImage* image) {
    if (!image || isHidden(*image)) return;
    if (!_tempTexture) _tempTexture.emplace();
    _tempTexture->push_back(image);
}

void GUIClickEvent::playClick(bool restart) {
    lw::AudioSource* click = _audioSource.get();
    if (!click) return;
    if (restart || !click->isPlaying()) click->play();
}

// ---- release -------------------------------------------------------------------------------

void GUIClickEvent::OnFingerorMouseUp(glm::vec2 position) {
    if (lw::ScreenImage* overlay = _selectedTexture.get(); overlay && overlay->enabled()) overlay->setEnabled(false);
    if (lw::Object* pressed = _ref.get()) {
        // The same restore whatever the press showed.
        pressed->transform().setLocalScale({0.001f, 0.001f, 1.0f});
        if (auto* image = pressed->get<lw::ScreenImage>()) image->color = {0.5f, 0.5f, 0.5f, 0.5f};
    }
    const std::optional<std::string> clicked = CheckClick(position);
    if (clickedNow) return; // locked: nothing reported, the press stays recorded
    // A button bound in scene data runs its own operation; the others go by
    // name to the command table.
    ButtonBinding* binding = clicked ? pressedBinding() : nullptr;
    if (binding) {
        if (binding->takeLock) TakeLock();
        binding->Click();
    } else if (clicked)
        report(*clicked);
    _ref = nullptr;
}

std::optional<std::string> GUIClickEvent::CheckClick(glm::vec2 position) {
    _tempTexture.reset();
    for (const auto& ref : _textures) {
        lw::ScreenImage* image = ref.get();
        if (!image || !image->contains(position)) continue;
        const lw::Object& o = image->object();
        if (o.tag() == "BG" || !image->hasTexture() || !image->enabled() || o.tag() == "Blood") continue;
        if (!o.activeInScene() || isHidden(*image)) continue;
        if (o.parent() && !o.parent()->activeInScene()) continue;
        AddGuiButtonsToList(image);
    }
    if (!_tempTexture || _tempTexture->empty()) {
        _tempTexture.reset();
        return std::nullopt;
    }
    lw::ScreenImage* top = selectedButton();
    const lw::Object* pressed = _ref.get();
    if (pressed && pressed == &top->object()) return top->object().name();
    return std::nullopt;
}

ButtonBinding* GUIClickEvent::pressedBinding() const {
    lw::Object* pressed = _ref.get();
    ButtonBinding* binding = pressed ? pressed->get<ButtonBinding>() : nullptr;
    return binding && binding->enabled() ? binding : nullptr;
}

lw::ScreenImage* GUIClickEvent::selectedButton() {
    lw::ScreenImage* top = topMost();
    _selected = &top->object();
    _tempTexture.reset();
    return top;
}

// ---- sizing for the device ------------------------------------------------------------------

void GUIClickEvent::AddButton(lw::ScreenImage* image) {
    if (!image) return;
    for (const auto& ref : _textures)
        if (ref.get() == image) return;
    _textures.emplace_back(image);
    if (sized_) GuiTextureSizer(*image);
}

void GUIClickEvent::SetGUITextures() {
    for (const auto& ref : _textures)
        if (lw::ScreenImage* image = ref.get()) GuiTextureSizer(*image);
}

void GUIClickEvent::GuiTextureSizer(lw::ScreenImage& image) const {
    if (!image.hasTexture() || image.object().tag() == "NotUi") return;
    const glm::ivec2 texture = image.textureSize();
    float width, height;
    if (_webBuild && (texture.x == 1280 || texture.x == 1024)) {
        width = 960.0f;
        height = 600.0f;
    } else {
        // Divided first, then multiplied, in 32-bit floats, as authored.
        width = float(texture.x) / GUIPageWidth * float(lw::Input::screenWidth());
        height = float(texture.y) / GUIPageHeight * float(lw::Input::screenHeight());
    }
    // The lower-left corner sits at the image's position.
    image.pixelInset = {0.0f, 0.0f, width, height};
}

void GUIClickEvent::SetGuiTextSize() {
    const float screenWidth = float(lw::Input::screenWidth());
    sizedFor_ = {lw::Input::screenWidth(), lw::Input::screenHeight()};
    authoredFonts_.clear();
    for (const auto& ref : _textGui) {
        lw::ScreenText* text = ref.get();
        if (!text) continue;
        authoredFonts_.emplace_back(text, text->fontSize);
        text->fontSize = int(screenWidth / (GUIPageWidth / float(text->fontSize)));
    }
    if (_newFont.empty()) return;
    for (const auto& ref : _textGui)
        if (lw::ScreenText* text = ref.get()) text->font = _newFont;
}

// ---- a new screen size ----------------------------------------------------------------------

void GUIClickEvent::resizeIfScreenChanged() {
    const glm::ivec2 screen{lw::Input::screenWidth(), lw::Input::screenHeight()};
    if (!sized_ || screen == sizedFor_ || screen.x <= 0 || screen.y <= 0) return;
    // As if the screen had just opened: the same rule from the authored sizes,
    // since sizing a size already sized would compound.
    sizedFor_ = screen;
    SetGUITextures();
    for (const auto& [ref, authored] : authoredFonts_)
        if (lw::ScreenText* text = ref.get()) text->fontSize = int(float(screen.x) / (GUIPageWidth / float(authored)));
    lw::Log::info(logTag, "screen buttons sized again for " + std::to_string(screen.x) + " x " +
                              std::to_string(screen.y));
}

// ---- Enter / a gamepad's A --------------------------------------------------------------------

lw::ScreenImage* GUIClickEvent::mainButton(const std::vector<std::string>& names) const {
    const float w = float(lw::Input::screenWidth()), h = float(lw::Input::screenHeight());
    for (const std::string& name : names) {
        for (const auto& ref : _textures) {
            lw::ScreenImage* image = ref.get();
            if (!image || image->object().name() != name) continue;
            const glm::vec2 middle = image->screenRect().center();
            if (middle.x < 0.0f || middle.y < 0.0f || middle.x >= w || middle.y >= h) continue; // slid away
            // It must be what a tap on its middle would click: the release's
            // rules, and nothing drawn over it there.
            const lw::ScreenImage* top = nullptr;
            for (const auto& other : _textures) {
                const lw::ScreenImage* o = other.get();
                if (!o || !o->contains(middle)) continue;
                const lw::Object& obj = o->object();
                if (obj.tag() == "BG" || !o->hasTexture() || !o->enabled() || obj.tag() == "Blood") continue;
                if (!obj.activeInScene() || isHidden(*o)) continue;
                if (obj.parent() && !obj.parent()->activeInScene()) continue;
                if (!top || o->depth() > top->depth()) top = o;
            }
            if (top == image) return image;
        }
    }
    return nullptr;
}

namespace {
// The screens' main buttons, most wanted first, which Enter (a gamepad's A)
// presses: the first of them on screen that a tap would click. Each screen
// shows one of these at a time: the briefing's, the car page's and the menu's
// PLAY, the first theme; on the results pages NEXT, else retry; on the pause
// page resume (during a drive the same name is the pause button). They live
// here, not in scene data, so the screens' declared fields (and the replays'
// state) stay as they are.
const std::vector<std::string>& mainButtons() {
    static const std::vector<std::string> names = {"MissionPlay", "CarSelectionPlay", "MenuPlay", "StuntRun",
                                                   "next",        "resume",           "retry"};
    return names;
}
} // namespace

void GUIClickEvent::confirmKey() {
    if (lw::Input::keyPressed(lw::Key::Enter) && !confirmAt_) {
        if (lw::ScreenImage* button = mainButton(mainButtons())) {
            confirmAt_ = button->screenRect().center();
            SetSelectedTexture(*confirmAt_);
        }
    }
    // Let go (possibly in the same frame): the release, where the press was.
    if (confirmAt_ && !lw::Input::keyHeld(lw::Key::Enter)) {
        const glm::vec2 at = *confirmAt_;
        confirmAt_.reset();
        OnFingerorMouseUp(at);
    }
}
