// The campaign's screen between battles: what GameMap draws every frame (the map or the running
// battle over its background, the top bar, the options button, the tips, the intro slide from the
// hangar) and the order in which its windows, the squad, the island map and a battle receive input.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Utilities/DrawRecorder.h"
#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/ConfirmKey.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/hud/CounterLabel.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/events/VictoryScreen.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

namespace {
// The room kept between the gear, the top bar and the gear's tooltip.
const int kGearGap = 8;

// Repeats the picture from the top-left corner until the virtual screen is covered.
void DrawTiled(const std::string& name, float alpha)
{
    ImageData* image = ResourceControl::GetImage(name);
    const int w = std::max(1, image->GetWidth());
    const int h = std::max(1, image->GetHeight());
    const GL_Color colour(255, 255, 255, alpha);
    for (int y = 0; y < ScreenSizeY(); y += h)
        for (int x = 0; x < ScreenSizeX(); x += w)
            DrawImage(name, colour, x, y);
}

}  // namespace

// ---------------------------------------------------------------- the radio window's speakers

Pawn* GameMap::GetPawn(int id) { return squad.GetPawn(id); }

// The mech tabs stand in the left column (x 20..130, under the radio window so that an open
// window's dimming covers them too); the portrait stands just right of that column, so that a line
// on the radio never hides a tab. By controller the tabs give way to the mechs on their stand, which
// reach further right: the portrait then stands right of the stand.
Point GameMap::GetVoicePortrait(int)
{
    const Rect2D tabs = squad.research.GetTabStripRect();
    const int x = tabs.w > 0 ? std::max(150, tabs.x + tabs.w + 20) : 150;
    return Point(x, ScreenSizeY() - 300);
}

void GameMap::StartIntro()
{
    introSlide.duration = kIntroSeconds;
    introFade.duration = kIntroSeconds;
    introSlide.Start(0.0f);
    introFade.Stop();
}

// ---------------------------------------------------------------- drawing

void GameMap::DrawDimOverlay(float fade)
{
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()),
             GL_Color(0, 0, 0, 0.85f * fade));
}

void GameMap::Render()
{
    const int Wv = ScreenSizeX();
    const int Hv = ScreenSizeY();
    const float seconds = g_fFrameDelta * 0.0625f;
    // The intro's timers advance in Update, once a frame; drawing only reads them.
    const bool sliding = introSlide.IsRunning();
    const bool fading = introFade.IsRunning();
    bool windowKept = false;

    PushMatrix();
    if (sliding)
        TranslateInt(0, static_cast<int>(static_cast<float>(Hv + 150) * (1.0f - introSlide.GetDoneShare())));
    const bool regionOpen = pendingRegion != nullptr;
    const bool flag = regionOpen || islandPreview;
    if (IsBattleRunning()) {
        // The backdrop covers the screen: the battle keeps it with its board's ground.
        StepBackground();
        activeBattle->DrawGridOver([this] { DrawBackground(false); });
    } else {
        const float introAlpha = fading ? introFade.GetDoneShare() : sliding ? 0.0f : 1.0f;
        mapTutorialId = tips.empty() ? std::string() : tips.front().GetText();
        const auto map = [&] {
            RenderBackground(true);
            // Under a mission-end window too: the map stands dimmed behind it.
            RenderIslands(squad.IsWindowOpen() || tutorialAnim.IsOpen() || !tips.empty(), -1, false);
            islandWithSea = false;
            squad.Render(introAlpha, flag);
            RenderEndWarning();
            // The radio before the island screen: the panel of the island or region under the
            // pointer, which the player asked for, stands over a line of the radio where the two
            // meet (a panel opening left of a lower island reaches over the radio's box).
            radio.Render();
            if (!squad.IsWindowOpen())
                RenderIslandScreen();
        };
        // Under an open window the map and its dimming are one still picture (the window, the top
        // bar and the tips over it stay live); whatever moves on it keeps it drawn afresh. The
        // store, once grown open, only draws (its step lays it out): its body joins the picture,
        // its tooltips, its question and the top bar stay live over it. The upgrade screen slid
        // open joins it but for what moves over its panel (its tooltips with their weapon
        // previews, its radio line, a name being typed, the carried item, its tips), drawn live.
        const FocusWindow* window = squad.GetOpenWindow();
        const bool keptUnder = window && !flag && !sliding && !fading && !victoryInUse;
        windowKept = keptUnder && ((window == &squad.store && !squad.store.openTimer.IsRunning()) ||
                                   (window == &squad.research && !squad.research.slideTracker.running));
        if (keptUnder) {
            underWindowLayer.DrawAsRecorded([&] {
                map();
                if (windowKept)
                    squad.RenderStillWindow(flag);
            });
        } else {
            underWindowLayer.Release();
            map();
        }
        if (regionOpen && pendingRegion->IsInfoOpen())
            mapDim = std::max(0.0f, mapDim - seconds * 6.0f);
        else
            mapDim = sliding || fading ? introAlpha : 1.0f;
    }
    if (victoryInUse) {
        DrawDimOverlay(1.0f);
        activeBattle->DrawGrid();
    }
    if (windowKept)
        squad.RenderLiveWindow(flag);
    else if (!IsBattleRunning())
        squad.RenderWindows(flag);
    const bool dimmed = mapDim < 1.0f && !IsBattleRunning();
    if (dimmed)
        PushColor(GL_Color(255, 255, 255, mapDim));
    if (!IsBattleRunning()) {
        RenderTopBar();
        // The mission-end window's tooltips and lit done button stand over the top bar.
        if (victoryInUse)
            victoryInUse->RenderOverlay();
        squad.RenderTouchControls(flag);
    }
    // The options button; the battle has its own.
    if (GetInputMode() == INPUT_GAMEPAD || IsBattleRunning()) {
        optionsEnabled = false;
    } else {
        optionsEnabled = true;
        Point p = GetOptionsButtonPlace();
        // A top bar too wide to stand left of the gear (the narrowest windows with the timer
        // shown) keeps the gear: the gear steps down under the bar.
        if (p.x < topBarRect.x + topBarRect.w + kGearGap && topBarRect.x < p.x + 40 && p.y < topBarRect.y + topBarRect.h)
            p.y = topBarRect.y + topBarRect.h + kGearGap;
        optionsButton.hitRect = Rect2D(p.x, p.y, 40, 40);
        DrawTooltipBox(optionsButton.hitRect);
        optionsButton.Render();
        ImageData* icon = ResourceControl::GetImage("ui/options.png");
        DrawImage("ui/options.png", COLOR_WHITE, p.x + 20 - icon->GetWidth() / 2, p.y + 20 - icon->GetHeight() / 2);
    }
    if (dimmed)
        PopColor();
    if (!regionOpen && !islandPreview && !victoryInUse && !IsBattleRunning()) {
        if (tips.empty()) {
            mapTipShown = false;
        } else if (squad.IsWindowOpen()) {
            if (mapTipShown)
                ClearTips();
        } else {
            // The top bar moves (the controller's layout widens it) and the core icon moves with its
            // count: the tips on the bar follow it as drawn this frame.
            if (tips.front().GetText() == "Tutorial_Money") {
                tips.front().SetAnchor(topBarOffset.x + 75, topBarOffset.y + 45);
            } else if (tips.front().GetText() == "Tutorial_Cores") {
                const Point at = CoresTipAnchor();
                tips.front().SetAnchor(at.x, at.y);
            }
            tips.front().Render();
        }
        if (tutorialAnim.IsOpen())
            tutorialAnim.Render();
    }
    // The gear's tooltip hangs under the gear and under the top bar: beside the gear it would be
    // pushed back onto the screen over the bar's right end, where the run's time stands.
    if (optionsEnabled && optionsButton.IsHovered() && GetInputMode() != INPUT_TOUCH) {
        const Rect2D& gear = optionsButton.hitRect;
        const int below = std::max(gear.y + gear.h, topBarRect.y + topBarRect.h + 2) + kGearGap;
        DrawTooltipByKey(gear.x + 75, below, "Menu");
    }
    if (sliding) {
        // The strip joins the hangar to the sea across the whole width, however wide the screen.
        const ImageData* strip = ResourceControl::GetImage("strategy/waterbg_transition.png");
        PushMatrix();
        Translate(0.0f, -150.0f, 0.0f);
        Scale(static_cast<float>(Wv) / std::max(1, strip->GetWidth()), 150.0f / std::max(1, strip->GetHeight()), 1.0f);
        strip->Render(0, 0, false, COLOR_WHITE);
        PopMatrix();
        DrawRect(0.0f, static_cast<float>(-150 - Hv), static_cast<float>(Wv), static_cast<float>(Hv), GL_Color(9, 7, 8, 1.0f));
        ImageData* hangar = ResourceControl::GetImage("strategy/hangar_fake.png");
        const int hw = std::max(1, hangar->GetWidth());
        const int hh = std::max(1, hangar->GetHeight());
        const int s = std::max(1, std::min({Hv / hh, Wv / hw, 3}));
        DrawImageScaled("strategy/hangar_fake.png", Wv / 2 - hw * s + 100 * s, Hv / 2 - hh * s / 2 - 100 - 150 - Hv,
                        COLOR_WHITE, static_cast<float>(s));
    }
    PopMatrix();
    if (!IsBattleRunning())
        squad.RenderOverMap(flag);
    if (confirm.open)
        confirm.Render();
    if (!IsBattleRunning())
        CheckWindowOverlap();
}

void GameMap::RenderBackground(bool islandOver)
{
    StepBackground();
    DrawBackground(islandOver);
}

void GameMap::StepBackground()
{
    if (GameEventFired(EVENT_BUILDING_RESISTED))
        resistFlash.Start(0.0f);
    // Tiled pictures are repeated from the corner each frame; the size is remembered for the
    // pictures that are built for one screen.
    backgroundBuiltFor = Point(ScreenSizeX(), ScreenSizeY());
    if (!IsBattleRunning())
        return;
    if (resistFlash.IsRunning())
        resistFlash.Update();
    // The final battle's board slides in over a darkening screen (and its lava board keeps it dark).
    if (activeBattle->IsFinalBattleBoard())
        darkBackground += g_fFrameDelta * 0.0625f * 3.0f;
    else
        darkBackground = 0.0f;
}

void GameMap::DrawBackground(bool islandOver)
{
    // The sea, the battle's backdrop and their glows fill the screen under everything.
    ScopedDrawScenery scenery;
    const int Wv = ScreenSizeX();
    const int Hv = ScreenSizeY();
    const bool battle = IsBattleRunning();
    if (battle) {
        // The enemy-turn glow fades in and out with the battle's enemy-activity warning.
        const float glow = std::clamp(activeBattle->look.fEnemyWarningAlpha, 0.0f, 1.0f);
        if (glow < 1.0f)
            DrawTiled("strategy/bg.png", 1.0f);
        if (glow > 0.0f)
            DrawTiled("combat/background_warning.png", glow);
    } else {
        ImageData* water = ResourceControl::GetImage("strategy/waterbg.png");
        const ImageData* crests = ResourceControl::GetImage("strategy/watertile.png");
        // The sea is two full-screen layers that only change with the window or the pictures:
        // drawn once into a picture of the screen, it costs one opaque copy a frame.
        const TextureRecord* a = water->Normal();
        const TextureRecord* b = crests->Normal();
        std::string look = std::to_string(Wv) + "x" + std::to_string(Hv) + " " + std::to_string(a ? a->id : 0) + " " +
                           std::to_string(b ? b->id : 0);
        // A still island view goes into the same picture: its island and regions' shapes change
        // only with a hover or a region's state, and the picture stays opaque (the sea is under it).
        PlaceCamera();
        islandWithSea = islandOver && IsIslandViewStill();
        if (islandWithSea)
            look += " with " + GetIslandViewLook();
        seaLayer.Draw(look, [&] {
            const float sx = static_cast<float>(Wv) / std::max(1, water->GetWidth());
            const float sy = static_cast<float>(Hv) / std::max(1, water->GetHeight());
            const float s = std::max(sx, sy);
            const int w = static_cast<int>(water->GetWidth() * s);
            const int h = static_cast<int>(water->GetHeight() * s);
            DrawImageScaled("strategy/waterbg.png", (Wv - w) / 2, (Hv - h) / 2, COLOR_WHITE, s);
            DrawTiled("strategy/watertile.png", 1.0f);
            if (islandWithSea) {
                PushMatrix();
                ApplyIslandCamera(mapShaker.GetOffset());
                DrawIslandScenery(-1, false);
                PopMatrix();
            }
        });
    }
    if (!battle)
        return;
    if (resistFlash.IsRunning()) {
        const float p = resistFlash.GetDoneShare();
        const float a = p < 0.2f ? p / 0.2f : p > 0.8f ? (1.0f - p) / 0.2f : 1.0f;
        DrawTiled("combat/background_resist.png", a);
    }
    const Rect2D ui = GetLayoutBox("ui_box");
    if (ui.y < 25 && ui.y > 0) {
        DrawRect(0.0f, 0.0f, static_cast<float>(Wv), static_cast<float>(ui.y), COLOR_BLUE_DARK);
        DrawLine(0.0f, static_cast<float>(ui.y), static_cast<float>(Wv), static_cast<float>(ui.y), 1.0f, COLOR_BLUE_LIGHT);
        DrawRect(0.0f, static_cast<float>(ui.h), static_cast<float>(Wv), static_cast<float>(ui.y), COLOR_BLUE_DARK);
        DrawLine(0.0f, static_cast<float>(ui.h), static_cast<float>(Wv), static_cast<float>(ui.h), 1.0f, COLOR_BLUE_LIGHT);
    }
    if (activeBattle->IsFinalBattleBoard())
        DrawRect(0.0f, 0.0f, static_cast<float>(Wv), static_cast<float>(Hv),
                 GL_Color(10, 13, 14, std::min(darkBackground, 1.0f)));
}

Point GameMap::GetOptionsButtonPlace() const
{
    Point p = LuaGetImageLoc(*lua, "options_menu");
    if (IsStretched()) {
        p += Point(-5, -3);
        if (GetSetting("timer_ui", 0) == 1)
            p.y += 55;
    }
    return p;
}

void GameMap::RenderTopBar()
{
    const bool gamepad = GetInputMode() == INPUT_GAMEPAD;
    const bool timer = GetSetting("timer_ui", 0) == 1;
    topBarShift = gamepad ? 240 : (grid.GetMax() + 12) * 20 - 200;
    const Rect2D box = topBar.GetRect();
    Rect2D bar(box.x, box.y - 2, box.w - 35 + topBarShift, box.h);
    topBarOffset = Point(std::max(0, ScreenSizeX() / 2 - bar.w / 2), 0);
    if (timer) {
        topBarOffset.x -= 67;
        bar.w += 135;
    }
    // Centred, the widened bar can reach under the gear on a narrow window: it steps left of the
    // gear as far as the screen's edge allows (when even that is too little, the gear steps down).
    if (!gamepad) {
        const Point gear = GetOptionsButtonPlace();
        const int right = topBarOffset.x + bar.x + bar.w;
        if (right > gear.x - kGearGap && gear.y < topBarOffset.y + bar.y + bar.h)
            topBarOffset.x = std::max(-bar.x, topBarOffset.x - (right - (gear.x - kGearGap)));
    }
    topBarRect = Rect2D(topBarOffset.x + bar.x, topBarOffset.y + bar.y, bar.w, bar.h);
    PushMatrix();
    TranslateInt(topBarOffset.x, topBarOffset.y);
    DrawRectOutline(bar.x, bar.y, bar.w, bar.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    if (!squad.IsWindowOpen())
        DrawTooltipBox(bar);
    squad.bank.Render(topFocus);
    gridView.Render(topFocus);
    // Not under a window of the game's that takes the controller (the escape menu, the options):
    // the d-pad works that window then.
    if (gamepad && !pendingRegion && !islandPreview && !squad.IsWindowOpen() && !victoryInUse &&
        !squad.padHintsCovered) {
        const int style = FontSizedBy(FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle"), -2);
        if (timer || IsNarrowScreen())
            DrawGamepadHint(18, style, true, 1000, bar.x + bar.w - 50 - 200, bar.y + bar.h + 10, GetText("Gamepad_Examine"));
        else
            DrawGamepadHint(18, style, true, 1000, bar.x + bar.w + 15, bar.y + 15, GetText("Gamepad_Examine"));
    }
    PushMatrix();
    TranslateInt(topBarShift, 0);
    const Point l1 = LuaGetImageLoc(*lua, "peopleline1");
    const Point l2 = LuaGetImageLoc(*lua, "peopleline2");
    DrawLine(static_cast<float>(l1.x), static_cast<float>(l1.y), static_cast<float>(l2.x), static_cast<float>(l2.y), 2.0f, COLOR_BLUE_LIGHT);
    const Point peopleAt = LuaGetImageLoc(*lua, "top_people");
    Profile* profile = GetProfile("");
    const int rescued = profile ? profile->stat_tracker.current.score : 0;
    const bool peopleLit = topPeople.IsHovered() || topFocus == 4;
    static const ImageRef kPeople("ui/strategy/people.png");
    const Point peopleEnd = DrawCounterLabel(rescued, kPeople, peopleAt, peopleLit ? COLOR_YELLOW : COLOR_WHITE);
    // The label is centred on its anchor: the button covers it from the icon to the number's end.
    const int peopleHalf = std::max(20, peopleAt.x - peopleEnd.x);
    topPeople.hitRect = Rect2D(peopleAt.x - peopleHalf, peopleAt.y - 15, 2 * peopleHalf, 30);
    if (timer) {
        DrawLine(static_cast<float>(l1.x + 175), static_cast<float>(l1.y), static_cast<float>(l2.x + 175), static_cast<float>(l2.y), 2.0f, COLOR_BLUE_LIGHT);
        const bool timerLit = topTimer.IsHovered() || topFocus == 5;
        // The run's own time, not the profile's play time over all its runs.
        const std::string time = FormatTimeString(profile ? profile->stat_tracker.current.time : 0.0f, true);
        // The time stands centred between the second divider and the bar's right frame, in a
        // smaller font when a long run's hours would not fit there.
        const int left = l2.x + 175 + 8;
        const int right = bar.x + bar.w - topBarShift - 10;
        const int font = std::min(static_cast<int>(FONT_NORMAL), FitFontSize(FONT_NORMAL, time, right - left));
        DrawTextCentered(font, (left + right) / 2, l2.y - 25, time, timerLit ? COLOR_YELLOW : COLOR_WHITE);
        topTimer.hitRect = Rect2D(left, l2.y - 30, right - left, 30);
        if (timerLit) {
            const Point tip = LuaGetImageLoc(*lua, "top_timer_tip");
            DrawTooltipByKey(tip.x - 100, tip.y, "TimerBattle");
        }
    }
    PopMatrix();
    PopMatrix();
    if (peopleLit) {
        const Point tip = LuaGetImageLoc(*lua, "top_people_tip");
        DrawTooltipByKey(tip.x + topBarShift + topBarOffset.x, tip.y + topBarOffset.y, "Saved");
    }
}

// ---------------------------------------------------------------- input

void GameMap::MouseMove(int x, int y)
{
    if (confirm.open) {
        confirm.MouseMove(x, y);
        return;
    }
    if (introSlide.IsRunning())
        return;
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.MouseMove(x, y);
        return;
    }
    if (IsBattleRunning()) {
        activeBattle->OnMouseMove(x, y);
        return;
    }
    optionsButton.MouseMove(x, y, false);
    squad.bank.MouseMove(x - topBarOffset.x, y - topBarOffset.y);
    topPeople.MouseMove(x - topBarOffset.x - topBarShift, y - topBarOffset.y, false);
    topTimer.MouseMove(x - topBarOffset.x - topBarShift, y - topBarOffset.y, false);
    gridView.MouseMove(x - topBarOffset.x, y - topBarOffset.y);
    // The mission-end window takes the pointer; the map under it drops its hover.
    if (victoryInUse) {
        victoryInUse->MouseMove(x, y);
        x = y = -1;
    }
    const bool squadTook = IsIslandInputBusy() ? squad.MouseMove(-1, -1) : squad.MouseMove(x, y);
    bool tipUnder = false;
    if (!tips.empty())
        tipUnder = tips.front().MouseMove(x, y);
    if (tipUnder || squadTook || (squad.IsWindowOpen() && !IsIslandInputBusy()))
        IslandMouseMove(-1, -1);
    else
        IslandMouseMove(x, y);
}

void GameMap::MouseButton(int state, int button)
{
    const bool leftPress = state == INPUT_PRESSED && button == MOUSE_LEFT;
    if (confirm.open) {
        confirm.MouseButton(state, button);
        return;
    }
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.MouseButton(state, button);
        return;
    }
    // The options button acts on the release over it that was pressed there; the press and the
    // release over it go no further.
    if (optionsEnabled && !IsBattleRunning()) {
        const bool over = optionsButton.IsHovered();
        if (FeedMouseButton(optionsButton, state, button))
            menuRequest = true;
        if (over)
            return;
    }
    if (IsBattleRunning()) {
        activeBattle->OnMouseButton(state, button);
        return;
    }
    if (victoryInUse) {
        // Done acts on the release over it that was pressed there; the pod's door opens on the
        // press. The button is laid out only once the rewards are paid, so the press judges it
        // where the pointer stands now.
        Button& done = victoryInUse->doneButton;
        if (state == INPUT_PRESSED) {
            const Point m = GetMousePosition();
            done.MouseMove(m.x, m.y, true);
        }
        const bool overDone = done.IsHovered();
        if (FeedMouseButton(done, state, button) || (leftPress && !overDone))
            victoryInUse->Confirm();
        return;
    }
    if (leftPress) {
        // The map drops its hover while it is busy (the missions spreading, the tower rising, the
        // camera flying) and hovers again only when the pointer moves: a pointer that came to
        // rest over a region before the map was ready would press on nothing. The press looks
        // again where the pointer stands.
        const Point m = GetMousePosition();
        if (GetInputMode() != INPUT_GAMEPAD && m.x >= 0 && m.y >= 0)
            MouseMove(m.x, m.y);
        if (!(squad.IsWindowOpen() && !IsIslandInputBusy())) {
            const bool wasBusy = IsIslandInputBusy();
            IslandMouseClick();
            if (!wasBusy && IsIslandInputBusy())
                squad.bank.ShowCoresAlert();
        }
    } else if (state == INPUT_RELEASED && button == MOUSE_LEFT && !(squad.IsWindowOpen() && !IsIslandInputBusy())) {
        // The mission window's board preview and the island preview's Select button act on the
        // release over them of the press that began there.
        IslandMouseRelease();
    }
    // The first tip closes on a release over it that was pressed there.
    if (!tips.empty())
        tips.front().MouseButton(state, button);
    if (!IsIslandInputBusy())
        squad.MouseButton(button, state);
}

void GameMap::MouseEvent(int kind, int x, int y)
{
    if (confirm.open || tutorialAnim.IsOpen())
        return;
    if (IsBattleRunning()) {
        // The battle reads touches only; a mouse's presses reach it as buttons.
        if (IsTouch())
            activeBattle->OnTouch(false, kind, x, y);
        return;
    }
    if (!pendingRegion && !islandPreview)
        squad.MouseEvent(kind, x, y);
}

void GameMap::MouseDrag(int x, int y)
{
    if (confirm.open || tutorialAnim.IsOpen())
        return;
    if (IsBattleRunning() && IsTouch())
        activeBattle->OnTouchMove(false, x, y);
    if (!pendingRegion && !islandPreview)
        squad.MouseDrag(x, y);
}

void GameMap::ControllerButton(int state, int button)
{
    // The campaign's message box (an old save's warning) takes the controller alone, as it takes
    // the pointer and the keys: its A answers it, and nothing reaches the island under it.
    if (confirm.open) {
        confirm.ControllerButton(state, button);
        return;
    }
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.ControllerButton(state, button);
        return;
    }
    if (IsBattleRunning()) {
        activeBattle->OnControllerButton(state, button);
        return;
    }
    if (state == INPUT_PRESSED && button == 6)
        menuRequest = true;
    if (victoryInUse) {
        victoryInUse->GamepadInput(state, button);
        return;
    }
    if (!tips.empty() && tips.front().Dismiss(state, button != 0))
        return;
    if (!(squad.IsWindowOpen() && !IsIslandInputBusy())) {
        const bool wasBusy = IsIslandInputBusy();
        IslandControllerButton(state == INPUT_PRESSED, button);
        if (!wasBusy && IsIslandInputBusy())
            squad.bank.ShowCoresAlert();
    }
    if (!pendingRegion && !islandPreview)
        squad.ControllerButton(state, button);
    if (pendingRegion || islandPreview || squad.IsWindowOpen())
        return;
    if (button >= 11 && button <= 14) {
        if (state != INPUT_PRESSED)
            return;
        const int last = GetSetting("timer_ui", 0) == 1 ? 5 : 4;
        if (topFocus > last)
            topFocus = last;
        if (button == 11 || button == 14)
            topFocus = topFocus >= last ? -1 : topFocus + 1;
        else
            topFocus = topFocus == -1 ? last : topFocus - 1;
        PlaySound("/ui/general/highlight_button");
    } else if (button < 19 || button > 22) {
        topFocus = -1;
    }
}

void GameMap::KeyDown(int state, int key)
{
    if (confirm.open) {
        confirm.Key(state, key);
        return;
    }
    // For a keyboard player Return or Space act on the rewards page, the mission-end window and a
    // tip as the controller's A does.
    const bool confirmKey = state == INPUT_PRESSED && IsConfirmKey(key);
    if (tutorialAnim.IsOpen()) {
        if (confirmKey)
            tutorialAnim.ControllerButton(INPUT_PRESSED, 0);
        return;
    }
    if (IsBattleRunning()) {
        activeBattle->OnKey(state, key);
        return;
    }
    if (victoryInUse) {
        if (confirmKey)
            victoryInUse->GamepadInput(INPUT_PRESSED, 0);
        else
            victoryInUse->Key(state, key);
        return;
    }
    if (state == INPUT_RELEASED)
        return;
    if (confirmKey && !tips.empty() && tips.front().Dismiss(state, false))
        return;
    IslandKeyDown(key);
    if (!pendingRegion && !islandPreview)
        squad.KeyDown(state, key);
}
