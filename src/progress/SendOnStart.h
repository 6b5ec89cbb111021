#pragma once
// Calls a named operation on an object at this component's first frame, with
// a text argument: what an animation event would do, written as scene data
// (the loading screen starts its typed line this way).
#include "platform/core/Engine.h"

#include <string>

class SendOnStart : public lw::Component {
public:
    lw::ObjectRef target;
    std::string operation;
    std::string argument;

    void onFirstFrame() override;

    static void declare(lw::TypeBuilder<SendOnStart>& t);
};
