#pragma once
// A group of sliding UI elements driven together: its direct children, each
// with a MoveUIBase, gathered once on the group's first frame. A group with a
// backdrop shows it while the group is active.
#include "platform/core/Engine.h"
#include "ui/MoveUIBase.h"

#include <vector>

class ButtonAnims : public lw::Component {
public:
    std::vector<lw::Ref<MoveUIBase>> _buttons; // filled on the first frame, in child order
    bool blackScreen = false;                  // the group has a backdrop
    lw::ObjectRef _blackTexture;               // the backdrop, an object with a renderer

    void onFirstFrame() override;
    void onEnable() override;
    void onDisable() override;

    void CallAllAnims();
    void ReverseAll();

    static void declare(lw::TypeBuilder<ButtonAnims>& t);

private:
    void showBackdrop();
    MoveUIBase* element(size_t i) const;
};
