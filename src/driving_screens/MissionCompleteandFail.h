#pragma once
// The results component of the completed page and of the fail page: fills the
// read-outs, pays the run's score into the player's money, and on a completed
// mission awards stars and gold; everything that changes is stored at once.
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

#include <vector>

class MissionCompleteandFail : public lw::Component {
public:
    lw::Ref<lw::UILabel> total;
    lw::Ref<lw::UILabel> missionRewards;
    lw::Ref<lw::UILabel> speedBonus;
    lw::Ref<lw::UILabel> jumpBonus;
    std::vector<lw::ObjectRef> stars; // entries 1 and 2 are switched here
    bool missionComplete = false;     // true on the completed page

    void onEnable() override;
    void OnStart();
    void CheckStar(int number);
    void SetStar();
    void SetString();

    static void declare(lw::TypeBuilder<MissionCompleteandFail>& t) {
        t.field("total", &MissionCompleteandFail::total);
        t.field("missionRewards", &MissionCompleteandFail::missionRewards);
        t.field("speedBonus", &MissionCompleteandFail::speedBonus);
        t.field("jumpBonus", &MissionCompleteandFail::jumpBonus);
        t.field("stars", &MissionCompleteandFail::stars);
        t.field("missionComplete", &MissionCompleteandFail::missionComplete);
        t.message("OnStart", &MissionCompleteandFail::OnStart);
        t.message("SetStar", &MissionCompleteandFail::SetStar);
        t.message("SetString", &MissionCompleteandFail::SetString);
    }

private:
    lw::Sequence CountUp(int sum);
    void showStar(size_t index, bool shown);
};
