/*
 * Holds one table of tile pictures shared by every space and refills it when a different tileset
 * is named, so spaces cannot show different sets at once. LoadTileset records the name first,
 * because the lookups build their paths from it, and a picture the set lacks comes from the grass
 * set. The remaining methods serve a single space: giving it a unique structure, finding an added
 * animation by name, and turning its state into at most two tooltips worded by the scripts.
 */
#include "game/board/Tileset.h"

#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "game/board/BoardSpace.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaObjectMethod.h"

namespace {
TileImages s_tiles;
std::string s_loaded;

const ImageData* Tile(const std::string& name) { return GetTilesetImage(name, s_loaded); }

// One picture standing for a whole set when the tileset has it, looked up without the fallback.
const ImageData* SingleImage(const std::string& file)
{
    // Null here sends LoadTileset on to the numbered pictures. Going through Tile instead could
    // let a grass picture stand in and hide the numbered ones this set has.
    return ResourceControl::FindImage("img/combat/" + s_loaded + "/" + file);
}
}  // namespace

const TileImages& GetTileImages() { return s_tiles; }

// The recorded name has to go with the table: if it stayed, LoadTileset would return early for the
// same set and leave the table blank.
void ResetTileImages()
{
    s_tiles = TileImages();
    s_loaded.clear();
    SetCurrentTileset("");
}

ImageData* GetTilesetImage(const std::string& name, const std::string& tileset)
{
    // A set that lacks a picture borrows the grass set's without a word: only a picture missing
    // from both is worth a line in the log.
    if (ImageData* own = ResourceControl::LookUpImage("combat/" + tileset + "/" + name))
        return own;
    return ResourceControl::GetImage("combat/tiles_grass/" + name);
}

void BoardSpace::LoadTileset(const std::string& name)
{
    if (name == s_loaded)
        return;
    s_loaded = name;
    SetCurrentTileset(name);
    TileImages& t = s_tiles;
    auto get = [](const char* n) { return ResourceControl::GetImage(n); };
    t.crashedPod = get("combat/pod/crashed_pod.png");
    t.emptyPod = get("combat/pod/crashed_pod_empty.png");
    t.secretPod = get("combat/pod/crashed_pod_wyr.png");
    t.shieldBack[0] = get("combat/shield_back.png");
    t.shieldFront[0] = get("combat/shield_front.png");
    t.shieldBack[1] = get("combat/shield2_back.png");
    t.shieldFront[1] = get("combat/shield2_front.png");
    t.shieldBack[2] = get("combat/shieldhq_back.png");
    t.shieldFront[2] = get("combat/shieldhq_front.png");
    t.squares[0][0] = get("combat/square.png");
    t.squares[0][1] = get("combat/square_hole.png");
    t.squares[0][2] = get("combat/square_small.png");
    // Row 0 holds the plain squares and rows 1 and 2 the sand squares for p = 0 and 1. The small
    // square is the same picture in all three rows.
    for (int p = 0; p < 2; ++p) {
        std::string n = std::to_string(p);
        t.squares[1 + p][0] = get(("combat/square_sand_" + n + ".png").c_str());
        t.squares[1 + p][1] = get(("combat/square_hole_sand_" + n + ".png").c_str());
        t.squares[1 + p][2] = get("combat/square_small.png");
    }
    t.ground = Tile("ground_0.png");
    t.buildingGround = Tile("ground_1.png");
    // A failed lookup gives the registry's null image and not a null pointer, hence the
    // comparison. It happens only when the grass set has no such picture either.
    if (t.buildingGround == ResourceControl::GetNullImage())
        t.buildingGround = t.ground;
    t.waterAnim = Tile("water_anim.png");
    t.lava = Tile("lava_0.png");
    // A single picture is copied into all four entries, so code that draws water can use any index
    // without knowing which kind of set is loaded. Ice and mountains below do the same.
    if (const ImageData* one = SingleImage("water.png")) {
        for (const ImageData*& w : t.water)
            w = one;
    } else {
        for (int i = 0; i < 4; ++i)
            t.water[i] = Tile("water_" + std::to_string(i) + ".png");
    }
    // File names count from 1 and the array from 0: entry 0 is building_1_tile.png.
    for (int i = 0; i < 3; ++i)
        t.buildingTile[i] = Tile("building_" + std::to_string(i + 1) + "_tile.png");
    for (int i = 0; i < 4; ++i)
        t.acidWater[i] = Tile("acid_" + std::to_string(i) + ".png");
    if (const ImageData* one = SingleImage("ice.png")) {
        for (const ImageData*& i : t.ice)
            i = one;
    } else {
        t.ice[0] = Tile("ice_1.png");
        t.ice[1] = Tile("ice_1_crack.png");
        t.ice[2] = Tile("ice_2.png");
        t.ice[3] = Tile("ice_2_crack.png");
    }
    t.forest = Tile("forest_0.png");
    t.forestFront = Tile("forest_0_front.png");
    t.sand[0] = Tile("sand_0.png");
    t.sand[1] = Tile("sand_1.png");
    t.sandFront[0] = Tile("sand_0_front.png");
    t.sandFront[1] = Tile("sand_1_front.png");
    // With one picture for everything, the broken entries match the whole ones, so damage does not
    // change the mountain's picture in such a set.
    if (const ImageData* one = SingleImage("mountain.png")) {
        for (int i = 0; i < 3; ++i)
            t.mountain[i] = t.mountainBroken[i] = one;
    } else {
        // The second and third broken names are what the tilesets ship under.
        t.mountain[0] = Tile("mountain_0.png");
        t.mountain[1] = Tile("mountain_1.png");
        t.mountain[2] = Tile("mountain_2.png");
        t.mountainBroken[0] = Tile("mountain_0_broken.png");
        t.mountainBroken[1] = Tile("mountain_1_brokenpng.png");
        t.mountainBroken[2] = Tile("mountain_2_brokenpng.png");
    }
    t.mountainCollapse = Tile("mountain_explode.png");
    t.groundPacked = false;
}

// This changes the space's health as well as its look: the maximum becomes 1 and the value is
// clamped to it. Health 2 of 3 becomes 1 of 1, and 0 stays 0, which selects the broken picture.
void BoardSpace::SetUnique(const std::string& name)
{
    int max = 1;
    int value = std::max(0, std::min(health.GetValue(), max));
    health = ValueBar(value, max);
    sUnique = name;
    look.uniqueImages[0] = ResourceControl::GetImage("combat/structures/" + name + "_on.png");
    look.uniqueImages[1] = ResourceControl::GetImage("combat/structures/" + name + "_broken.png");
}

// The whole name must match. An animation counts for as long as it is in the list, whether or not
// it has finished.
bool BoardSpace::HasAnimation(const std::string& name) const
{
    for (const Animation& a : addedAnims)
        if (a.GetName() == name)
            return true;
    return false;
}

// Collects keys in order of weight and has the scripts word them. One condition supplies the
// leading key: building first, then fire, smoke, acid and plain terrain. Road and rubble go into
// fallback, so nearly anything else displaces them.
std::vector<std::pair<std::string, std::string>> BoardSpace::GetTileTooltips() const
{
    std::string primary;
    std::string fallback;
    std::vector<std::string> keys;
    // The first key offered takes the leading place if it is free. A cracked road leads with
    // cracked, while a cracked forest gives forest and then cracked.
    auto add = [&](const std::string& k) {
        if (primary.empty())
            primary = k;
        else
            keys.push_back(k);
    };
    const int t = state.terrain;
    if (t == TERRAIN_BUILDING) {
        if (sDescription.empty()) {
            Pawn* first = HasPawn(true) ? pawns.front() : nullptr;
            if (bFrozen || (first && first->IsFrozen()))
                primary = "frozen_powered";
            else if (IsPopulated())
                primary = (s_loaded == "tiles_lava" || s_loaded == "tiles_volcano") ? "pylon" : "powered";
            else
                primary = "evacuated";
        }
    } else if (state.fire != 0) {
        primary = state.fire == 2 ? "forest_fire" : "fire";
    } else if (state.smoke) {
        primary = IsPassiveSkill("Electric_Smoke") ? "electric_smoke" : "smoke";
    } else if (state.acid) {
        primary = t == TERRAIN_ICE ? "frozen_acid" : (t == TERRAIN_WATER ? "acid_water" : "acid");
    } else {
        const bool full = health.GetValue() == health.GetMax();
        switch (t) {
        case TERRAIN_ROAD: fallback = "ground"; break;
        case TERRAIN_RUBBLE: fallback = iRubbleType == 0 ? "building_rubble" : "mnt_rubble"; break;
        case TERRAIN_WATER: primary = bLava ? "lava" : "water"; break;
        case TERRAIN_MOUNTAIN:
            if (sDescription != "supervolcano")
                primary = full ? "mountain" : "damaged_mountain";
            break;
        case TERRAIN_ICE: primary = bLava ? "lava_ice" : (full ? "ice" : "damaged_ice"); break;
        case TERRAIN_FOREST: primary = "forest"; break;
        case TERRAIN_SAND: primary = "sand"; break;
        case TERRAIN_HOLE: primary = "chasm"; break;
        default: break;
        }
    }
    if (state.cracked)
        add("cracked");
    if (state.spikes)
        add("spikes");
    // Only one of these three is added, and it goes straight into keys without taking the leading
    // place, which lets the fallback still be considered below.
    if (!sDescription.empty())
        keys.push_back(sDescription);
    else if (iTeleport != 0)
        keys.push_back("tele");
    else if (!sUnique.empty())
        keys.push_back("critical");
    if (state.secret == 2) {
        // The button comes second only when there is a leading key and nothing else; otherwise it
        // takes the lead itself. Plain sand gives sand and wyr_button, while cracked sand gives
        // wyr_button and cracked.
        if (!primary.empty() && keys.empty())
            keys.push_back("wyr_button");
        else
            primary = "wyr_button";
    } else if (state.secret == 3) {
        add("wyr_button_destroyed");
    }
    if (state.pod == 1)
        add(state.secret != 0 ? "wyr_pod" : "pod");
    if (!state.item.empty())
        add(GetLuaTableString(*lua, state.item, "Tooltip"));
    // A mark image lets the fallback lead even when other keys exist: a marked road with a
    // teleporter gives ground and then tele, an unmarked one only tele.
    if (primary.empty() && (keys.empty() || !sMarkImage.empty()))
        primary = fallback;
    // This must follow the fallback step, since that is where ground becomes the leading key.
    if (primary == "ground" && bEmerging)
        primary = "spawning";
    if (!primary.empty())
        keys.insert(keys.begin(), primary);
    std::vector<std::pair<std::string, std::string>> result;
    for (const std::string& key : keys) {
        // The limit counts finished tooltips and not keys, so a key the scripts leave undescribed
        // makes room for a later one.
        if (result.size() >= 2)
            break;
        std::vector<std::string> pair = CallLuaObjectMethod(*lua, "GetTileTooltip", key);
        // A key the scripts describe with fewer than two strings is left out.
        if (pair.size() >= 2)
            result.emplace_back(pair[0], pair[1]);
    }
    return result;
}
