/*
 * Declares the level description's fields to the struct builder.
 */
#include "driving/LevelDesigner.h"

#include "platform/core/FieldTraits.h"

void LevelDesigner::declare(lw::StructBuilder<LevelDesigner>& s) {
    LW_FIELD(s, name);
    LW_FIELD(s, _roadTypes);
    LW_FIELD(s, _startPos);
    LW_FIELD(s, _type);
    // Cut toward zero for the target score: 12.9 gives 12.
    LW_FIELD(s, _val);
    LW_FIELD(s, _levelParent);
}


