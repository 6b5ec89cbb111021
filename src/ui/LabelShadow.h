#pragma once
// A drop shadow under a canvas label: this object's own label (authored dark,
// a little down and to the right, and drawn before the source) copies the
// source label's text and shows only while the source does. Figures written
// every frame over a bright picture (the HUD's score over a sunlit tunnel
// ceiling) stay readable on any background.
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

class LabelShadow : public lw::Component {
public:
    lw::Ref<lw::UILabel> source;

    // Late in the frame: after the HUD has written this frame's figures.
    void onLateFrame() override;

    static void declare(lw::TypeBuilder<LabelShadow>& t);
};
