#pragma once
// The developer map editor: a board screen with two debug-UI windows ("Save / Load" and
// "Editor") in which maps are made, loaded, searched, tagged, painted with terrain, units,
// effects and zones, saved as map files, and started as a test battle ("Play!"). It works on the
// board of the game's test battle, asking the battle for it; hover and cursor are the base's.
//
// The model operations (painting, erasing, zones, tags, saving, loading) are plain calls, so they
// run headless; the windows only call them.
#include <climits>
#include <string>
#include <vector>

#include "game/battle/BoardManager.h"
#include "game/board/BoardTypes.h"

struct GL_Color;

class BoardEditor : public BoardManager {
public:
    // What the brush values above the unit list mean, counted from the unit list's length n.
    enum {
        BRUSH_NONE = -1,
        BRUSH_PAWNS = 10,           // 10 + i: entry i of pawnTypes
        BRUSH_CUSTOM = 11,          // n + 11
        BRUSH_FIRE = 12,            // n + 12
        BRUSH_POPULATED = 15,       // n + 15
        BRUSH_SMOKE = 16,           // n + 16
        BRUSH_ACID = 17,            // n + 17
        BRUSH_VINES = 18,           // n + 18
        BRUSH_WALL_RIGHT = 19,      // n + 19
        BRUSH_WALL_DOWN = 20,       // n + 20
        BRUSH_LAVA = 21,            // n + 21
        BRUSH_ZONES = 22,           // n + 22 + i: zone i
        BRUSH_MANUAL = INT_MAX - 10,
    };
    // The owners the brushes place units with: teams, and "Spawn" (3), which lets the board spawn
    // the unit instead (the manual brush places it with team 3 as it stands).
    enum { OWNER_PLAYER = TEAM_PLAYER, OWNER_DEFAULT = TEAM_NONE, OWNER_SPAWN = 3, OWNER_ENEMY = TEAM_ENEMY };
    enum { MODE_ZONES = 0, MODE_OBJECTS = 1 };
    static constexpr int kZoneHideFlags = 50;
    static constexpr size_t kTextField = 256;

    // The board belongs to the test battle, which replaces it between the parts of a mission: the
    // editor asks the battle for it each time and keeps no pointer of its own.
    explicit BoardEditor(BoardManager& testBattle);
    Board* GetBoard() const override { return boardOwner.GetBoard(); }

    // --- board view manager
    void Update() override;
    void OnMouseButton(int state, int button) override;
    // Over the debug-UI windows nothing on the board is hovered (so nothing is painted through them).
    void OnMouseMove(int, int) override { UpdateCursor(IsPointerOnWindows()); }
    void BeginBattle() override;
    bool IsLeaving() override { return bPlay; }

    // --- the per-frame model step (the part of Update before the windows)
    void UpdateModel();
    // The debug-UI windows; only inside a debug-UI frame.
    void DrawWindows();
    // The pointer is over a debug-UI window.
    static bool IsPointerOnWindows();

    // --- model operations (what the windows' buttons and the clicks do)
    // A left press on a space: paints with the brush (zones mode: adds the space to the zone).
    void PaintSpace(const Point& p);
    // A right press on a space: clears it, or with a zone selected removes it from the zone.
    void EraseSpace(const Point& p);
    // Saves under the current name ("" keeps the current one) or the given one. A name that is
    // not a map name is refused with a message on screen; false then.
    bool SaveMap(const std::string& name);
    // Loads a map file; "ERROR: Map Not Found" on screen and the current map kept when it has none.
    bool LoadMapNamed(const std::string& name);
    void NewMap();
    void AddMapTag(const std::string& tag);
    void RemoveMapTag(const std::string& tag);
    // Creates a zone and selects it; a name that is empty or taken is refused.
    bool AddZone(const std::string& name);
    void SelectZone(int index);
    void RenameSelectedZone(const std::string& name);
    void DeleteSelectedZone();
    std::vector<std::string> SearchMaps(const std::string& text);
    void Play() { bPlay = true; }
    // Loads the tile set chosen under "Tileset:" and names it for the test battle (every frame;
    // a set already loaded is not loaded again).
    void LoadChosenTileset();

    // The brush value of a zone, of a unit list entry and the other offsets from the list's length.
    int BrushOf(int offset) const { return static_cast<int>(pawnTypes.size()) + offset; }
    int ZoneBrush(int index) const { return BrushOf(BRUSH_ZONES) + index; }
    // The index of the selected zone, -1 when the brush is no zone.
    int SelectedZone() const;
    // The colour of zone i in the zone list: seven named colours, then the same again.
    static GL_Color ZoneColour(int index);
    static const char* ZoneColourName(int index);
    // The tile-set names of the "Tileset:" choice.
    static const char* TilesetName(int index);

    // --- members
    int brush = 1;
    int owner = OWNER_DEFAULT;
    int boardWidth = 10;
    int boardHeight = 10;
    std::vector<std::string> pawnTypes;
    bool bPlay = false;
    int mode = MODE_OBJECTS;
    bool bFire = false;
    bool bSpare = false;
    bool bCustom = false;
    bool bPopulated = false;
    bool bSmoke = false;
    bool bAcid = false;
    bool bVines = false;
    bool bLava = false;
    int wallSide = 4;
    char customImage[kTextField] = {};
    char saveAsName[kTextField] = {};
    char loadName[kTextField] = {};
    char searchText[kTextField] = {};
    char tagText[kTextField] = {};
    char assetName[kTextField] = {};
    char manualType[kTextField] = {};
    std::vector<std::string> searchResults;
    std::string zoneName;
    bool bRightDown = false;
    int buildingHP = 4;
    int tileset = 0;
    bool bAutomated = false;
    // The last refusal or error shown in the "Save / Load" window ("" none).
    std::string message;

    // The windows' fields that every editor shares, so that they outlast the editor (made anew at
    // each opening): hidden zones, the zone name being typed, the rename text and the density of a
    // random fill.
    static inline bool hideZones[kZoneHideFlags] = {};
    static inline char newZoneName[kTextField] = {};
    static inline char renameText[kTextField] = {};
    static inline int randomDensity = 7;
    // Puts the shared fields back as at the program's start (tests start clean).
    static void ResetSharedFields();

private:
    // An empty 8 x 8 board when the map is "null" and has no grid.
    void MakeEmptyMapIfNone();
    // Sets the effect flags and the wall side from the brush.
    void DecodeBrush();
    void PaintTerrain(const Point& p);
    void RefreshBoard();
    void DrawSaveLoadWindow();
    void DrawEditorWindow();
    // The parts of the editor window by mode.
    void DrawPawnBrushes(int n);
    void DrawTerrainBrushes(Board& board, int n);
    void DrawZoneList(Board& board);
    void MarkZones();

    // The screen that owns the board (the test battle).
    BoardManager& boardOwner;
};
