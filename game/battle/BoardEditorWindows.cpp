// The map editor's two debug-UI windows, "Save / Load" and "Editor". They only read the editor
// and call its model operations.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Screen.h"
#include "game/battle/BoardEditor.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"

namespace {

// Builds the map editor's two fixed debug-UI windows anew each frame and turns clicks in them into
// changes of the editor's state. The widgets write straight into fields such as the brush, mode,
// owner and text buffers, which the model reads on the next click or frame. Buttons call model
// operations, or the board directly for clearing and random fills. Both windows are skipped when
// there is no board or no open UI frame, so the editor's update can also run headless. Brush
// numbers given to the buttons must agree with the ranges by which the model decodes them.
constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar;
constexpr float kWindowAlpha = 0.65f;

// Scales channels from 0 to 255 down to the 0 to 1 that ImGui expects: orange (255, 127, 0)
// becomes about (1, 0.5, 0).
ImVec4 ToImColour(const GL_Color& c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// The windows can only be built inside a frame of the debug UI (the program's frame loop opens
// one; headless tests have none).
bool InDebugUIFrame()
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    // The context is tested first, since it is null until one is created.
    return context != nullptr && context->WithinFrameScope;
}

// All buttons made with the same brush variable form one group: a click stores the value, and the
// button whose value equals the variable is drawn as chosen.
void RadioBrush(const char* label, int& brush, int value)
{
    ImGui::RadioButton(label, &brush, value);
}

}  // namespace

bool BoardEditor::IsPointerOnWindows()
{
    // GetIO needs a context, so its absence has to be tested first. The result reaches
    // UpdateCursor as "blocked", which takes the hover off the board.
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

void BoardEditor::DrawWindows()
{
    Board* board = GetBoard();
    if (!board || !InDebugUIFrame())
        return;
    DrawSaveLoadWindow();
    DrawEditorWindow();
}

void BoardEditor::DrawSaveLoadWindow()
{
    Board* board = GetBoard();
    // The SetNextWindow calls apply to the next Begin, so they must come before it.
    // ImGuiCond_Always repeats them every frame, which keeps the window at the right edge when the
    // screen width changes: at 1280 it starts at 855.
    ImGui::SetNextWindowBgAlpha(kWindowAlpha);
    ImGui::SetNextWindowSize(ImVec2(425.0f, 700.0f), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(ScreenSizeX()) - 425.0f, 10.0f), ImGuiCond_Always);
    // Begin returns false when the window is collapsed, but End must be called all the same.
    if (!ImGui::Begin("Save / Load", nullptr, kWindowFlags)) {
        ImGui::End();
        return;
    }
    // This is a copy, so the rest of this frame goes on using the old name even if a button below
    // loads another map.
    const std::string current = board->GetMapName();
    ImGui::Text("Current Map: %s", current.c_str());
    std::string tags;
    for (const std::string& tag : board->GetTags())
        tags += (tags.empty() ? "" : ", ") + tag;
    ImGui::Text("Tags: %s", tags.c_str());
    ImGui::Separator();

    // The empty map offers neither button, as SaveMap refuses the name "null". It has to be given
    // a name through "Save As".
    if (current != "null") {
        if (ImGui::Button("New"))
            NewMap();
        ImGui::SameLine();
        if (ImGui::Button("Save"))
            SaveMap("");
    }
    if (ImGui::Button("Save As")) {
        SaveMap(saveAsName);
        // The field is emptied whether or not the save succeeded, so a refused name must be typed
        // again.
        saveAsName[0] = '\0';
    }
    ImGui::SameLine();
    ImGui::PushItemWidth(150.0f);
    // Text after ## is not shown but still gives the field its own ID.
    ImGui::InputText("##saveas", saveAsName, kTextField);
    ImGui::PopItemWidth();

    ImGui::Separator();
    ImGui::Text("Tag Map");
    ImGui::PushItemWidth(200.0f);
    ImGui::InputText("##tag", tagText, kTextField);
    ImGui::PopItemWidth();
    ImGui::SameLine();
    if (ImGui::Button("Add"))
        AddMapTag(tagText);
    ImGui::SameLine();
    if (ImGui::Button("Remove"))
        RemoveMapTag(tagText);

    ImGui::Separator();
    ImGui::Text("Load map");
    ImGui::InputText("##load", loadName, kTextField);
    ImGui::SameLine();
    if (ImGui::Button("Load"))
        LoadMapNamed(loadName);

    ImGui::Separator();
    ImGui::Text("Search Maps");
    ImGui::InputText("##search", searchText, kTextField);
    ImGui::SameLine();
    // The search runs only on a click, and its results are kept in the editor for the following
    // frames.
    if (ImGui::Button("Search"))
        searchResults = SearchMaps(searchText);
    if (ImGui::CollapsingHeader("Search Results", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The click is only noted inside the loop and the map is loaded after it, so the board
        // does not change while the rows are being drawn.
        std::string chosen;
        for (const std::string& name : searchResults)
            if (ImGui::Selectable(name.c_str(), name == current))
                chosen = name;
        if (!chosen.empty())
            LoadMapNamed(chosen);
    }
    // Refusals and errors at the foot of the window, so that nothing above them moves.
    if (!message.empty()) {
        ImGui::Separator();
        // A wrap position of 0 breaks long messages at the window's edge, since the window can be
        // neither resized nor scrolled by a bar.
        ImGui::PushTextWrapPos(0.0f);
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextColored(ImVec4(1.0f, 0.3f, 0.3f, 1.0f), "%s", message.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
}

void BoardEditor::DrawEditorWindow()
{
    Board* board = GetBoard();
    ImGui::SetNextWindowBgAlpha(kWindowAlpha);
    ImGui::SetNextWindowSize(ImVec2(425.0f, 800.0f), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_Always);
    if (!ImGui::Begin("Editor", nullptr, kWindowFlags)) {
        ImGui::End();
        return;
    }
    // Shows (-1, -1) while the mouse is over a window or off the board.
    ImGui::Text("Mouse coordinates = (%d, %d)", hover.x, hover.y);
    ImGui::Checkbox("Automated Mode", &bAutomated);

    ImGui::Text("Tileset:");
    // Same order as TilesetName, because the button's index is stored in tileset. "Desert" is the
    // set named sand there.
    static const char* const labels[] = {"Grass", "Acid", "Lava", "Desert", "Snow", "Hologram"};
    for (int i = 0; i < 6; ++i) {
        // Indices 0 and 3 start a new line, which gives two rows of three.
        if (i % 3 != 0)
            ImGui::SameLine();
        ImGui::RadioButton(labels[i], &tileset, i);
    }
    // Called after the buttons so that a new choice takes effect in the same frame.
    LoadChosenTileset();

    if (ImGui::Button("Clear Everything"))
        board->ResetBoard();
    ImGui::SameLine();
    if (ImGui::Button("Clear Zones")) {
        board->ClearZones();
        // The zone that the brush pointed to is gone. Left as it was, the brush would select the
        // next zone added at that index. In objects mode the brush is not a selected zone and is
        // kept.
        if (mode == MODE_ZONES)
            brush = BRUSH_NONE;
    }
    // Switching the mode leaves the brush as it is, and SelectedZone gives -1 until a zone is
    // picked.
    ImGui::RadioButton("Objects", &mode, MODE_OBJECTS);
    ImGui::SameLine();
    ImGui::RadioButton("Zones", &mode, MODE_ZONES);
    ImGui::Separator();

    // UpdateModel has just reread the list, so this n is the length that the brush was decoded
    // with.
    const int n = static_cast<int>(pawnTypes.size());
    if (mode == MODE_OBJECTS) {
        DrawPawnBrushes(n);
        DrawTerrainBrushes(*board, n);
    } else {
        DrawZoneList(*board);
    }
    ImGui::Separator();
    // This only raises a flag that IsLeaving reports, so the rest of the frame is still drawn.
    if (ImGui::Button("Play!", ImVec2(120.0f, 40.0f)))
        Play();
    ImGui::End();
}

// The owner and the pawn brushes: a typed type or one from the list.
void BoardEditor::DrawPawnBrushes(int n)
{
    if (ImGui::CollapsingHeader("Edit Pawns")) {
        ImGui::Text("Owner");
        ImGui::RadioButton("Default", &owner, OWNER_DEFAULT);
        ImGui::SameLine();
        ImGui::RadioButton("Player", &owner, OWNER_PLAYER);
        ImGui::SameLine();
        ImGui::RadioButton("Enemy", &owner, OWNER_ENEMY);
        ImGui::SameLine();
        ImGui::RadioButton("Spawn", &owner, OWNER_SPAWN);
        ImGui::Text("Manual");
        // The value lies near INT_MAX, far above any number that the list length can shift a brush
        // to.
        RadioBrush("Pawn", brush, BRUSH_MANUAL);
        ImGui::SameLine();
        ImGui::PushItemWidth(200.0f);
        ImGui::InputText("##manual", manualType, kTextField);
        ImGui::PopItemWidth();
        ImGui::Text("Pawn List");
        for (int i = 0; i < n; ++i) {
            if (i % 3 != 0)
                ImGui::SameLine();
            // PaintSpace subtracts BRUSH_PAWNS again to find the list entry.
            RadioBrush(pawnTypes[static_cast<size_t>(i)].c_str(), brush, BRUSH_PAWNS + i);
        }
    }
}

// The terrain and effect brushes and the randomizer; custom brushes are numbered after the n pawns.
void BoardEditor::DrawTerrainBrushes(Board& board, int n)
{
    if (ImGui::CollapsingHeader("Edit Terrain", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("Terrain");
        RadioBrush("Building", brush, TERRAIN_BUILDING);
        ImGui::SameLine();
        ImGui::PushItemWidth(150.0f);
        // The slider sets the health for later building clicks but does not choose the building
        // brush itself.
        ImGui::SliderInt("HP", &buildingHP, 1, 4);
        ImGui::PopItemWidth();
        // Must stay equal to kTerrainAsset in the model, which tells this brush apart from a plain
        // terrain.
        RadioBrush("Asset", brush, 8);
        ImGui::SameLine();
        ImGui::PushItemWidth(200.0f);
        ImGui::InputText("##asset", assetName, kTextField);
        ImGui::PopItemWidth();
        RadioBrush("Empty", brush, TERRAIN_ROAD);
        ImGui::SameLine();
        RadioBrush("Rubble", brush, TERRAIN_RUBBLE);
        ImGui::SameLine();
        RadioBrush("Mountain", brush, TERRAIN_MOUNTAIN);
        ImGui::SameLine();
        RadioBrush("Water", brush, TERRAIN_WATER);
        RadioBrush("Ice", brush, TERRAIN_ICE);
        ImGui::SameLine();
        RadioBrush("Forest", brush, TERRAIN_FOREST);
        ImGui::SameLine();
        RadioBrush("Sand", brush, TERRAIN_SAND);
        ImGui::SameLine();
        RadioBrush("Hole", brush, TERRAIN_HOLE);
        // From here on the values include n, so that they lie above the unit list however long it
        // is.
        RadioBrush("Custom Terrain", brush, n + BRUSH_CUSTOM);
        ImGui::SameLine();
        ImGui::PushItemWidth(150.0f);
        // The name is typed without its extension, since PaintSpace adds ".png".
        ImGui::InputText("Image Name", customImage, kTextField);
        ImGui::PopItemWidth();
        ImGui::Text("Effects");
        RadioBrush("Fire", brush, n + BRUSH_FIRE);
        ImGui::SameLine();
        RadioBrush("Populated", brush, n + BRUSH_POPULATED);
        ImGui::SameLine();
        RadioBrush("Smoke", brush, n + BRUSH_SMOKE);
        ImGui::SameLine();
        RadioBrush("Acid", brush, n + BRUSH_ACID);
        RadioBrush("Vines", brush, n + BRUSH_VINES);
        ImGui::SameLine();
        RadioBrush("Lava", brush, n + BRUSH_LAVA);
        ImGui::SameLine();
        RadioBrush("Wall Down", brush, n + BRUSH_WALL_DOWN);
        ImGui::SameLine();
        RadioBrush("Wall Right", brush, n + BRUSH_WALL_RIGHT);
        ImGui::Text("Randomizer");
        ImGui::SliderInt("Density", &randomDensity, 0, 100);
        // The fill acts on the board at once and leaves the brush alone.
        if (ImGui::Button("Add Forests"))
            board.RandomizeTerrain(TERRAIN_FOREST, randomDensity);
        ImGui::SameLine();
        if (ImGui::Button("Add Ice"))
            board.RandomizeTerrain(TERRAIN_ICE, randomDensity);
        ImGui::SameLine();
        if (ImGui::Button("Add Sand"))
            board.RandomizeTerrain(TERRAIN_SAND, randomDensity);
    }
}

// The zones: each to select, hide, rename or delete, and a new one to add.
void BoardEditor::DrawZoneList(Board& board)
{
    if (ImGui::Button("Hide All"))
        for (bool& flag : hideZones)
            flag = true;
    ImGui::SameLine();
    if (ImGui::Button("Show All"))
        for (bool& flag : hideZones)
            flag = false;
    // A copy of the names, so deleting or renaming a zone in the loop does not disturb the rows
    // still to be drawn. The change shows in the next frame.
    std::vector<std::string> zones = board.GetZoneNames();
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        // The rows repeat labels such as "Hide", so each needs its own ID scope for ImGui to tell
        // them apart.
        ImGui::PushID(i);
        int zoneBrush = ZoneBrush(i);
        // This form of RadioButton only reports the click. SelectZone then sets mode, brush and
        // zone name together.
        if (ImGui::RadioButton(zones[static_cast<size_t>(i)].c_str(), brush == zoneBrush))
            SelectZone(i);
        ImGui::SameLine();
        ImGui::TextColored(ToImColour(ZoneColour(i)), "%s", ZoneColourName(i));
        // Rows beyond the flag array get no checkbox, which would point outside it.
        if (i < kZoneHideFlags) {
            ImGui::SameLine();
            ImGui::Checkbox("Hide", &hideZones[i]);
        }
        // Read after the radio button, so the rename field appears in the same frame in which the
        // zone is picked. After a delete the brush is BRUSH_NONE and no later row matches.
        if (brush == zoneBrush) {
            ImGui::PushItemWidth(150.0f);
            ImGui::InputText("##rename", renameText, kTextField);
            ImGui::PopItemWidth();
            ImGui::SameLine();
            if (ImGui::Button("Rename"))
                RenameSelectedZone(renameText);
            ImGui::SameLine();
            if (ImGui::Button("Delete"))
                DeleteSelectedZone();
        }
        // Closes the scope opened for this row, and must be reached on every pass.
        ImGui::PopID();
    }
    ImGui::Separator();
    ImGui::PushItemWidth(150.0f);
    ImGui::InputText("New Zone", newZoneName, kTextField);
    ImGui::PopItemWidth();
    ImGui::SameLine();
    // The typed name stays in the field, so a second click is refused because the name is taken.
    if (ImGui::Button("Add Zone"))
        AddZone(newZoneName);
}
