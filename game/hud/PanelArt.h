#pragma once
// What the battle's panels draw of a unit, its pilot and its weapons, in one place.
// STAND-IN: the unit's status list and stat icon, the pilot's portraits and panel and the weapon
// tooltip belong to the unit panels (status list, pilot panel, weapon tooltip); until they exist
// these draw the least: the statuses from the unit's flags, a framed portrait image, a plain text
// tooltip with the weapon's name.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"

class Pawn;
class Pilot;
class Skill;

// The unit's status ids in the order the status row shows them.
std::vector<std::string> UnitStatusList(Pawn* unit);
// The unit's move stat icon with its number at (x, y).
void DrawUnitStatIcon(Pawn* unit, int x, int y, bool lit);
// The pilot's portrait at (x, y): still for a dead unit, animated otherwise.
void DrawPilotPortrait(const Pilot* pilot, int x, int y, float scale, bool animated);
// The pilot panel at (x, y); its size first when asked.
Rect2D MeasurePilotPanel(const Pilot* pilot);
void RenderPilotPanel(const Pilot* pilot, int x, int y);
// The weapon's tooltip with its top-left corner at (x, y).
void RenderWeaponTooltip(Skill* weapon, int x, int y);
// The unit's sprite size at scale 1 (60 x 60 without one).
int UnitSpriteWidth(Pawn* unit);
int UnitSpriteHeight(Pawn* unit);
// The attack preview of a weapon (its tip image) at (x, y) and scale.
void DrawWeaponTipImage(const std::string& weaponId, int x, int y, float scale);
