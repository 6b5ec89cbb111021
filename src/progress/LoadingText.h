#pragma once
// The loading screen's typed line, shared by Loading and LoadingMovement:
// the text appears one character every 0.2 s of game time, then the line
// cycles through ".", "..", "..." for as long as the screen lasts.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

#include <string>

lw::Sequence typeLoadingText(lw::Ref<lw::ScreenText> line, std::string text);
