#pragma once
// The results component of the completed page and of the fail page: fills the
// read-outs, pays the run's score into the player's money, and on a completed
// mission awards stars and gold; everything that changes is stored at once.
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

#include <string>
#include <vector>

class MissionCompleteandFail : public lw::Component {
public:
    lw::Ref<lw::UILabel> total;
    lw::Ref<lw::UILabel> missionRewards;
    lw::Ref<lw::UILabel> speedBonus;
    lw::Ref<lw::UILabel> jumpBonus;
    std::vector<lw::ObjectRef> stars; // entries 1 and 2 are switched here
    bool missionComplete = false;     // true on the completed page
    // The destruction theme pays for every car rammed; its page shows that
    // row (title and figure), the other themes' pages hide it.
    lw::ObjectRef hitTitle;
    lw::Ref<lw::UILabel> hitBonus;
    // The fail page's one line on why the mission was lost.
    lw::Ref<lw::UILabel> reason;

    // What each bonus row shows. The boost score also holds the destruction
    // theme's pay for rammed cars (200 each); that part gets its own row.
    struct BonusRows {
        int boost = 0;
        int hits = 0;
        bool showHits = false;
    };
    static BonusRows Rows(int theme, int boostScore, int carsHit);
    // Why a mission failed: in the getaway theme the third hit from behind
    // (the police catch up), else the obstacle the car crashed into.
    static std::string FailReason(int theme, int hitBackofCars);

    void onEnable() override;
    void OnStart();
    void CheckStar(int number);
    void SetStar();
    void SetString();

    static void declare(lw::TypeBuilder<MissionCompleteandFail>& t);

private:
    lw::Sequence CountUp(int sum);
    void showStar(size_t index, bool shown);
    void showBonuses(int theme, int boostScore, int jumpScore, int carsHit);
};
