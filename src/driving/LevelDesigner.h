#pragma once
// One mission's level description, kept in the driving scene's data: the road
// segment by segment, where the car starts, the objective goal and the parent
// of the level's own track objects.
#include "platform/core/Engine.h"

#include <string>
#include <vector>

// Road segment kinds: indexes into the level builder's segment templates.
LW_ENUM(cityType, city1, city2, tunnel, rocks1, rocks2);

struct LevelDesigner {
    // The level's game type as authored; the builder overwrites it with the mode played.
    enum class GameType { TimeTrail, PoliceEscape, Destruction, Stunts };
    friend const std::vector<std::string>& lwEnumNames(GameType*) {
        static const std::vector<std::string> names{"TimeTrail", "PoliceEscape", "Destruction", "Stunts"};
        return names;
    }

    std::string name;                // a label for designers
    std::vector<cityType> _roadTypes; // first segment first
    lw::ObjectRef _startPos;          // the car's moving root starts here
    GameType _type = GameType::TimeTrail;
    float _val = 0.0f;                // the objective goal shown by the HUD
    lw::ObjectRef _levelParent;       // the level's objects; inactive until chosen

    static void declare(lw::StructBuilder<LevelDesigner>& s);
};
