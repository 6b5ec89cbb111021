#pragma once
// Everything a component needs from the engine core, in one include.
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Content.h"
#include "platform/core/FieldInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/StaticFields.h" // until every declare() body is in its .cpp
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/math/Euler.h"
#include "platform/math/MathUtil.h"
