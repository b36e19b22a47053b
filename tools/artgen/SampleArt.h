#pragma once
// The sample content's pictures, drawn in code at build time: flat isometric tiles, unit
// silhouettes, icons, frames, the loading images, the null image and the cursors.
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

struct ArtRecipe {
    std::string name;  // archive name, e.g. "img/ui/frame.png"
    std::function<Canvas()> draw;
};

// The base palette of player unit art: slot order background, light, dark, white, black, red,
// highlight. It is the first palette of "scripts/palettes.lua"; no two colours share a red, a green
// or a blue value, so the registry's fast recolouring tables stay exact.
const std::vector<Rgba>& BasePalette();

// Every picture of the sample content, in a fixed order.
std::vector<ArtRecipe> SampleArtRecipes();

// The board's pictures (BoardArt.cpp), appended to the list.
void AddBoardArt(std::vector<ArtRecipe>& recipes);
// The final mission's volcano tile set (VolcanoArt.cpp), appended to the list.
void AddVolcanoArt(std::vector<ArtRecipe>& recipes);
// What plays on a board space: splashes, tentacles, ice, shields, holds, ground hints, particles,
// the unique buildings and the spawn warning (SpaceFxArt.cpp), appended to the list.
void AddSpaceFxArt(std::vector<ArtRecipe>& recipes);
// The combat interface's pictures (HudArt.cpp), appended to the list.
void AddHudArt(std::vector<ArtRecipe>& recipes);
// The battle screen's panels' pictures (ScreenArt.cpp), appended to the list.
void AddScreenArt(std::vector<ArtRecipe>& recipes);

// The attacks in flight: shots, shells, the falling pod, dust, particles (ShotArt.cpp).
void AddShotArt(std::vector<ArtRecipe>& recipes);

// The pilots' portraits, their backgrounds and the status icons (PilotArt.cpp), appended to the list.
void AddPilotArt(std::vector<ArtRecipe>& recipes);

// The tile information box's line icons (InfoArt.cpp), appended to the list.
void AddInfoArt(std::vector<ArtRecipe>& recipes);
// What happens to units on the board: ice, shields, rifts (UnitFxArt.cpp), appended to the list.
void AddUnitFxArt(std::vector<ArtRecipe>& recipes);

// The achievement icons, coins and victory frames (AchievementArt.cpp), appended to the list.
void AddAchievementArt(std::vector<ArtRecipe>& recipes);
// The campaign map: islands, regions, water, backgrounds, CEO portraits (MapArt.cpp).
void AddMapArt(std::vector<ArtRecipe>& recipes);

// The rewards', the store's and the mission-end window's pictures (RewardArt.cpp), appended to the list.
void AddRewardArt(std::vector<ArtRecipe>& recipes);

// The upgrade screen's power pips, outlines and icons (UpgradeArt.cpp), appended to the list.
void AddUpgradeArt(std::vector<ArtRecipe>& recipes);
// The title screen's landscape and title, and the hangar of the new-run screen (HangarArt.cpp);
// the colour patches take the squad colours' main colours.
void AddHangarArt(std::vector<ArtRecipe>& recipes, const std::vector<Rgba>& patchColours);

// The front-end menus' pictures: the display calibration picture (MenuArt.cpp), appended to the list.
void AddMenuArt(std::vector<ArtRecipe>& recipes);

// Draws every recipe into root (folders made as needed); false with a message on the first failure.
bool GenerateSampleArt(const std::string& root, std::string& error);

}  // namespace artgen
