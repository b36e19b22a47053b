// The map editor's model: painting, erasing, zones, tags, saving and loading. The debug-UI
// windows that call these are in BoardEditorWindows.cpp.
#include "game/battle/BoardEditor.h"
#include "game/board/MapSet.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <luabind/luabind.hpp>

#include "engine/core/GL_Color.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaWriter.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/SpaceDamage.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "platform/os/Log.h"

namespace {

// Holds the state of a map being edited and applies each editing action to the test battle's
// board. The single number in brush says what a click paints: low values are terrain, the next
// ones are units, and effects and zones are numbered after the unit list, so their values move
// with its length. Mouse presses paint or erase at once and set drag flags, which the per-frame
// model step then applies to the hovered space. That step also rereads the unit list before
// decoding the brush, and the windows are drawn last. Loading or starting a map goes through
// BeginBattle, which gives an empty map its grid.
struct ZoneColourEntry {
    const char* name;
    int r, g, b;
};

// The position in this table ties a colour to a zone's index, so reordering the rows recolours the
// zones on screen.
const ZoneColourEntry kZoneColours[] = {
    {"(Yellow)", 255, 255, 50}, {"(Blue)", 50, 50, 255},  {"(Orange)", 255, 127, 0},   {"(Red)", 255, 50, 50},
    {"(Purple)", 255, 50, 255}, {"(Green)", 50, 255, 50}, {"(White)", 255, 255, 255},
};
// The brush of a unique building (its terrain is a building; 8 is no terrain of the board).
constexpr int kTerrainAsset = 8;

// The side of the board that a new map starts with.
constexpr int kNewMapSide = 8;

constexpr int kZoneColourCount = static_cast<int>(sizeof(kZoneColours) / sizeof(kZoneColours[0]));

// Unit type names from the scripts' "PawnList" table (its values, in order); none without it.
std::vector<std::string> ReadPawnList(LuaEnv& lua)
{
    // The Lua state is tested before the global is read, so without scripts the list is simply
    // empty.
    std::vector<std::string> names;
    if (!lua.GetState())
        return names;
    luabind::object list = lua.GetGlobal("PawnList");
    if (!list.is_valid() || luabind::type(list) != LUA_TTABLE)
        return names;
    // Lua arrays start at 1, and the first value that is not a string ends the list: {"A", "B", 5,
    // "C"} gives only A and B.
    for (int i = 1;; ++i) {
        luabind::object value = list[i];
        if (luabind::type(value) != LUA_TSTRING)
            break;
        names.push_back(luabind::object_cast<std::string>(value));
    }
    return names;
}

}  // namespace

// Only a reference is kept, so the test battle must outlive the editor.
BoardEditor::BoardEditor(BoardManager& testBattle) : boardOwner(testBattle) {}

void BoardEditor::ResetSharedFields()
{
    std::fill(std::begin(hideZones), std::end(hideZones), false);
    std::fill(std::begin(newZoneName), std::end(newZoneName), '\0');
    std::fill(std::begin(renameText), std::end(renameText), '\0');
    randomDensity = 7;
}

GL_Color BoardEditor::ZoneColour(int index)
{
    // Negative indices become 0 first, because % keeps the sign in C++ and would index before the
    // table. Index 9 gives 9 % 7 = 2, orange.
    const ZoneColourEntry& c = kZoneColours[(index < 0 ? 0 : index) % kZoneColourCount];
    // The colour channels stay in 0 to 255 while alpha is 0 to 1. ToImColour in the windows
    // divides the channels for the debug UI.
    return GL_Color(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f);
}

const char* BoardEditor::ZoneColourName(int index) { return kZoneColours[(index < 0 ? 0 : index) % kZoneColourCount].name; }

const char* BoardEditor::TilesetName(int index)
{
    static const char* const names[] = {"grass", "acid", "lava", "sand", "snow", "hologram"};
    // The index is clamped, so an odd value gives the nearest end of the list, not a read outside
    // it. The order must match the labels of the tileset radio buttons.
    return names[std::clamp(index, 0, 5)];
}

void BoardEditor::LoadChosenTileset()
{
    if (tileset == 5) {
        BoardSpace::LoadTileset("tiles_hologram");
        // The hologram look is the editor's alone: the test battle plays as a grass battle, not with
        // the border, ambience and look of a set chosen before. Only the name is stored, since
        // loading the grass tiles would replace the hologram ones.
        SetTilesetName("grass");
    } else {
        SetTileset(TilesetName(tileset));
        BoardSpace::LoadTileset(std::string("tiles_") + TilesetName(tileset));
    }
}

// A "null" board that already has a space at (0, 0) is left alone, so calling this again does not
// wipe what was painted on it.
void BoardEditor::MakeEmptyMapIfNone()
{
    Board* board = GetBoard();
    // "null" has no file: it is the empty board that a new map starts from. Only the editor makes
    // one, so that a battle's board is built exactly as before its map is loaded.
    if (!board || board->GetMapName() != "null" || board->IsValid(0, 0))
        return;
    board->width = kNewMapSide;
    board->height = kNewMapSide;
    board->ResetBoard();
    board->RecountBuildings();
}

// Runs when the screen starts and after each load or new map.
void BoardEditor::BeginBattle()
{
    Board* board = GetBoard();
    // This comes before the size is read, so that a new map reports 8 by 8 and not the size of a
    // board with no grid.
    MakeEmptyMapIfNone();
    if (board) {
        Point size = board->GetSize();
        boardWidth = size.x;
        boardHeight = size.y;
    }
    // IsLeaving returns this flag, so a value left from an earlier "Play!" would close the editor
    // again at once.
    bPlay = false;
}

int BoardEditor::SelectedZone() const
{
    Board* board = GetBoard();
    if (!board || mode != MODE_ZONES)
        return -1;
    // With 30 unit types the zone brushes start at 52, so brush 53 is zone 1. BRUSH_NONE falls
    // below the range and BRUSH_MANUAL far above it, and both give -1.
    int index = brush - BrushOf(BRUSH_ZONES);
    int count = static_cast<int>(board->GetZoneNames().size());
    return index >= 0 && index < count ? index : -1;
}

void BoardEditor::DecodeBrush()
{
    // The flags hold only for the current list length: with 30 types fire is brush 42, with 31 it
    // is 43. They must be decoded again whenever the list or the brush may have changed.
    int n = static_cast<int>(pawnTypes.size());
    bFire = brush == n + BRUSH_FIRE;
    bCustom = brush == n + BRUSH_CUSTOM;
    bPopulated = brush == n + BRUSH_POPULATED;
    bSmoke = brush == n + BRUSH_SMOKE;
    bAcid = brush == n + BRUSH_ACID;
    bVines = brush == n + BRUSH_VINES;
    bLava = brush == n + BRUSH_LAVA;
    // 2 is a wall on the lower side, 1 on the right side, and 4 means that the brush is no wall.
    wallSide = brush == n + BRUSH_WALL_DOWN ? 2 : brush == n + BRUSH_WALL_RIGHT ? 1 : 4;
}

// Brings the data derived from terrain, such as the building count, back in step after an edit. It
// does not test the board, so callers must have done so.
void BoardEditor::RefreshBoard()
{
    Board* board = GetBoard();
    board->UpdateNeighbourTerrain();
    board->RecountBuildings();
}

void BoardEditor::PaintTerrain(const Point& p)
{
    Board* board = GetBoard();
    // The asset brush has to be caught before the last branch, which would pass 8 to SetTerrain.
    // The space becomes a building first and then gets its unique name.
    if (brush == kTerrainAsset) {
        board->SetBuilding(1, p.x, p.y);
        board->SetUniqueBuilding(p, assetName);
    } else if (brush == TERRAIN_BUILDING) {
        board->SetBuilding(buildingHP, p.x, p.y);
    } else {
        board->GetSpace(p).SetTerrain(brush);
    }
    RefreshBoard();
}

void BoardEditor::UpdateModel()
{
    Board* board = GetBoard();
    if (!board)
        return;
    // Dragging repaints terrain only: units, effects and zones are painted once per click.
    if (bMouseDown && mode == MODE_OBJECTS && brush >= 0 && brush < BRUSH_PAWNS && board->IsValid(hover))
        PaintTerrain(hover);
    // bRightDown is set only when a right press cleared a space, so dragging with a zone selected
    // does not clear terrain.
    if (bRightDown && board->IsValid(hover)) {
        board->ClearSpace(hover);
        RefreshBoard();
    }
    // The list is read before DecodeBrush because the effect brushes are counted from its length.
    // The terrain drag above does not need it, as terrain values are fixed.
    pawnTypes = ReadPawnList(*board->lua);
    DecodeBrush();
    // With this off, GetScale of the base uses the board's own scale if it is above 0, and
    // otherwise 1.
    board->autoScale = false;
    board->Update();
    board->StepLook();
    StepPadDot();
    board->SelectSpace(hover.x, hover.y);
    MarkZones();
}

void BoardEditor::MarkZones()
{
    Board* board = GetBoard();
    if (mode != MODE_ZONES)
        return;
    std::vector<std::string> names = board->GetZoneNames();
    int selected = SelectedZone();
    // The selected zone is shown again every frame, so "Hide All" or its own checkbox cannot keep
    // the zone being edited out of sight.
    if (selected >= 0 && selected < kZoneHideFlags)
        hideZones[selected] = false;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Zones from index 50 on have no hide flag and are marked every time.
        if (i < kZoneHideFlags && hideZones[i])
            continue;
        board->MarkZone(names[static_cast<size_t>(i)], ZoneColour(i));
    }
}

void BoardEditor::Update()
{
    UpdateModel();
    DrawWindows();
}

void BoardEditor::OnMouseButton(int state, int button)
{
    Board* board = GetBoard();
    // Released buttons end the drag whether or not the pointer is on the board.
    if (state != INPUT_PRESSED) {
        if (button == MOUSE_LEFT)
            bMouseDown = false;
        else if (button == MOUSE_RIGHT)
            bRightDown = false;
        return;
    }
    // Over the debug-UI windows the mouse hover is (-1, -1), so a press there ends here and starts
    // no drag.
    if (!board || !board->IsValid(hover))
        return;
    if (button == MOUSE_LEFT) {
        PaintSpace(hover);
        bMouseDown = true;
    } else if (button == MOUSE_RIGHT) {
        // The drag flag is left to EraseSpace, which sets it only when it clears the space and not
        // when it takes the space out of a zone.
        EraseSpace(hover);
    }
}

void BoardEditor::PaintSpace(const Point& p)
{
    Board* board = GetBoard();
    if (!board || !board->IsValid(p))
        return;
    // The windows are drawn after the frame's decoding, so a brush picked there may not be decoded
    // yet when the click arrives.
    DecodeBrush();
    int n = static_cast<int>(pawnTypes.size());
    if (mode == MODE_ZONES) {
        int zone = SelectedZone();
        // In zones mode nothing but zone points is painted, and without a selected zone the click
        // does nothing.
        if (zone >= 0)
            board->AddZonePoint(board->GetZoneNames()[static_cast<size_t>(zone)], p);
        return;
    }
    if (brush >= 0 && brush < BRUSH_PAWNS) {
        PaintTerrain(p);
    } else if (brush >= BRUSH_PAWNS && brush < n + BRUSH_PAWNS) {
        // Unit brushes run from 10 to n + 9, so brush 12 is entry 2 of the list.
        const std::string& type = pawnTypes[static_cast<size_t>(brush - BRUSH_PAWNS)];
        if (owner == OWNER_SPAWN) {
            // The board makes the unit itself here and the owner is not passed on. The other teams
            // create the pawn first, and nothing is placed if that gives null.
            board->SpawnPawn(type, p);
        } else if (Pawn* pawn = GetPawnFactory().CreatePawn(type, owner)) {
            board->AddPawn(pawn, p);
        }
    } else if (brush == BRUSH_MANUAL) {
        // The typed type is placed with the chosen team whatever it is, spawn team included.
        if (manualType[0] != '\0')
            if (Pawn* pawn = GetPawnFactory().CreatePawn(manualType, owner))
                board->AddPawn(pawn, p);
    } else if (bCustom) {
        // The custom picture is laid over road, which replaces whatever terrain the space had.
        board->GetSpace(p).SetTerrain(TERRAIN_ROAD);
        board->SetCustomTile(p, std::string(customImage) + ".png");
    } else if (bFire) {
        // An amount of 0 makes this carry only the fire effect.
        SpaceDamage fire(p, 0);
        fire.iFire = EFFECT_CREATE;
        board->DamageSpace(fire);
    } else if (bSmoke) {
        board->SetSmoke(p, true, true);
    } else if (bAcid) {
        board->SetAcid(p, true);
    } else if (bVines) {
        board->SetVinesAt(p.x, p.y);
    } else if (bLava) {
        board->SetLava(p, true);
    } else if (bPopulated) {
        // This brush toggles: a second click on the same space turns the state back.
        board->SetPopulated(!board->IsPowered(p), p);
    } else if (wallSide == 1 || wallSide == 2) {
        // The side is tested because 4, no wall, also reaches this point, for example with
        // BRUSH_NONE.
        board->SetWall(true, p, wallSide == 2 ? DIR_DOWN : DIR_RIGHT);
    }
    RefreshBoard();
}

void BoardEditor::EraseSpace(const Point& p)
{
    Board* board = GetBoard();
    if (!board || !board->IsValid(p))
        return;
    int zone = SelectedZone();
    // A selected zone takes the click for itself. Without one the space is cleared, and the drag
    // goes on clearing in UpdateModel.
    if (zone >= 0) {
        board->RemoveZonePoint(board->GetZoneNames()[static_cast<size_t>(zone)], p);
        return;
    }
    bRightDown = true;
    board->ClearSpace(p);
    RefreshBoard();
}

bool BoardEditor::SaveMap(const std::string& name)
{
    Board* board = GetBoard();
    if (!board)
        return false;
    // An empty "Save As" field on a new map resolves to "null" and is refused below like a bad
    // name.
    std::string target = name.empty() ? board->GetMapName() : name;
    // The typed name becomes a file name and a global of the map files: only plain identifiers.
    // "null" is the empty map that new maps and battles start from: it is never written.
    if (!Board::IsMapName(target) || target == "null") {
        message = "ERROR: Invalid Map Name (letters, digits and _ only, not starting with a digit)";
        Log("Map editor: refused map name %s\n", LuaWriter::QuoteString(target).c_str());
        return false;
    }
    if (!board->SaveMapFile(target)) {
        message = "ERROR: Map Not Saved";
        return false;
    }
    message.clear();
    return true;
}

bool BoardEditor::LoadMapNamed(const std::string& name)
{
    Board* board = GetBoard();
    if (!board)
        return false;
    // Tested before LoadMap so that a mistyped name leaves the board as it is.
    if (!Board::MapFileExists(name)) {
        message = "ERROR: Map Not Found";
        return false;
    }
    message.clear();
    bool loaded = board->LoadMap(name);
    // Runs even if loading failed, so that the stored size follows the board as it now stands.
    BeginBattle();
    return loaded;
}

void BoardEditor::NewMap()
{
    Board* board = GetBoard();
    if (!board)
        return;
    board->LoadMap("null");
    loadName[0] = '\0';
    message.clear();
    BeginBattle();
}

void BoardEditor::AddMapTag(const std::string& tag)
{
    Board* board = GetBoard();
    if (!board || tag.empty())
        return;
    std::vector<std::string> tags = board->GetTags();
    // Adding a tag the map already has changes nothing, which keeps the list free of repeats.
    if (std::find(tags.begin(), tags.end(), tag) == tags.end())
        board->AddTag(tag);
}

void BoardEditor::RemoveMapTag(const std::string& tag)
{
    Board* board = GetBoard();
    if (board)
        board->RemoveTag(tag);
}

bool BoardEditor::AddZone(const std::string& name)
{
    Board* board = GetBoard();
    if (!board || name.empty())
        return false;
    std::vector<std::string> names = board->GetZoneNames();
    // Zones are looked up by name when points are added, renamed or removed, so two zones must not
    // share one.
    if (std::find(names.begin(), names.end(), name) != names.end())
        return false;
    board->AddZone(name);
    // Takes the last name in the list as the new zone, which relies on the board appending it.
    SelectZone(static_cast<int>(board->GetZoneNames().size()) - 1);
    return true;
}

void BoardEditor::SelectZone(int index)
{
    Board* board = GetBoard();
    mode = MODE_ZONES;
    brush = ZoneBrush(index);
    // An index outside the list leaves the name empty, and SelectedZone then reports no zone.
    zoneName = board && index >= 0 && index < static_cast<int>(board->GetZoneNames().size())
                   ? board->GetZoneNames()[static_cast<size_t>(index)]
                   : std::string();
}

void BoardEditor::RenameSelectedZone(const std::string& name)
{
    Board* board = GetBoard();
    int zone = SelectedZone();
    // SelectedZone is -1 when there is no board, so this test also guards the uses of board below.
    if (zone < 0 || name.empty())
        return;
    std::vector<std::string> names = board->GetZoneNames();
    // The zone's own name counts as taken too, so renaming it to itself does nothing.
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    board->RenameZone(names[static_cast<size_t>(zone)], name);
    zoneName = name;
}

void BoardEditor::DeleteSelectedZone()
{
    Board* board = GetBoard();
    int zone = SelectedZone();
    if (zone < 0)
        return;
    board->RemoveZone(board->GetZoneNames()[static_cast<size_t>(zone)]);
    // Zones are selected by index, so keeping the brush would silently select the zone that moves
    // into the freed place.
    brush = BRUSH_NONE;
    zoneName.clear();
}

std::vector<std::string> BoardEditor::SearchMaps(const std::string& text)
{
    std::vector<std::string> found;
    Board* board = GetBoard();
    // The search is a Lua function in the map set's own environment, so without a state there is
    // nothing to call and the result is empty.
    if (!board || !board->Maps().env.GetState())
        return found;
    LuaEnv& env = board->Maps().env;
    return env.CallFunction<std::vector<std::string>>("SearchMaps", text);
}
