#pragma once
// The picture a unit type is drawn as on screens (Pawn::DrawTypeImage), measured.
#include <string>

#include "engine/core/Point.h"

class LuaEnv;

// The size the type's picture covers at scale 1; (0, 0) for a type without a picture.
Point UnitTypeImageSize(LuaEnv& lua, const std::string& typeName);
