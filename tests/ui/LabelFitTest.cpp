// Every canvas label of the game's screens fits its box, on the reference
// page and on a narrow phone: a caption wider than its box runs over the
// panel behind it. Texts the game writes at run time (the fail reasons, the
// short messages) are checked in the labels that show them.
#include "progress/GameWorld.h"

#include "driving_screens/EndlessResults.h"
#include "driving_screens/MissionCompleteandFail.h"
#include "platform/gui/UILabel.h"

#include <functional>
#include <vector>

namespace laneway_test {
namespace {

using LabelFit = GameWorld;

void eachObject(lw::Object* o, const std::function<void(lw::Object&)>& visit) {
    visit(*o);
    for (lw::Object* c : o->children()) eachObject(c, visit);
}

// The width of `text` in `label` against the label's box, in pixels.
void expectFits(lw::UILabel& label, const std::string& text, float w, float h) {
    const std::string authored = label.text;
    label.setText(text);
    const float textWidth = label.layout(w, h).bounds.width;
    label.setText(authored);
    const float box = label.screenRect(w, h).width;
    EXPECT_LE(textWidth, box) << label.object().path() << ": \"" << text << "\" on " << w << " x " << h;
}

TEST_F(LabelFit, EveryCaptionFitsItsBox) {
    struct RunTimeText {
        const char* scene;
        const char* label;
        std::string text;
    };
    const std::vector<RunTimeText> written = {
        {"GameScene1", "Hud/MissionFail/Reason", MissionCompleteandFail::FailReason(1, 0)},
        {"GameScene1", "Hud/MissionFail/Reason", MissionCompleteandFail::FailReason(2, 3)},
        {"GameScene1", "Hud/PlayArea/Objective", EndlessResults::DistanceText(99999.0f)},
        {"GameScene1", "Hud/PlayArea/Distance", "BEST 9999999"},
        {"GameScene1", "Hud/EndlessResults/Road", EndlessResults::RoadTitle(3, false, 0)},
        {"GameScene1", "Hud/EndlessResults/Road", EndlessResults::RoadTitle(1, true, 2932896)},
        {"GameScene1", "Hud/EndlessResults/Reason", MissionCompleteandFail::FailReason(2, 3)},
        {"GameScene1", "Hud/EndlessResults/Distance", EndlessResults::DistanceText(9999999.0f)},
        {"GameScene1", "Hud/EndlessResults/Money", "+9999999"},
        {"GameScene1", "Hud/EndlessResults/Score", "99999999"},
        {"Menu", "MenuCanvas/MoreToast/Panel/Text", "MORE GAMES SOON"},
        {"Garage", "Notice/Panel/Text", "NOT ENOUGH COINS"},
        {"Garage", "Notice/Panel/Text", "NOT ENOUGH GOLD"},
    };
    const std::pair<float, float> screens[] = {{800, 1280}, {390, 844}, {1080, 1920}};
    for (const char* scene : {"GameScene1", "Menu", "Garage"}) {
        SCOPED_TRACE(scene);
        StaticVariables::selectedThemeNumber = 1;
        StaticVariables::selectedLevelNumber = 1;
        StaticVariables::selectedCartoShow = 1;
        load(scene);
        int labels = 0;
        for (lw::Object* root : world->roots())
            eachObject(root, [&](lw::Object& o) {
                lw::UILabel* label = o.get<lw::UILabel>();
                if (!label || label->text.empty()) return;
                ++labels;
                for (auto [w, h] : screens) expectFits(*label, label->text, w, h);
            });
        EXPECT_GT(labels, 0);
        for (const RunTimeText& t : written) {
            if (std::string(t.scene) != scene) continue;
            lw::UILabel* label = component<lw::UILabel>(t.label);
            ASSERT_NE(label, nullptr) << t.label;
            for (auto [w, h] : screens) expectFits(*label, t.text, w, h);
        }
    }
}

} // namespace
} // namespace laneway_test
