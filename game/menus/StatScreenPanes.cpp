// The contents of the statistics window's panes: the best runs, one run's details, a squad's and a
// pilot's page, and the career totals with the record enemies. Everything is read fresh each
// frame from the current profile's statistics (the lists are short).
#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/menus/StatScreen.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/StatTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/UnitTypeImage.h"
#include "game/units/Pilot.h"

namespace {
const GL_Color kPureRed(255, 0, 0, 1.0f);
// The fill of the buttons that change a page while they are off.
const GL_Color kChangeFill(24, 28, 41, 1.0f);

bool Arabic() { return currentLanguage == 17; }
int Width(int font, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, kNoWrap, text).x); }
int StatsFont() { return FontControl::GetFontStyle(0, "StatsText"); }
int StatsTitleFont() { return FontControl::GetFontStyle(0, "StatsTitle"); }

// A squad's three mechs from the scripts: "getStartingSquad" gives the name, then the three mechs
// (a script error is logged by the call and leaves the list empty: no mechs are drawn).
std::vector<std::string> StartingSquad(LuaEnv& lua, int squad)
{
    return CallLuaFunction<std::vector<std::string>>(lua, "getStartingSquad", squad);
}

// A record enemy's name is the text of its type id. A type the texts do not know is shown by its
// own id, unless it is the tracker's empty-record default, which stands for no enemy at all.
std::string RecordEnemyName(const std::string& type)
{
    if (IsText(type))
        return GetText(type);
    if (type == StatTracker().GetBestEnemy(0).first)
        return GetText("Stats_Vek_None");
    return type;
}

// The record enemy of a kind (0 kills, 1 deaths, 2 grid damage) as the tracker finds it, but among
// enemies only: the grid's losses are counted against whichever unit acted, the player's own mechs
// too (a mech pushing a unit into a building), and a mech is no record enemy. A type the scripts no
// longer know is kept: nothing tells it is not an enemy.
std::pair<std::string, int> BestRecordEnemy(LuaEnv& lua, const StatTracker& t, int kind)
{
    std::pair<std::string, int> best = StatTracker().GetBestEnemy(kind);
    for (const auto& entry : t.enemies) {
        const PilotStats& e = entry.second;
        const int value = kind == 0 ? e.kills : kind == 1 ? e.deaths : kind == 2 ? e.damage : 0;
        if (value <= best.second)
            continue;
        if (lua.GlobalExists(entry.first) &&
            CallLuaMethod<int>(lua, entry.first, "GetDefaultTeam") == TEAM_PLAYER)
            continue;
        best = {entry.first, value};
    }
    return best;
}

void DrawPaneBar(int x, int y, int w, int h) { DrawRectOutline(x, y, w, h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK); }
}  // namespace

std::string FormatStatNumber(int n)
{
    if (n > 99999)
        return "99999+";
    return std::to_string(n);
}

void DrawStatLabel(int font, const std::string& text, int x, int y)
{
    if (Arabic())
        DrawText(font, x, y, text, COLOR_WHITE);
    else
        DrawTextRight(font, x, y, text, COLOR_WHITE);
}

void DrawStatValue(int font, int x, int y, int dx, int dy, const std::string& text)
{
    if (Arabic())
        DrawTextRight(font, x - dx, y + dy, text, COLOR_WHITE);
    else
        DrawText(font, x + dx, y + dy, text, COLOR_WHITE);
}

// The button over a squad or pilot page that changes what the page shows, centred above the pane.
// In gamepad mode it is off (drawn in its own blue frame, 2 wide) and the controller glyph in front
// of its text changes the page instead: the text then starts with five spaces of room for the glyph,
// which shifts the centred text right by half their width.
static void DrawChangeButton(TamselButton& button, const Point& size, const char* textId, int glyph, const Rect2D& pane)
{
    const std::string label = GetText(textId);
    const bool room = IsGamepad() && !Arabic();
    const std::string shown = room ? "     " + label : label;
    button.SetFont(12);
    button.hitRect.w = size.x;
    button.hitRect.h = size.y;
    button.disabledLineWidth = 2;
    button.SetColors(COLOR_BLUE_LIGHT, kChangeFill);
    button.SetEnabled(!IsGamepad());
    button.SetText(textId);
    button.SetTextOffset(room ? (Width(12, shown) - Width(12, label)) / 2 : 0, 0);
    button.SetPosition(pane.x + (pane.w - button.hitRect.w) / 2, pane.y - 15);
    {
        // A column's header stands on its pane's top edge by design.
        ScopedDrawAttached onPane;
        button.Render();
    }
    if (IsGamepad()) {
        const int t = Width(12, shown);
        const Point p = button.GetPosition();
        DrawImageAt(GetGamepadGlyphName(glyph), p.x + button.hitRect.w / 2 - t / 2 - 4 - (Arabic() ? 25 : 0), p.y + 8,
                    COLOR_WHITE);
    }
}

void DrawUnitTypeImage(LuaEnv& lua, const std::string& type, int x, int y, float scale, int palette, const GL_Color& outline)
{
    // A record may name a type the current scripts no longer have: nothing is drawn for it.
    if (type.empty() || !lua.GlobalExists(type))
        return;
    Pawn::DrawTypeImage(lua, scale, palette, x, y, type, outline);
}

void DrawRunDetailMech(LuaEnv& lua, const std::string& type, int x, int y, int palette)
{
    // Double size where the sprite fits its row, and no larger than the row leaves room for: the
    // rows stand 80 apart and the weapons start 55 right of the point, so a taller or wider sprite
    // is drawn smaller, centred on the point, clear of its neighbours and of its weapons.
    if (type.empty() || !lua.GlobalExists(type))
        return;
    const Point size = UnitTypeImageSize(lua, type);
    if (size.x <= 0 || size.y <= 0)
        return;
    const float scale = std::min({2.0f, 90.0f / static_cast<float>(size.x), 76.0f / static_cast<float>(size.y)});
    DrawUnitTypeImage(lua, type, x - static_cast<int>(static_cast<float>(size.x) * scale / 2.0f),
                      y - static_cast<int>(static_cast<float>(size.y) * scale / 2.0f), scale, palette, COLOR_BLUE_LIGHT);
}

void DrawScoreMechs(LuaEnv& lua, int x, int y, const std::vector<std::string>& mechs, const std::vector<int>& colors)
{
    for (size_t i = 0; i < mechs.size(); ++i) {
        // A colour list shorter than the mechs leaves the rest in their own colours.
        const int palette = i < colors.size() ? colors[i] : -1;
        // The sample sprites are taller than a row leaves room for: three quarters of their size,
        // centred under the squad's name and clear of the texts at the row's corners.
        DrawUnitTypeImage(lua, mechs[i], x - 55 + 40 * static_cast<int>(i), y - 13, 0.75f, palette, COLOR_BLUE_LIGHT);
    }
}

void StatScreen::DrawVictories(int x, int y, const std::vector<int>& counts)
{
    const int fs = StatsFont();
    if (Arabic())
        DrawText(fs, x, y, GetText("Stats_TotalVictory"), COLOR_WHITE);
    else
        DrawTextRight(fs, x, y, GetText("Stats_TotalVictory"), COLOR_WHITE);
    const int mx = Arabic() ? x - 162 : x + 6;
    for (int k = 0; k < 3; ++k) {
        if (k < static_cast<int>(victoryAnims.size()))
            victoryAnims[k]->DrawFrameAt(3, mx + 54 * k, y - 12);
        const int count = k < static_cast<int>(counts.size()) ? counts[k] : 0;
        DrawTextCentered(fs, mx + 35 + 54 * k, y, std::to_string(count), COLOR_WHITE);
    }
}

void StatScreen::DrawTopScores(const Rect2D& pane)
{
    const int x = pane.x, y = pane.y, w = pane.w, h = pane.h;
    const std::vector<ScoreRecord> list = tracker->GetTopScores(Filter());
    listedCount = static_cast<int>(list.size());
    if (!IsGamepad())
        highlight = -1;
    for (int k = 0; k < 5; ++k) {
        const int yk = y + 10 + 93 * k;
        const int half = (w - 50) / 2;
        const int cx = x + 40 + half;
        TamselButton& b = *scoreButtons[k];
        b.SetSelected(k == highlight || k == openedEntry);
        DrawText(FONT_LARGE, x + 10, yk + 35, "#" + std::to_string(k + 1), COLOR_WHITE);
        b.hitRect = Rect2D(x + 40, yk, w - 50, 88);
        b.SetEnabled(k < listedCount);
        b.Render();
        if (k >= listedCount) {
            DrawTextCentered(FONT_BOLD, cx, yk + 34, GetText("StatScreen_No_Score"), COLOR_BLUE_LIGHT);
            continue;
        }
        const ScoreRecord& r = list[k];
        DrawScoreMechs(*lua, cx, yk + 45, r.squad.mechs, r.squad.colors);
        if (!r.victory) {
            DrawRect(static_cast<float>(x + 44), static_cast<float>(yk + 4), static_cast<float>(w - 58), 80.0f, GL_Color(0, 0, 0, 0.25f));
            DrawTextOutlinedCentered(FONT_SMALL, cx, yk + 38, GetText("Stats_Defeated"), kPureRed, COLOR_BLACK);
        } else {
            const int n = std::clamp(r.islands - 2, 0, 2);
            victoryAnims[n]->DrawFrameAt(r.difficulty + 1, cx + 60, yk + 28);
            victoryAnims[n]->DrawFrameAt(r.difficulty + 1, cx - 85, yk + 28);
        }
        const std::string saved = GetText("Stats_Saved", std::to_string(r.score));
        const std::string difficulty = GetDifficultyTextKey(r.difficulty);
        const int f = Width(12, saved) + Width(12, difficulty) + 30 > w - 50 ? 10 : 12;
        const GL_Color& c = r.victory ? COLOR_WHITE : COLOR_LIGHT_GRAY;
        DrawTextCentered(FONT_BOLD, cx, yk + 9, GetSquadDisplayName(r.squad.squad), c);
        DrawText(f, x + 52, yk + 66, difficulty, c);
        DrawTextRight(f, x + w - 18, yk + 66, saved, c);
    }
    if (IsGamepad()) {
        const char* hint = squadFilter.checked ? "Gamepad_Remove_Filter" : "Gamepad_Filter_By_Squad";
        DrawGamepadHints(true, 12, {GamepadHint(2, GetText(hint), true, 220)}, x + w / 2 + 5, y + h - 43);
    } else {
        squadFilter.labelWidth = 230;
        squadFilter.SetTextWidth(230);
        squadFilter.SetPosition(x + w / 2, y + 485);
        squadFilter.SetFont(12);
        squadFilter.Render();
    }
}

void StatScreen::DrawScoreEntry(const Rect2D& pane)
{
    const int x = pane.x, y = pane.y, w = pane.w, h = pane.h;
    const std::vector<ScoreRecord> list = tracker->GetTopScores(Filter());
    const int index = IsGamepad() ? highlight : openedEntry;
    if ((openedEntry == -1 && highlight == -1) || index < 0 || index >= static_cast<int>(list.size())) {
        DrawTextCentered(FONT_LARGE, x + w / 2, y + h / 2 - 10, GetText("StatScreen_No_Score"), COLOR_BLUE_LIGHT);
        return;
    }
    const ScoreRecord r = list[index];
    const int cx = x + w / 2 + 5;
    int ty = y + 35;
    if (IsGamepad()) {
        ty = y + 25;
    } else {
        listButton.SetFont(0);
        listButton.SetPosition(x + (w - listButton.GetRect().w) / 2, y - 15);
        ScopedDrawAttached onPane;
        listButton.Render();
    }
    DrawTextCentered(FONT_LARGE, cx, ty, GetSquadDisplayName(r.squad.squad), COLOR_WHITE);
    int ry = ty + 55;
    for (int i = 0; i < 3; ++i) {
        DrawPaneBar(x + 15, ry, w - 30, 25);
        const std::string mech = i < static_cast<int>(r.squad.mechs.size()) ? r.squad.mechs[i] : "";
        const int palette = i < static_cast<int>(r.squad.colors.size()) ? r.squad.colors[i] : -1;
        DrawRunDetailMech(*lua, mech, x + 60, ry + 12, palette);
        int wx = x + 115;
        for (int j = 0; j < 2; ++j) {
            const size_t slot = static_cast<size_t>(2 * i + j);
            const std::string weapon = slot < r.squad.weapons.size() ? r.squad.weapons[slot] : "";
            if (weapon.empty() || !lua->GlobalExists(weapon))
                continue;
            const std::string icon = CallLuaMethod<std::string>(*lua, weapon, "GetIcon");
            DrawPaneBar(wx, ry - 10, 68, 48);
            DrawImageAt(icon, wx + 4, ry - 6, COLOR_WHITE);
            wx += 90;
        }
        ry += 80;
    }
    const int py = ry + 10;
    DrawPaneBar(x + 15, py, w - 30, 25);
    for (int j = 0; j < 3; ++j) {
        const int px = x + 37 + 80 * j;
        DrawPaneBar(px, py - 20, 65, 65);
        if (j < static_cast<int>(r.squad.pilots.size()) && r.squad.pilots[j])
            r.squad.pilots[j]->DrawPortrait(px + 2, py - 18, 1.0f);
    }
    ry = py + 65;
    const int fs = StatsFont();
    if (r.victory)
        DrawTextCentered(fs + 3, cx, ry, GetText("Stats_ScoreVictory", std::to_string(r.islands)), COLOR_WHITE);
    else
        DrawTextOutlinedCentered(fs + 3, cx, ry, GetText("Stats_ScoreDefeat"), kPureRed, COLOR_BLACK);
    const std::string labels[4] = {GetText("Stats_ScoreScore"), GetText("Stats_ScoreKills"), GetText("Stats_ScoreFailed"),
                                   GetText("Stats_ScoreTimer")};
    const std::string values[4] = {FormatStatNumber(r.score), FormatStatNumber(r.kills), FormatStatNumber(r.failures),
                                   FormatTimeString(r.time, true)};
    int L = 0;
    for (const std::string& l : labels)
        L = std::max(L, Width(fs, l));
    const int V = std::max(Width(fs, FormatStatNumber(100000)), Width(fs, values[3]));
    const float m = static_cast<float>(w - (L + 20 + V)) / 2.0f;
    const int X = Arabic() ? x + static_cast<int>(std::min(m + static_cast<float>(V), static_cast<float>(w - V - 15)))
                           : x + static_cast<int>(std::min(m + static_cast<float>(L) + 10.0f, static_cast<float>(w - V - 15)));
    for (int i = 0; i < 4; ++i) {
        DrawStatLabel(fs, labels[i], X, ry + 30 + 22 * i);
        DrawStatValue(fs, X, ry + 30 + 22 * i, 10, 0, values[i]);
    }
    if (!IsGamepad())
        listButton.Render();
}

void StatScreen::DrawSquadPage(const Rect2D& pane)
{
    const int x = pane.x, y = pane.y, w = pane.w;
    const int fs = StatsFont();
    DrawChangeButton(squadButton, squadButtonSize, "StatScreen_Change_Squad", 0, pane);
    int ny = y + 80;
    if (shownSquad != 8 && shownSquad != 9) {
        const std::vector<std::string> list = StartingSquad(*lua, shownSquad);
        // The sample sprites are larger than the pane's row: drawn at their own size above the
        // squad's name.
        for (int i = 0; i < 3; ++i)
            if (i + 1 < static_cast<int>(list.size()))
                DrawUnitTypeImage(*lua, list[i + 1], x + w / 2 - 105 + 75 * i, y + 25, 1.0f, -1, COLOR_BLUE_LIGHT);
        ny = y + 125;
    }
    const std::string name = GetSquadDisplayName(shownSquad);
    DrawTextCentered(std::min(15, FitFontSize(15, name, w - 10)), x + w / 2, ny, name, COLOR_WHITE);
    DrawSquadCoins(shownSquad, x + w / 2 - 80, ny + 35);
    const int vx = Arabic() ? x + 205 : x + 125;
    SquadStats* stats = tracker->GetSquadStats(shownSquad);
    const SquadStats empty;
    const SquadStats& s = stats ? *stats : empty;
    DrawVictories(vx - 15, ny + 70, s.victories);
    const int offset = FontControl::GetFontStyleSizeOffset(0, "StatsText");
    const std::pair<const char*, int> rows[] = {{"Stats_SquadGames", s.games}, {"Stats_SquadScore", s.score}, {"Stats_SquadKills", s.kills}};
    // The label column keeps the widest label inside the pane.
    int widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, Width(fs, GetText(row.first)));
    const int X = Arabic() ? std::min(vx + 50 + 12 * offset, x + w - 20 - widest) : std::max(vx - 90 + 12 * offset, x + 20 + widest);
    int ry = ny + 93;
    for (const auto& row : rows) {
        DrawStatLabel(fs, GetText(row.first), X, ry);
        DrawStatValue(fs, X, ry, 10, 0, std::to_string(row.second));
        ry += 23;
    }
}

void StatScreen::DrawPilotPage(const Rect2D& pane)
{
    const int x = pane.x, y = pane.y, w = pane.w;
    const int fs = StatsFont();
    DrawChangeButton(pilotButton, pilotButtonSize, "StatScreen_Change_Pilot", 3, pane);
    const int c = pilotScreen.chosenPilot;
    pilotScreen.chosenPilot = -1;
    if (c != -1)
        shownPilot = c;
    std::shared_ptr<Pilot> pilot = pilotScreen.GetPilot(shownPilot);
    if (!pilot)
        return;
    const PilotStats& entry = tracker->GetEntry(0, pilot->GetId());
    DrawPaneBar(x + 30, y + 35, 67, 67);
    DrawPortraitBackground(1.0f, 1, x + 33, y + 38);
    pilot->DrawPortrait(x + 33, y + 38, 1.0f);
    const std::string name = pilot->GetName();
    DrawTextCentered(std::min(15, FitFontSize(15, name, 195)), x + 2 * w / 3, y + 60, name, COLOR_WHITE);
    const int offset = FontControl::GetFontStyleSizeOffset(0, "StatsText");
    const std::pair<const char*, int> rows[] = {
        {"Stats_PilotBattles", entry.battles}, {"Stats_PilotJumps", entry.travels}, {"Stats_PilotKills", entry.kills}, {"Stats_Pilot_Deaths", entry.deaths}};
    int widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, Width(fs, GetText(row.first)));
    const int X = Arabic() ? std::min(x + 120 + 12 * offset, x + w - 20 - widest) : std::max(x + 180 + 12 * offset, x + 20 + widest);
    int ry = y + 105;
    for (const auto& row : rows) {
        DrawStatLabel(fs, GetText(row.first), X, ry);
        DrawStatValue(fs, X, ry, 10, 0, std::to_string(row.second));
        ry += 23;
    }
}

void StatScreen::DrawTotals(const Rect2D& pane)
{
    const int x = pane.x, y = pane.y, w = pane.w;
    const int fs = StatsFont();
    const int ft = StatsTitleFont();
    const StatTracker& t = *tracker;
    DrawVictories(Arabic() ? x + 190 : x + 100, y + 25, t.victories);
    const char* ids[] = {"Stats_TotalLost", "Stats_TotalGames", "Stats_TotalTravelers", "Stats_TotalKills", "Stats_TotalSaved",
                         "Stats_TotalIsland", "Stats_TotalPods"};
    int L = 0;
    for (const char* id : ids)
        L = std::max(L, Width(fs, GetText(id)));
    const int V = Width(fs, FormatStatNumber(100000));
    int X = static_cast<int>(std::min(static_cast<float>(w - (L + 20 + V)) / 2.0f + static_cast<float>(L) + 10.0f, static_cast<float>(w - V - 15)));
    if (Arabic())
        X = w - X;
    const int lx = x + X;
    int ry = y + 49;
    auto row = [&](const char* id, const std::string& value, int font, int shift) {
        DrawStatLabel(font, GetText(id), lx - shift, ry);
        DrawStatValue(font, lx - shift, ry, 10, 0, value);
    };
    auto separator = [&]() {
        const int ly = ry + 29;
        DrawLineInt(Vec2(static_cast<float>(x + w - 25), static_cast<float>(ly)), Vec2(static_cast<float>(x + 25), static_cast<float>(ly)), 2,
                    COLOR_BLUE_LIGHT);
        ry = ly + 19;
    };
    row("Stats_TotalLost", FormatStatNumber(t.GetLosses()), fs, 0);
    ry += 24;
    row("Stats_TotalGames", FormatStatNumber(t.games), fs, 0);
    separator();
    row("Stats_TotalTravelers", FormatStatNumber(t.travelers), fs, 0);
    ry += 24;
    row("Stats_TotalKills", FormatStatNumber(t.kills), fs, 0);
    ry += 24;
    const std::string saved = t.total > 9999999 ? "9999999+" : std::to_string(t.total);
    const bool big = t.total > 99999;
    row("Stats_TotalSaved", saved, big ? fs - 1 : fs, big && !Arabic() ? 13 : 0);
    ry += 24;
    row("Stats_TotalIsland", FormatStatNumber(t.islands), fs, 0);
    ry += 24;
    row("Stats_TotalPods", FormatStatNumber(t.pods), fs, 0);
    separator();
    const int cx = x + 10 + w / 3;
    const int ix = x + 45 + 2 * w / 3;
    const std::pair<const char*, int> blocks[] = {{"Stats_VekDeadliest", 0}, {"Stats_VekDestruction", 2}, {"Stats_VekWeakest", 1}};
    int vy = ry;
    for (const auto& block : blocks) {
        const std::pair<std::string, int> best = BestRecordEnemy(*lua, t, block.second);
        // With nothing recorded the tracker answers its default type with 0: that is no enemy at
        // all, and is said so rather than shown as a record of a real enemy type.
        const bool none = best.second == 0 && best.first == StatTracker().GetBestEnemy(block.second).first;
        const std::string title = GetText(block.first);
        const std::string name = none ? GetText("Stats_Vek_None") : RecordEnemyName(best.first);
        const std::string label = GetText(std::string(block.first) + "Stat");
        const std::string value = std::to_string(best.second);
        const int lw = Width(fs, label);
        const int vw = Width(fs, value) + 10;
        // A record may name a type the current scripts do not have (content since changed): no
        // picture then, and its name only when the texts still know it. The sample's sprites stand
        // lower and wider than the anchor leaves room for, and a long label (Thai) reaches far
        // right: the picture stays between the block's three lines and the pane's frame, drawn
        // smaller where double size does not fit there, and within the block's height.
        {
            const int textsRight = cx + std::max({Width(fs, title), Width(std::min(ft, 15), name), lw + vw}) / 2;
            const int left = textsRight + 10, right = x + w - 8;
            const Point size = !none && lua->GlobalExists(best.first) ? UnitTypeImageSize(*lua, best.first) : Point(0, 0);
            if (size.x > 0 && size.y > 0 && right > left) {
                const float scale = std::min({2.0f, static_cast<float>(right - left) / static_cast<float>(size.x),
                                              85.0f / static_cast<float>(size.y)});
                const int drawnW = static_cast<int>(static_cast<float>(size.x) * scale);
                DrawUnitTypeImage(*lua, best.first, std::max(left, std::min(ix, right - drawnW)), vy - 5, scale, -1, COLOR_BLUE_LIGHT);
            }
        }
        DrawTextCentered(fs, cx, vy, title, COLOR_WHITE);
        vy += 25;
        // The name stays within the 25 rows it has, whatever size the title style is.
        DrawTextCentered(std::min(ft, 15), cx, vy - 2, name, COLOR_WHITE);
        vy += 25;
        const int labelX = Arabic() ? cx - lw + (lw + vw) / 2 : cx + lw - (lw + vw) / 2;
        DrawStatLabel(fs, label, labelX, vy);
        DrawStatValue(fs, labelX, vy, 10, 0, value);
        vy += 40;
    }
}
