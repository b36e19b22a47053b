#include "game/hud/PowerBar.h"
#include "game/hud/PowerBarStep.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/Random.h"
#include "engine/script/SaveFields.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/campaign/GameEvents.h"
#include "game/hud/TipWindow.h"
#include "game/menus/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/scriptapi/ActiveLua.h"
#include "platform/os/PlatformOS.h"

PowerBar* CurrentGrid = nullptr;

namespace {

const GL_Color kYellow(255, 255, 50, 1.0f);
const GL_Color kWhite(255, 255, 255, 1.0f);
const GL_Color kPipFill = COLOR_BLUE_DARK.WithAlpha(0.95f);
const GL_Color kBoxFill = COLOR_BLUE_DARK;
const GL_Color kPowerOrange(242, 140, 78, 1.0f);
const GL_Color kLostRed(255, 50, 50, 1.0f);
const GL_Color kResistGreen(64, 255, 64, 1.0f);

int ClockMilliseconds() { return static_cast<int>(static_cast<long long>(platform::CounterMilliseconds()) & INT_MAX); }

void Track(int value, const std::string& name)
{
    if (Profile* profile = GetProfile(""))
        profile->UpdateTracker(value, 0, name);
}

bool TutorialSeen(const std::string& id)
{
    Profile* profile = GetProfile("");
    return profile && profile->IsTutorialSeen(id);
}

// Second lines count only when they say something in this language.
bool HasSecondLine(const std::string& textId)
{
    std::string text = GetText(textId);
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    return !trimmed.empty() && text != "[" + textId + "]" && currentLanguage != 8;
}

int TextWidth(int font, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, 1000, text).x); }

void DrawLabel(int cx, int y, const std::string& first, const std::string& second, bool two, int lift,
               const GL_Color& colour)
{
    if (two) {
        DrawTextCentered(FONT_BOLD, cx, y + 1 - lift, GetText(first), colour);
        DrawTextCentered(FONT_BOLD, cx, y + 16 + lift, GetText(second), colour);
    } else {
        DrawTextCentered(FONT_BOLD, cx, y + 8, GetText(first), colour);
    }
}

}  // namespace

PowerBar::PowerBar(int power, int maxPower) : ValueBar(power, maxPower)
{
    baseDefense = GetDifficulty() == 3 ? 0 : 15;
    seed = EngineRand();
}

int PowerBar::OverflowStep(int current)
{
    if (current < 10)
        return 2;
    return current < MAX_OVERFLOW ? 1 : 0;
}

int PowerBar::GetOverflowGain(int amount) const
{
    int surplus = std::max(0, value + amount - max);
    int gained = 0;
    for (int i = 0; i < surplus && overflow + gained < MAX_OVERFLOW; ++i)
        gained += OverflowStep(overflow + gained);
    return std::min(gained, std::max(0, MAX_OVERFLOW - overflow));
}

bool PowerBar::ChangePower(int amount, bool direct)
{
    if (amount == SERIOUSLY_JUST_ONE)
        amount = 1;
    else if (GetDifficulty() == 3 && amount > 0)
        amount *= 2;

    if (amount > 0) {
        Track(amount, "Global_Island_Power");
        gainFlash.Start(0.0f);
        gainedShown += amount;
        int surplus = std::max(0, value + amount - GetMax());
        if (surplus > 0) {
            for (int i = 0; i < surplus && overflow < MAX_OVERFLOW; ++i)
                overflow = std::min(MAX_OVERFLOW, overflow + OverflowStep(overflow));
            if (overflow >= MAX_OVERFLOW) {
                ShowTutorial("Tutorial_FullOverpower", Point(anchor.x + 320, 105), false);
                alert.Show(false, "Alert_FullOverflow", Point(anchor.x + 320, 85));
            }
            Track(surplus, "Rust_A_1");
            if (overflow < MAX_OVERFLOW) {
                if (TutorialSeen("Tutorial_Overpower"))
                    alert.Show(false, "Alert_Overflow", Point(anchor.x + 350, 85));
                else
                    ShowTutorial("Tutorial_Overpower", Point(anchor.x + 320, 105), false);
            }
        }
        PlaySound("/ui/map/gain_power");
    } else if (amount < 0 && !direct) {
        QuestTracker::AddProgress(QuestTracker::QUEST_GRID_LOSS, -amount);
        if (value > 2 && value + amount <= 2)
            AddGameEvent(EVENT_POWER_CRITICAL, GAME_EVENT_NO_VALUE);
        if (Profile* profile = GetProfile(""))
            profile->OnDamage(-amount, GetActionContext().pawnType);
        PlaySound("/ui/battle/power_down");
    }

    int applied;
    if (direct) {
        applied = std::clamp(amount, -value, std::max(0, GetMax() - value));
        value += applied;
        value = std::max(0, std::min(value, GetMax()));
    } else {
        applied = ChangeValue(amount);
    }
    if (value < 4)
        Track(1, "Global_Challenge_Power");
    return applied > 0;
}

bool PowerBar::RollResist(int amount)
{
    // The roll follows only the stored seed, so a reloaded save or undo point rolls the same. The
    // program's own sequence is put back afterwards so that nothing else follows the grid's.
    uint32_t outside = GetRandomState();
    SeedRandom(static_cast<uint32_t>(seed));
    int roll = EngineRand() % 100;
    // The next roll's seed comes from the same sequence and never repeats the old one.
    int next = RandomSeedExcept(seed);
    SeedRandom(outside);

    bool resisted = roll < GetDefense() && !noResist;
    if (resisted) {
        resistFlashBar.Start(0.0f);
        resistedShown += amount;
        AddGameEvent(EVENT_BUILDING_RESISTED, GAME_EVENT_NO_VALUE);
        PlaySound("/ui/battle/resisted");
    } else {
        ChangePower(-amount, false);
        if (amount > 0 && value == 1)
            AddGameEvent(EVENT_GRID_LAST_POWER, GAME_EVENT_NO_VALUE);
        AddGameEvent(EVENT_BUILDING_DAMAGED, GAME_EVENT_NO_VALUE);
    }
    seed = next;
    return !resisted;
}

template <class V>
void PowerBar::VisitFields(V& v)
{
    // A power below none is saved as none; Load holds the power to the loaded maximum.
    v.Computed("network", std::max(0, value), [&](int saved) { value = saved; }, 0);
    v("networkMax", max);
    v("overflow", overflow);
    // Read as any number (a fraction is cut); a grid without a seed rolls from the clock.
    v.Custom(
        "seed", [&](LuaWriter& w, const std::string& key) { w.AddInt(key, seed); },
        [&](const LuaTable& t, const std::string& key) {
            double stored = t.GetDouble(key, std::nan(""));
            seed = std::isnan(stored) ? ClockMilliseconds() : static_cast<int>(stored);
        });
}

void PowerBar::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void PowerBar::Load(const LuaTable& table)
{
    savefields::LoadFields(*this, table);
    // A grid of billions of cells would take every frame to draw.
    max = savebounds::Clamp(max, 0, savebounds::kMaxPower, "networkMax", "run save's grid");
    value = std::min(value, max);
}

void StepPowerBar(PowerBar& grid)
{
    grid.alert.Update();
    grid.UpdateFades();
    grid.gainFlash.Update();
    if (!grid.gainFlash.IsRunning())
        grid.gainedShown = 0;
    grid.resistFlashBar.Update();
    if (!grid.resistFlashBar.IsRunning())
        grid.resistedShown = 0;
}

void PowerBar::Render(int focus)
{
    PushMatrix();
    bool gamepad = GetInputMode() == INPUT_GAMEPAD;
    bool battlePad = gamepad && !onMap;
    // Drawn every frame: the names are built once.
    static const std::string kMapBar("morale_bar");
    static const std::string kCombatBar("combat_morale_bar");
    anchor = LuaGetImageLoc(g_ActiveLua, onMap ? kMapBar : kCombatBar);
    if (battlePad)
        anchor = anchor + Point(-47, 45);
    int lang = currentLanguage;
    // As every bar: never more cells than kMostBarCells, whatever the maximum.
    const int cells = std::clamp(GetMax(), 0, savebounds::kMostBarCells);
    int lift = IsTallScriptLanguage(lang) ? 1 : 0;

    bool powerTwo = HasSecondLine("Top_PowerGrid_2");
    bool defenseTwo = HasSecondLine("Top_GridDefense_2");
    int powerWidth = TextWidth(12, GetText("Top_PowerGrid_1"));
    if (powerTwo)
        powerWidth = std::max(powerWidth, TextWidth(12, GetText("Top_PowerGrid_2")));
    int defenseWidth = TextWidth(12, GetText("Top_GridDefense_1"));
    if (defenseTwo)
        defenseWidth = std::max(defenseWidth, TextWidth(12, GetText("Top_GridDefense_2")));
    int powerExtra = std::max(0, powerWidth - 55);
    int defenseExtra = onMap ? 0 : std::max(0, defenseWidth - 66);

    int x = anchor.x;
    int y = anchor.y;
    if (onMap) {
        x = anchor.x - powerExtra / 2;
    } else {
        int barWidth = battlePad ? 440 : (cells + 12) * 20;
        Rect2D box(x, anchor.y - 5, defenseExtra / 2 + barWidth + powerExtra, 40);
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, kHudFrameColor, kBoxFill);
        rects = {box};
    }

    bool powerLit = hoverPower || focus == 2;
    bool defenseLit = hoverDefense || focus == 3;
    DrawLabel(x + 40 + powerExtra / 2, y, "Top_PowerGrid_1", "Top_PowerGrid_2", powerTwo, lift,
              powerLit ? kYellow : kWhite);

    int px = x + powerExtra + 75;
    powerRect = Rect2D(px, y, 20 * cells + 30, 30);
    static const ImageRef kPowerLit("combat/icons/icon_power_yellow.png");
    static const ImageRef kPower("combat/icons/icon_power.png");
    ImageData* icon = (powerLit ? kPowerLit : kPower).Get();
    icon->Render(px, y + 15 - icon->GetHeight() / 2, false, kWhite);

    int pitch = battlePad ? 22 : 20;
    int sum = 0;
    for (int c : changes)
        sum += c;
    for (int i = 0; i < cells; ++i) {
        int cx = px + 35 + pitch * i + 2;
        GL_Color outline = powerLit ? kYellow : (i == value - 1 ? kWhite : kHudFrameColor);
        DrawRectOutline(cx, y, 16, 30, 1, outline, kPipFill);
        GL_Color inner;
        bool fill = false;
        bool frame = false;
        if (sum > 0 && i >= value && i < value + sum && HasFades()) {
            inner = kLostRed.WithAlpha(GetFadeAlpha(i));
            fill = frame = true;
        } else if (i < value && pending > 0 && i >= value - pending) {
            float t = g_PulseTracker.GetProgress();
            inner = kPowerOrange.WithAlpha(0.2f + 0.6f * (0.5f - std::fabs(t - 0.5f)) / 0.5f);
            fill = true;
        } else if (i < value && resistFlashBar.IsRunning() && i >= value - resistedShown) {
            inner = kResistGreen;
            fill = frame = true;
        } else if (i < value) {
            inner = kPowerOrange;
            fill = true;
        }
        if (fill)
            DrawRectInt(cx + 2, y + 2, 12, 26, inner);
        if (frame)
            DrawRectOutline(cx - 1, y - 1, 18, 32, 2, inner);
        if (gainFlash.IsRunning() && sum < 0 && i >= value + sum && i < value && HasFades()) {
            float p = gainFlash.GetProgress();
            float w = 36.0f * p;
            float h = 67.5f * p;
            DrawRect(static_cast<float>(cx) + 8.0f - w / 2.0f, static_cast<float>(y) + 15.0f - h / 2.0f, w, h,
                     kWhite.WithAlpha(1.0f - p));
        }
    }

    int dx = px + 35 + pitch * cells + 10 + (battlePad ? 30 : 0);
    defenseRect = Rect2D(dx, y - 2, 120, 32);
    int cx = dx + 32 + defenseExtra / 2 + (onMap ? 8 : 0);
    GL_Color defenseColour = alert.IsShowing() ? alert.colour : (defenseLit ? kYellow : kWhite);
    DrawLabel(cx, y, "Top_GridDefense_1", "Top_GridDefense_2", defenseTwo, lift, defenseColour);
    DrawTextCentered(FONT_FIXED_LARGE, cx + 65 + (battlePad ? 5 : 0), y + 7, std::to_string(GetDefense()) + "%", defenseColour);

    GetTooltip(focus);
    if (GetDefense() >= 30)
        Track(1, "Random_3");
    PopMatrix();
}

void PowerBar::GetTooltip(int focus)
{
    alert.Draw();
    bool powerTip = hoverPower || focus == 2;
    bool defenseTip = hoverDefense || focus == 3;
    if (!powerTip && !defenseTip)
        return;
    static const std::string kMapText("morale_text");
    static const std::string kCombatText("morale_combat_text");
    Point tip = onMap ? LuaGetImageLoc(g_ActiveLua, kMapText) + anchor + Point(0, 11)
                      : LuaGetImageLoc(g_ActiveLua, kCombatText) + anchor;
    if (defenseTip) {
        std::string text = GetText("TipText_GridDefense") + " \n\n" +
                           GetText("Stats_Base_Defense", std::to_string(baseDefense)) + "\n" +
                           GetText("Stats_Overpower_Bonus", std::to_string(overflow),
                                   std::to_string(OverflowStep(overflow))) +
                           "\n" + GetText("Stats_Pilot_Bonus", std::to_string(pilotBonus));
        DrawTooltip(0, defenseRect.x, tip.y, text, GetText("TipTitle_GridDefense"), kWhite);
        return;
    }
    DrawTooltip(0, tip.x, tip.y, GetText("TipText_PowerGrid"), GetText("TipTitle_PowerGrid"), kWhite);
}

void PowerBar::MouseMove(int x, int y)
{
    if (GetInputMode() == INPUT_GAMEPAD)
        return;
    auto inside = [x, y](const Rect2D& r) { return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h; };
    bool power = inside(powerRect);
    bool defense = inside(defenseRect);
    if ((power && !hoverPower) || (defense && !hoverDefense))
        PlaySound("/ui/general/highlight_button");
    hoverPower = power;
    hoverDefense = defense;
}
