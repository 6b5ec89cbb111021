#pragma once
// Sample: counts the runs of the program in the preference store, so a run
// shows what the one before it wrote.
#include "platform/core/Engine.h"

class RunCounter : public lw::Component {
public:
    std::string key = "sample.runs";
    int runs = 0;

    void onCreate() override;
    static void declare(lw::TypeBuilder<RunCounter>& t);
};
