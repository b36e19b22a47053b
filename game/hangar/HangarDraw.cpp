// The hangar's drawing: the scene with its launch sequence, the start and back buttons, the pilot
// and squad panels, the hover tooltip and the custom squad editor.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/ScreenFill.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextInk.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/hangar/Hangar.h"
#include "game/hud/SharedDrawing.h"
#include "game/hangar/MechCard.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kDark(24, 28, 41, 1.0f);
const GL_Color kWindowFill = COLOR_BLUE_DARK;
// Where a row's class name starts under its stats.
const int kClassNameTop = 25;
// The squad panel's width.
const int kSquadPanelW = 420;
// The controller's mech rows start this far in from the squad panel's left side; the hint beside
// a row keeps this far from the row and the panel's right side.
const int kPadRowInset = 5;
const int kPadHintMargin = 4;
// The space the editor's controller hints keep under its picks panel.
const int kEditorHintGap = 6;
// The least room the editor's option rows keep from the bottom of its window's frame.
const int kEditorGridMargin = 10;
const GL_Color kPurple(255, 50, 255, 1.0f);

const Point kBayA[3] = {Point(184, 122), Point(139, 156), Point(94, 190)};
const Point kBayLight[3] = {Point(172, 131), Point(127, 165), Point(82, 199)};
const Point kBayShadow[3] = {Point(213, 163), Point(168, 197), Point(123, 231)};

int ImageWidth(const std::string& name) { return ResourceControl::GetImage(name)->GetWidth(); }

// The pilot's name stands between the portrait and its rename button in the largest font, from the
// name style down to the small font, that fits the room. A name being typed may go smaller still:
// it cannot be cut, and the widest letters at the typed length need it.
int PilotNameFont(int style, const std::string& name, int room, bool typed)
{
    const int font = FitFontSize(style, name, room);
    return typed ? font : std::max(font, static_cast<int>(FONT_SMALL));
}
int NameWidth(int font, const std::string& name)
{
    return static_cast<int>(GetTextSizeForStyle(font, kNoWrap, name).x);
}
// A name still too wide in that font (a name read from a profile is not held to the typed length)
// is cut and ends in "...".
std::string CutToWidth(int font, const std::string& name, int room)
{
    if (NameWidth(font, name) <= room)
        return name;
    std::u32string letters = Utf8ToUtf32(name);
    while (!letters.empty() && NameWidth(font, Utf32ToUtf8(letters) + "...") > room)
        letters.pop_back();
    return Utf32ToUtf8(letters) + "...";
}

// A mech row's class name: the room it has (right of the row's stats, under them, above the row's
// lower frame), the wrap it takes in a font and the rows its glyphs cover drawn from y = 0.
struct ClassNameFit {
    int wrap = kNoWrap;
    TextInk ink;
    bool fits = false;
};
ClassNameFit FitClassName(int font, const std::string& name, int room, int height)
{
    ClassNameFit fit;
    fit.wrap = GetTextSizeForStyle(font, kNoWrap, name).x > static_cast<float>(room) ? room : kNoWrap;
    fit.ink = MeasureTextInk(font, name, fit.wrap);
    fit.fits = GetTextSizeForStyle(font, fit.wrap, name).x <= static_cast<float>(room) &&
               fit.ink.bottom - fit.ink.top <= static_cast<float>(height);
    return fit;
}
}  // namespace

void Hangar::ResetLaunch()
{
    dropAnims.clear();
    dropTimers.clear();
    for (int i = 0; i < 3; ++i) {
        dropAnims.emplace_back("hangar_drop");
        dropAnims.back().tracker.Stop();
        dropAnims.back().tracker.time = 0.0f;
        dropTimers.emplace_back(0.5f, false, false);
    }
    stageTimer = AnimTracker(1.0f, false, false);
    interfaceOpacity = 1.0f;
    launchStage = -2;
}

void Hangar::BeginLaunch()
{
    SoundRuntime::EventInstance music = GetMenuMusicInstance();
    if (GetSetting("music_version", 0) == 0 && IsMenuMusicActive() && music) {
        MenuMusicStage = 2;
        music.SetParameterValue("main_menu", 1.0f);
        music.SetParameterValue("start_game", 1.0f);
    }
    startSound = PlaySoundWithParam("event:/ui/general/start_game", "", -1);
    ResetLaunch();
    for (Animation& a : dropAnims)
        a.Restart();
    launchStage = -1;
    sceneTimer = AnimTracker(0.5f, true, true);
    GamepadRumbleByName("start_hangar");
    Log("Hangar: launch of %s\n", currentSquad.GetName().c_str());
}

void Hangar::StepScene()
{
    skyOffset += g_fFrameDelta * 0.75f;
    if (skyOffset > std::max(1, ResourceControl::GetImage("strategy/hangar_sky_bottom.png")->GetWidth()))
        skyOffset = 0.0f;
    sceneTimer.Update();
    for (int i = 0; i < 3; ++i) {
        dropAnims[static_cast<size_t>(i)].Update();
        dropTimers[static_cast<size_t>(i)].Update();
    }
    // The launch goes on once the last bay's drop animation has reached its frame, or played out
    // (a frame skipped by a long step must not stall it).
    const Animation& last = dropAnims[2];
    bool dropReady = launchStage != -2 && (last.currentFrame >= 13 || (!last.empty && last.IsDone()) ||
                                           (last.empty && launchStage == -1));
    if (dropReady && !stageTimer.running && launchStage == -1 && stageTimer.time <= 0.0f)
        stageTimer = AnimTracker(1.0f, true, false);
    stageTimer.Update();
    if (stageTimer.TakeFinished()) {
        if (launchStage < 2) {
            ++launchStage;
            dropTimers[static_cast<size_t>(launchStage)].Start(0.0f);
            stageTimer = AnimTracker(launchStage == 2 ? 1.0f : 0.5f, true, false);
            GamepadRumbleByName("single_hangar");
        } else if (!launchRequest) {
            launchRequest = true;
            pilotList.ClearList();
            Log("Hangar: the squad has dropped\n");
        }
    }
}

std::vector<Rect2D> Hangar::PartsAround(const Rect2D& outer, const Rect2D& hole)
{
    const int left = std::clamp(hole.x, outer.x, outer.x + outer.w);
    const int right = std::clamp(hole.x + hole.w, left, outer.x + outer.w);
    const int top = std::clamp(hole.y, outer.y, outer.y + outer.h);
    const int bottom = std::clamp(hole.y + hole.h, top, outer.y + outer.h);
    const Rect2D parts[4] = {Rect2D(outer.x, outer.y, outer.w, top - outer.y),
                             Rect2D(outer.x, bottom, outer.w, outer.y + outer.h - bottom),
                             Rect2D(outer.x, top, left - outer.x, bottom - top),
                             Rect2D(right, top, outer.x + outer.w - right, bottom - top)};
    std::vector<Rect2D> kept;
    for (const Rect2D& r : parts)
        if (r.w > 0 && r.h > 0)
            kept.push_back(r);
    return kept;
}

void Hangar::DrawScene()
{
    const GL_Color letterbox(9, 7, 8, 1.0f);
    const ImageData* image = ResourceControl::GetImage(hangarImage);
    const int s = GetImageFitScale(image);
    const int w = image->GetWidth(), h = image->GetHeight();
    const int ws = w * s, hs = h * s;
    const int x0 = ScreenSizeX() / 2 - ws + 100 * s;
    const int y0 = ScreenSizeY() / 2 - hs / 2 - 100;
    const float sx = static_cast<float>(ScreenSizeX()), sy = static_cast<float>(ScreenSizeY());
    // The sky behind the picture's window, cut out by the stencil picture, then the picture over
    // it (in the picture's pixels): the still sky at the top, and with `clouds` the strip of
    // clouds that scrolls along its foot.
    const ImageData* skyBottom = ResourceControl::GetImage("strategy/hangar_sky_bottom.png");
    const int skyW = std::max(1, skyBottom->GetWidth());
    auto drawSkyAndPicture = [&](bool clouds) {
        PushStencilMode();
        SetStencilMode(STENCIL_WRITE, 2, 2, STENCIL_ALWAYS);
        DrawImageAt("strategy/hangar_stencil.png", 0, 0, COLOR_WHITE);
        SetStencilMode(STENCIL_TEST, 2, 2, STENCIL_EQUAL);
        DrawImageAt("strategy/hangar_sky_top.png", 33, 34, COLOR_WHITE);
        if (clouds) {
            DrawImageAt("strategy/hangar_sky_bottom.png", static_cast<int>(skyOffset) + 33, 113, COLOR_WHITE);
            DrawImageAt("strategy/hangar_sky_bottom.png", static_cast<int>(skyOffset) - skyW + 33, 113, COLOR_WHITE);
        }
        PopStencilMode();
        DrawImageAt(hangarImage, 0, 0, COLOR_WHITE);
    };
    // The bays (in the picture's pixels): each one's light, then its pit (the platform, the mech
    // and its shadow, cut out by the pit's mask), then the crane. A light touches nothing of the
    // pits: the lights alone may be drawn after them.
    auto drawBays = [&](bool lamps, bool pits) {
        Animation shadows[3] = {Animation("hangar_shadow"), Animation("hangar_shadow"), Animation("hangar_shadow")};
        for (int i = 0; i < 3; ++i)
            shadows[i].SetPosition(static_cast<float>(kBayShadow[i].x), static_cast<float>(kBayShadow[i].y));
        if (currentSquad.mechs.size() == 3) {
            for (int i = 0; i < 3; ++i) {
                Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
                float d = sceneTimer.duration;
                float pulse = d > 0.0f ? (d / 2 - std::fabs(sceneTimer.time - d / 2)) / (d / 2) : 1.0f;
                float alpha = i <= launchStage ? 1.0f : std::max(0.25f, pulse);
                GL_Color light = launchStage == -2 ? GL_Color(255, 184, 31, alpha) : GL_Color(255, 31, 31, alpha);
                if (lamps)
                    DrawImageAt("strategy/hangar_lights.png", kBayLight[i].x, kBayLight[i].y, light);
                if (!pits)
                    continue;

                PushStencilMode();
                SetStencilMode(STENCIL_WRITE, 4, 4, STENCIL_GREATER);
                DrawImageAt("strategy/hangar_platform_mask.png", kBayA[i].x, kBayA[i].y - 2, COLOR_WHITE);
                SetStencilMode(STENCIL_TEST, 4, 4, STENCIL_EQUAL);
                const AnimTracker& t = dropTimers[static_cast<size_t>(i)];
                float p = t.duration > 0.0f ? std::clamp(t.time / t.duration, 0.0f, 1.0f) : 0.0f;
                int opening = p > 0.0f ? static_cast<int>(std::min(p, 0.25f) * 4 * 30) : 0;
                int descent = p >= 0.25f ? static_cast<int>((p - 0.25f) * 75) : 0;
                int y = kBayA[i].y + dropAnims[static_cast<size_t>(i)].currentFrame + descent;
                DrawImageAt("strategy/hangar_platform_L.png", kBayA[i].x - opening, y + opening, COLOR_WHITE);
                DrawImageAt("strategy/hangar_platform_R.png", kBayA[i].x + opening, y + opening, COLOR_WHITE);
                if (mech) {
                    std::string spriteName = CallLuaGetter<std::string>(*lua, mech->GetType(), "Image");
                    Animation offsetAnim(spriteName + "a");
                    float ox = 0.0f, oy = 0.0f;
                    offsetAnim.GetPosition(ox, oy);
                    int mx = kBayA[i].x + static_cast<int>(ox) + 29;
                    int my = y + 14 + static_cast<int>(oy) + (spriteName == "MechHornet" ? 4 : 0);
                    Animation sprite(Pawn::GetImage(*mech->lua, mech->GetType()));
                    sprite.scale = 1.0f;
                    if (mech->GetImageOffset() < sprite.definition.rowCount)
                        sprite.SetRow(mech->GetImageOffset());
                    sprite.posX = mx;
                    sprite.posY = my;
                    sprite.Draw(COLOR_WHITE);
                    std::string path = sprite.definition.imageName;
                    size_t at = path.find("_ns.png");
                    std::string hangarPicture = at == std::string::npos ? std::string() : path.substr(0, at) + "_h.png" +
                                                                                              path.substr(at + 7);
                    if (path.rfind("img/", 0) == 0 && !hangarPicture.empty())
                        hangarPicture = hangarPicture.substr(4);
                    if (!hangarPicture.empty() && ResourceControl::ImageExists(hangarPicture))
                        DrawImageAt(hangarPicture, mx, my, COLOR_WHITE);
                    else
                        DrawTextOutlinedCentered(FONT_BOLD, mx, my, "Missing _h.png file?", GL_Color(255, 50, 50, 1.0f),
                                                 GL_Color(0, 0, 0, 1.0f));
                }
                PopStencilMode();
                shadows[i].DrawFrame(dropAnims[static_cast<size_t>(i)].currentFrame);
            }
        }
        if (pits)
            DrawImageAt("strategy/hangar_crane.png", 243, 163, COLOR_WHITE);
    };
    // Only the clouds move: the band they take on the screen is drawn afresh every frame.
    const int bx0 = std::max(0, static_cast<int>(skyOffset) - skyW + 33);
    const int bx1 = std::min(w, static_cast<int>(skyOffset) + 33 + skyW);
    const int by0 = std::max(0, 113);
    const int by1 = std::min(h, 113 + skyBottom->GetHeight());
    const Rect2D band(x0 + bx0 * s, y0 + by0 * s, std::max(0, bx1 - bx0) * s, std::max(0, by1 - by0) * s);
    // The black and the picture stand still: kept in one picture of the screen, they cost a clear
    // and one opaque copy of the picture's part outside the band instead of several screens of
    // blended fill. Not while the scene fades in (the copy is opaque) nor when the calls are
    // recorded (a test reads them all).
    const bool still = !IsDrawRecording() && SceneOpacity() >= 1.0f;
    const int left = std::max(0, x0), top = std::max(0, y0);
    const Rect2D shown(left, top, std::max(0, std::min(x0 + ws, ScreenSizeX()) - left),
                       std::max(0, std::min(y0 + hs, ScreenSizeY()) - top));
    if (still) {
        const std::string look =
            hangarImage + " " + LayerCache::PictureLook(image) + " " +
            LayerCache::PictureLook(ResourceControl::GetImage("strategy/hangar_stencil.png")) + " " +
            LayerCache::PictureLook(ResourceControl::GetImage("strategy/hangar_sky_top.png")) + " " + std::to_string(s) +
            " " + std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(ScreenSizeX()) + "x" +
            std::to_string(ScreenSizeY());
        // The black around the picture is a clear of the whole screen (the software rasteriser's
        // copy costs as much per pixel as a picture); the kept picture is copied only where it
        // shows the hangar and the band does not draw over it.
        FillScreen(sx, sy, letterbox);
        for (const Rect2D& part : PartsAround(shown, band)) {
            PushScissor(part.x, part.y, part.w, part.h, true);
            backdropLayer.DrawAsRecorded(look, [&] {
                DrawRect(0.0f, 0.0f, sx, sy, letterbox);
                ScopedDrawScenery picture;
                PushMatrix();
                Translate(static_cast<float>(x0), static_cast<float>(y0), 0.0f);
                Scale(static_cast<float>(s), static_cast<float>(s), 1.0f);
                // The kept picture's stencil starts empty, as the screen's does.
                PushStencilMode();
                SetStencilMode(STENCIL_WRITE, 0, 2, STENCIL_ALWAYS);
                DrawRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), COLOR_WHITE);
                PopStencilMode();
                drawSkyAndPicture(false);
                drawBays(false, true);
                PopMatrix();
            });
            PopScissor();
        }
        // What moves is drawn only over the picture: the black around it is not drawn again.
        PushScissor(shown.x, shown.y, shown.w, shown.h, true);
    } else {
        backdropLayer.Release();
        // The hangar stands over the whole title screen: its landscape, its buttons and its notice
        // line are drawn before it every frame and must not show through. A backdrop over the
        // whole screen hides them (and tells the layout check that what is drawn before it lies
        // under it).
        DrawRect(0.0f, 0.0f, sx, sy, letterbox);
    }
    // Over the kept picture the stencil is written only in the band (the sky's window) and the
    // bays' pits (their masks): emptied there after the scene, the next frame need not clear it
    // over the whole screen.
    std::optional<ScopedStencilArea> masks;
    if (still) {
        const ImageData* mask = ResourceControl::GetImage("strategy/hangar_platform_mask.png");
        int ax0 = band.x, ay0 = band.y, ax1 = band.x + band.w, ay1 = band.y + band.h;
        for (const Point& bay : kBayA) {
            ax0 = std::min(ax0, x0 + bay.x * s);
            ay0 = std::min(ay0, y0 + (bay.y - 2) * s);
            ax1 = std::max(ax1, x0 + (bay.x + mask->GetWidth()) * s);
            ay1 = std::max(ay1, y0 + (bay.y - 2 + mask->GetHeight()) * s);
        }
        ax0 = std::max(ax0, shown.x);
        ay0 = std::max(ay0, shown.y);
        ax1 = std::min(ax1, shown.x + shown.w);
        ay1 = std::min(ay1, shown.y + shown.h);
        masks.emplace(ax0, ay0, ax1 - ax0, ay1 - ay0);
    }
    // The hangar's picture, its bays and mechs and the black around it are the screen's scenery.
    ScopedDrawScenery scenery;
    PushMatrix();
    Translate(static_cast<float>(x0), static_cast<float>(y0), 0.0f);
    Scale(static_cast<float>(s), static_cast<float>(s), 1.0f);

    // In the band the kept picture is not copied: the screen's clear left it black, and the sky,
    // then the picture over it, are drawn on that black as when the whole scene is drawn.
    // The pits over it, in the band only (the kept picture holds them elsewhere), and the lights,
    // which pulse, over the kept picture.
    if (still) {
        PushScissor(band.x, band.y, band.w, band.h, true);
        drawSkyAndPicture(true);
        drawBays(false, true);
        PopScissor();
        drawBays(true, false);
    } else {
        drawSkyAndPicture(true);
        drawBays(true, true);
    }

    PopMatrix();
    if (still) {
        PopScissor();
        return;
    }
    const GL_Color& box = letterbox;
    DrawRect(0.0f, 0.0f, static_cast<float>(x0), sy, box);
    DrawRect(static_cast<float>(x0), 0.0f, static_cast<float>(ws), static_cast<float>(y0), box);
    DrawRect(static_cast<float>(x0), static_cast<float>(y0 + hs), static_cast<float>(ws), sy - hs / 2.0f, box);
    DrawRect(static_cast<float>(x0 + ws), 0.0f, sx - x0 - ws, sy, box);
}

int Hangar::GetPilotPanelX() const
{
    int s = GetImageFitScale(hangarImage);
    return ScreenSizeX() / 2 - 460 + (s > 2 ? 75 * (s - 2) : 0);
}

void Hangar::DrawButtons()
{
    const int s = GetImageFitScale(hangarImage);
    int x0 = ScreenSizeX() / 2 + 50;
    int y0 = (ScreenSizeY() - 720) / 2 + 25;
    if (s > 2) {
        x0 += 75 * (s - 2);
        if (!IsGamepad())
            y0 += 50 * (s - 2);
    }
    const bool hasMechs = !currentSquad.mechs.empty();
    if (IsGamepad()) {
        // The bar is the controller's Back and Start: under a window that holds the controller
        // only that window's own row shows what the buttons do.
        if (PadHintsCovered())
            return;
        std::string start = GetText("Button_Hangar_Start");
        std::string back = GetText("Button_Hangar_Back");
        int sw = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, start).x);
        int bw = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, back).x);
        int W = sw + bw + 150;
        int X = ScreenSizeX() / 2 - W / 2, Y = y0 + 30;
        DrawUiBorder(X, Y, W, 70);
        DrawTooltipBox(X, Y, W, 70);
        DrawText(FONT_TITLE, X + 54, Y + 20, back, COLOR_WHITE);
        GetGamepadGlyph(1)->Render(X + 20, Y + 22, false, COLOR_WHITE);
        GL_Color c = hasMechs ? COLOR_WHITE : COLOR_GRAY;
        DrawText(FONT_TITLE, X + 130 + bw, Y + 20, start, c);
        DrawImageAt("gamepad/" + GetGamepadImageSet(false) + "/button_start.png",
                    X + 96 + bw - (GetSetting("gamepad_image", 0) == 1 ? 5 : 0), Y + 22, c);
        DrawLine(static_cast<float>(X + 70 + bw), static_cast<float>(Y), static_cast<float>(X + 70 + bw),
                 static_cast<float>(Y + 70), 2.0f, COLOR_BLUE_LIGHT);
        return;
    }
    startButton.SetText("Button_Hangar_Start");
    backButton.SetText("Button_Hangar_Back");
    int size = s > 2 ? 18 : 20;
    startButton.SetFont(FitFontSize(size, GetText("Button_Hangar_Start"), 340));
    backButton.SetFont(size);
    int bw = backButton.GetPreferredWidth();
    int sw = startButton.GetPreferredWidth();
    int total = std::max(sw + bw, 420);
    int X = x0 + 420 - total;
    if (s > 2) {
        DrawUiBorder(X, y0, total, 85);
        DrawTooltipBox(X, y0, total, 85);
        int startW = std::max(sw, (total - 12) / 2);
        int backW = total - startW - 12;
        startButton.hitRect = Rect2D(X + total - startW - 4, y0 + 4, startW, 77);
        backButton.hitRect = Rect2D(X + 4, y0 + 4, backW, 77);
    } else {
        int backW = std::max(bw, 210), startW = std::max(sw, 210);
        startButton.hitRect = Rect2D(X + total - startW, y0 + 4, startW, 77);
        backButton.hitRect = Rect2D(GetPilotPanelX(), y0 + 4, backW, 77);
    }
    startButton.SetEnabled(hasMechs);
    startButton.Render();
    backButton.Render();
}

void Hangar::DrawPilotPanel()
{
    if (pilots.empty())
        return;
    const bool hasMechs = !currentSquad.mechs.empty();
    if (hasMechs && currentSquad.mechs[static_cast<size_t>(pilotSlot)]->IsTechnoVek() && !launchRequest)
        return;
    const int s = GetImageFitScale(hangarImage);
    Pilot& pilot = *pilots[static_cast<size_t>(pilotSlot)];
    const bool traveller = pilotList.GetFirstPilot() == pilots[static_cast<size_t>(pilotSlot)];
    const int x = GetPilotPanelX();
    int y = ScreenSizeY() / 2 + 121 + (s > 2 ? 50 * (s - 2) : 0);
    int h = 209;
    randomPilotButton.SetEnabled(pilotList.CountAvailablePilots() > 1);
    if (IsGamepad()) {
        h = 125;
        y += 40;
    } else if (!randomPilotButton.IsEnabled()) {
        h = 165;
        y += 44;
    }
    // Outside gamepad mode the panel's foot holds its buttons, 44 (the pilots button) or 88 (with
    // the random pilot button) above its lower edge, which left 121 for the 125-high portrait
    // frame above them: the frame's lower edge ran across the buttons' tops. The panel is 4
    // taller, upwards: the buttons keep their places and the frame ends where they begin.
    if (!IsGamepad()) {
        h += 4;
        y -= 4;
    }
    const GL_Color outline = IsPilotColumnFocused() ? COLOR_GOLD : COLOR_BLUE_LIGHT;
    DrawRectOutline(x, y, 420, h, 2, outline, kWindowFill);
    randomPilotButton.SetPosition(x + 4, y + h - 88);
    pilot.DrawAnimatedPortrait(x + 37, y + 2, 2.0f);
    DrawRectOutline(x + 35, y, 125, 125, 2, traveller ? kPurple : outline);
    DrawLine(static_cast<float>(x), static_cast<float>(y + h - 1), static_cast<float>(x + 420),
             static_cast<float>(y + h - 1), 2.0f, outline);
    if (hasMechs) {
        movePilotButton.SetColors(outline, kDark);
        movePilotButton.SetEnabled(!IsGamepad());
        movePilotButton.SetPosition(x + 7, y + 29);
        Rect2D r = movePilotButton.GetRect();
        {
            // The pilot's mech is a badge pinned on the portrait's left edge, over its frame by
            // design: it belongs to the portrait, it is not a box beside it.
            ScopedDrawAttached onPortrait;
            movePilotButton.Render();
            if (pilotMoveTimer.running) {
                float d = pilotMoveTimer.duration, t = pilotMoveTimer.time;
                DrawRect(static_cast<float>(r.x + 3), static_cast<float>(r.y + 3), static_cast<float>(r.w - 6),
                         static_cast<float>(r.h - 6), COLOR_GOLD.WithAlpha((d / 2 - std::fabs(t - d / 2)) / (d / 2)));
            }
        }
        currentSquad.mechs[static_cast<size_t>(pilotSlot)]->DrawSprite(r.x + r.w / 2, r.y + r.h / 2, 1.0f, COLOR_BLUE_LIGHT, -2);
    }
    const int nameStyle = FontControl::GetFontStyle(currentLanguage, "HangarNames");
    const int nx = x + 267;
    const int ny = y + 30 - (pilot.GetLevel() > 0 ? 12 : 0);
    // The name, unwrapped, keeps 5 clear of the portrait's frame on its left and of the rename
    // button on its right, and the button stays inside the panel; the button is placed by the name's
    // width as drawn.
    const int room = 2 * std::min(nx - (x + 160 + 5), x + 420 - 4 - pilotNameField.GetRect().w - 5 - nx);
    const bool renaming = renameTarget == 3;
    std::string shown = renaming ? textBox.GetText() : pilot.GetName();
    const int nameFont = PilotNameFont(nameStyle, shown, room, renaming);
    if (renaming) {
        textBox.RenderCentered(nameFont, nx, ny, 300);
    } else {
        shown = CutToWidth(nameFont, shown, room);
        DrawTextCentered(nameFont, nx + (IsGamepad() ? 20 : 0), ny, shown, COLOR_WHITE);
    }
    const int w = NameWidth(nameFont, shown);
    pilotNameField.SetText("");
    pilotNameField.SetEnabled(!renaming);
    pilotNameField.SetPosition(nx + w / 2 + 5, ny - 22);
    pilotNameArea = pilotNameField.GetRect();
    int u = ny + 30 - (pilot.GetLevel() > 0 ? 3 : 0);
    DrawLine(static_cast<float>(nx - 76), static_cast<float>(u), static_cast<float>(nx + 110), static_cast<float>(u),
             2.0f, COLOR_BLUE_LIGHT);
    std::string ability = GetText(pilot.GetAbilityInfo().desc);
    if (pilot.GetAbilityInfo().desc.empty() || ability.empty())
        ability = GetText("Hangar_NoAbility");
    // A levelled pilot's lines move up 3 to make room for the skill line under them.
    const int abilityY = u + 31 - (pilot.GetLevel() > 0 ? 3 : 0);
    DrawTextCenteredAtScaled(FONT_SMALL, nx + 22, abilityY, 250, ability, COLOR_WHITE);
    if (pilot.GetLevel() > 0) {
        std::string skills = GetText(pilot.GetSkillShortName(1));
        if (pilot.GetLevel() > 1)
            skills += ", " + GetText(pilot.GetSkillShortName(2));
        DrawTextCentered(FONT_SMALL, nx + 22, abilityY + 23, skills, COLOR_YELLOW);
    }
    DrawUiWindow(IsPilotColumnFocused() ? 2 : 0, 0, 0, Rect2D(x, y, 420, h), GetText("Hangar_Traveler_Heading"), "");
    DrawTooltipBox(x, y, 420, h);
    if (IsGamepad()) {
        if (!PadHintsCovered()) {
            GamepadHintList hints;
            if (IsPilotColumnFocused()) {
                hints.Add(0, GetText("Gamepad_Change"));
                if (pilotList.CountAvailablePilots() > 1)
                    hints.Add(2, GetText("Gamepad_Random"));
                hints.Add(3, GetText("Gamepad_Mech"));
                hints.Add(4, GetText("Gamepad_Rename"));
            } else {
                hints.Add(17, GetText("Gamepad_Edit_Pilot"));
            }
            DrawGamepadHints(true, FONT_LARGE, hints, x + 210, y + h + 10);
        }
        return;
    }
    pilotNameField.SetEnabled(true);
    pilotNameField.Render();
    pilotsButton.SetText("Button_Hangar_Pilot");
    pilotsButton.hitRect = Rect2D(x + 4, y + h - 40 - 4, 412, 40);
    pilotsButton.Render();
    Point np = pilotNameField.GetPosition();
    DrawImageAt("ui/rename.png", np.x + 7, np.y + 8, COLOR_WHITE);
    if (randomPilotButton.IsEnabled())
        randomPilotButton.Render();
}

void Hangar::DrawSquadPanel()
{
    const int s = GetImageFitScale(hangarImage);
    int px = ScreenSizeX() / 2 + 50;
    int py = (ScreenSizeY() - 720) / 2 + 209;
    if (s > 2) {
        px += 75 * (s - 2);
        py += 50 * (s - 2);
    }
    int wy = py, h = 480;
    const bool randomOrCustom = squadIndex == 8 || squadIndex == 9;
    if (IsGamepad()) {
        wy = py + 16;
        h = 420;
        py += 40;
    } else if (randomOrCustom) {
        wy = py - 13;
        h = 493;
    }
    const bool focused = IsSquadColumnFocused();
    DrawUiWindow(focused ? 2 : 0, 0, 0, Rect2D(px, wy, kSquadPanelW, h), currentSquad.GetName(), "");
    const bool hasMechs = !currentSquad.mechs.empty();
    const Point A(px + 106, randomOrCustom ? wy + 15 : wy + 25);
    int cx = px + 65, cy = py + 115;
    if (IsGamepad()) {
        cx = px + kPadRowInset;
        cy = py + 81;
    } else if (randomOrCustom) {
        cy = py + 79;
    }
    tooltipWeapon = -1;
    duplicateHovered = false;
    Skill* hoveredSkill = nullptr;
    const int nameStyle = FontControl::GetFontStyle(currentLanguage, "HangarNames");
    const int rowW = IsGamepad() ? 338 : px + 420 - 8 - cx;
    const int classFont = hasMechs ? PickClassNameFont(rowW) : static_cast<int>(FONT_SMALL);
    if (hasMechs)
        SeatPilots();
    // Everything inside the panel's frame, painted over its opaque fill. It may run twice in a
    // frame (recorded, then drawn): each run starts its own count of the passives shown.
    auto body = [&] {
        DrawRectOutline(px, wy, kSquadPanelW, h, 2, focused ? COLOR_GOLD : COLOR_BLUE_LIGHT, kWindowFill);
        DrawSquadButtons(px, wy, h, focused, hasMechs);
        if (hasMechs) {
            std::set<std::string> passives;
            for (int i = 0; i < 3 && i < static_cast<int>(currentSquad.mechs.size()); ++i)
                DrawMechRow(i, Point(cx, cy + 105 * i), rowW, focused, nameStyle, classFont, passives, hoveredSkill);
        }
        achievements.SetSelection(focused ? gamepadItem : -1);
        achievements.Render(A.x + 80, A.y, 10);
        achievements.RenderVictories(A.x - 100, A.y + 20);
    };
    // The panel's inside stands still while nothing in it is hovered or typed: kept as a picture
    // and copied within its frame, it costs one opaque copy instead of its fill, rows, sprites and
    // texts blended anew. Only while the panel is wholly opaque (not while the scene or the
    // interface fades in or out).
    if (SceneOpacity() >= 1.0f && interfaceOpacity >= 1.0f) {
        PushScissor(px, wy, kSquadPanelW, h, true);
        squadLayer.DrawAsRecorded(body);
        PopScissor();
    } else {
        squadLayer.Release();
        body();
    }
    DrawTooltipBox(px, wy, 420, h);
    if (hoveredSkill)
        DrawSquadWeaponTooltip(*hoveredSkill);
    if (IsGamepad() && IsMechItemFocused() && gamepadItem - 4 < static_cast<int>(currentSquad.mechs.size())) {
        std::vector<std::shared_ptr<Skill>> weapons = currentSquad.mechs[static_cast<size_t>(gamepadItem - 4)]->GetWeapons(true);
        int n = static_cast<int>(weapons.size());
        int tw = IsLargeFont() ? 260 : 230;
        for (int j = 1; j < n; ++j)
            weapons[static_cast<size_t>(j)]->RenderTooltip(false, px + (1 - n) * tw + (j - 1) * tw, wy + 55, -1, -1);
    }
    achievements.RenderTooltips(A.x - 130, A.y, true);
    if (IsGamepad() && !PadHintsCovered())
        DrawSquadGamepadHints(px, wy + h + 10, focused);
}

// The squad button at the panel's foot and, for the random and custom squads, the reroll or
// customise buttons (the controller shows a hint in their place).
void Hangar::DrawSquadButtons(int px, int wy, int h, bool focused, bool hasMechs)
{
    squadButton.SetText("Button_Hangar_Squad");
    squadButton.SetFont(FONT_BOLD);
    squadButton.hitRect = Rect2D(px + 4, wy + h - 40 - 4, 412, 40);
    if (IsGamepad()) {
        if (squadIndex == 9 && !hasMechs && focused && !PadHintsCovered()) {
            GamepadHintList hints;
            hints.emplace_back(3, GetText("Customize_Title"), true, 1000);
            DrawGamepadHints(false, FONT_LARGE, hints, px + 130, wy + h / 2 + 20);
        }
        return;
    }
    squadButton.Render();
    if (squadIndex == 8) {
        balancedRerollButton.SetEnabled(true);
        chaosRerollButton.SetEnabled(true);
        balancedRerollButton.hitRect = Rect2D(px + 211, wy + h - 88, 205, 40);
        chaosRerollButton.hitRect = Rect2D(px + 4, wy + h - 88, 205, 40);
        balancedRerollButton.Render();
        chaosRerollButton.Render();
    } else if (squadIndex == 9) {
        recustomButton.SetEnabled(true);
        recustomButton.hitRect =
            hasMechs ? Rect2D(px + 4, wy + h - 88, 412, 40) : Rect2D(px + 110, wy + h / 2 - 35, 200, 75);
        recustomButton.Render();
    }
}

// The height a row leaves its class name: from under the stats to the row's lower frame line.
int Hangar::ClassNameHeight() const
{
    return 95 - 5 - (currentLanguage == 17 ? 37 : 42) - kClassNameTop;
}

// The rows' class names share one font (one face for the three rows): the largest of the small
// sizes in which every name fits its row's room, broken onto a second line where the width asks
// for it, with its glyphs between the stats above and the row's lower frame line (4 wide while the
// row is lit) below. The smallest size (the digits face in the Latin languages) is the last resort,
// for all three rows alike.
int Hangar::PickClassNameFont(int rowW) const
{
    int classFont = FONT_SMALL;
    for (int font : {FONT_SMALL, FONT_TINY, FONT_DIGITS}) {
        classFont = font;
        bool all = true;
        for (int i = 0; i < 3 && i < static_cast<int>(currentSquad.mechs.size()); ++i) {
            Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
            const int boxes = mech->GetWeapons(true).size() < 3 ? 1 : 2;
            all = all && FitClassName(font, mech->GetClassName(), rowW - 105 - 67 * boxes, ClassNameHeight()).fits;
        }
        if (all)
            break;
    }
    return classFont;
}

// One mech's row: its frame, sprite and name, weapons, stats and class, and (mouse) its rename and
// colour buttons beside it. The mech's palette is drawn as chosen and restored after.
void Hangar::DrawMechRow(int i, Point at, int rowW, bool focused, int nameStyle, int classFont,
                         std::set<std::string>& passives, Skill*& hoveredSkill)
{
    Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
    const int keptPalette = mech->GetImageOffset();
    TamselButton& column = mechColumns[static_cast<size_t>(i)];
    bool lit = IsGamepad() ? (focused && gamepadItem == 4 + i) : renameTarget == i;
    column.SetEnabled(false);
    column.disabledLineWidth = lit ? 4 : 2;
    column.SetColors(lit ? COLOR_GOLD : COLOR_BLUE_LIGHT, lit ? COLOR_BLUE_PLATE : kDark);
    // The row ends 8 in from the panel's right side, inside its frame and wide enough for the class
    // name after three weapon boxes (the gamepad's rows, without the rename and colour buttons,
    // start further left).
    column.hitRect = Rect2D(at.x, at.y, rowW, 95);
    column.Render();
    Rect2D r = column.GetRect();
    mech->DrawSprite(at.x + r.h / 2, at.y + r.h / 2, 2.0f, lit ? COLOR_GOLD : COLOR_BLUE_LIGHT, -2);
    int nx = at.x + 51 + r.h / 2;
    int ny = at.y - 35 + r.h / 2 - (currentLanguage == 17 ? 5 : 0);
    if (renameTarget == i)
        textBox.Render(nameStyle, nx, ny, COLOR_WHITE);
    else
        DrawText(nameStyle, nx, ny, mech->GetMechName(), COLOR_WHITE);
    DrawLine(static_cast<float>(nx), static_cast<float>(ny + 22), static_cast<float>(nx + 165),
             static_cast<float>(ny + 22), 2.0f, COLOR_BLUE_LIGHT);
    const Point stats(DrawRowWeapons(i, Point(nx + 2, ny + 30), passives, hoveredSkill), ny + 30);
    DrawRowStats(i, r, stats, classFont);
    if (IsGamepad() && lit)
        DrawRowEditHint(r);
    if (!IsGamepad())
        DrawRowEditButtons(i, r);
    mech->SetImageOffset(keptPalette);
}

// The controller's rename hint beside the lit row. Inside the row's right end it stood over the
// class name and the move count of a mech with two weapons (in the wider scripts and the large
// text most of all): it takes the strip of the panel right of the row, which the controller's
// narrower rows leave free, in a size that fits the strip.
void Hangar::DrawRowEditHint(const Rect2D& r)
{
    const int left = r.x + r.w;
    const int right = r.x - kPadRowInset + kSquadPanelW - kPadHintMargin;
    const int mid = (left + right) / 2;
    const std::string glyph = "gamepad/" + GetGamepadImageSet(false) + "/button_select.png";
    DrawImageAt(glyph, mid - ImageWidth(glyph) / 2, r.y + 20, COLOR_WHITE);
    const std::string word = GetText("Gamepad_Edit");
    const int font = FitFontSize(FontControl::GetFontStyle(currentLanguage, "TooltipTitle"), word, right - left - kPadHintMargin);
    DrawTextCentered(font, mid, r.y + 55, word, COLOR_WHITE);
}

// A row's weapon boxes (a repeated passive is shaded and marked); notes the hovered one for its
// tooltip. Returns where the stats start: after the second box, or the first when there is one.
int Hangar::DrawRowWeapons(int i, Point at, std::set<std::string>& passives, Skill*& hoveredSkill)
{
    Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
    std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(true);
    int wx = at.x;
    const int wy2 = at.y;
    for (int j = 1; j <= 2; ++j) {
        Button& wb = weaponBoxes[static_cast<size_t>(2 * i + j - 1)];
        wb.hitRect = Rect2D(wx - 2, wy2 - 2, 64, 44);
        if (j < static_cast<int>(weapons.size())) {
            Skill& skill = *weapons[static_cast<size_t>(j)];
            skill.DrawIcon(wx, wy2, 1, COLOR_WHITE);
            DrawRectOutline(wb.hitRect.x, wb.hitRect.y, wb.hitRect.w, wb.hitRect.h, 2,
                            wb.IsHovered() ? COLOR_GOLD : COLOR_BLUE_LIGHT);
            bool duplicate = false;
            if (skill.IsPassive()) {
                duplicate = passives.count(skill.GetId()) > 0;
                passives.insert(skill.GetId());
            }
            if (duplicate) {
                DrawRect(static_cast<float>(wx), static_cast<float>(wy2), 60.0f, 40.0f, GL_Color(0, 0, 0, 0.35f));
                DrawImageAt("ui/weapon_box_duplicate.png", wx, wy2, COLOR_WHITE);
            }
            if (wb.IsHovered()) {
                tooltipWeapon = 2 * i + j - 1;
                tooltipWeaponAt = wb.GetPosition();
                hoveredSkill = &skill;
                duplicateHovered = duplicate;
            }
        }
        wx += 67;
    }
    if (weapons.size() < 3)
        wx -= 67;
    return wx;
}

// A row's health, movement and flying or armour stats, and its class name under them.
void Hangar::DrawRowStats(int i, const Rect2D& r, Point at, int classFont)
{
    Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
    const int sx = at.x, sy = at.y;
    // The stat spots keep the size their button description gives them; only their places follow
    // the row.
    healthButtons[static_cast<size_t>(i)].SetPosition(sx + 2, sy + 2);
    movementButtons[static_cast<size_t>(i)].SetPosition(sx + 30, sy + 2);
    flyingButtons[static_cast<size_t>(i)].SetPosition(sx + 55, sy + 2);
    mech->DrawHealthBar(sx - 5, sy + 14, 1, COLOR_GREEN,
                        healthButtons[static_cast<size_t>(i)].IsHovered() ? COLOR_YELLOW : COLOR_BLUE_LIGHT);
    DrawTextOutlinedCentered(FONT_FIXED_BOLD, sx + 13, sy, std::to_string(mech->GetMaxHealth()), COLOR_WHITE,
                             GL_Color(0, 0, 0, 1.0f));
    mech->DrawStatIcon(1, movementButtons[static_cast<size_t>(i)].IsHovered(), sx + 25, sy + 2);
    std::string className = mech->GetClassName();
    Button& cb = classButtons[static_cast<size_t>(i)];
    // A long class name (Japanese, Thai) in the small font ran past the row's frame and the panel's
    // edge, and one broken onto a second line ran over the row's lower frame: it takes the rows'
    // shared font chosen above, breaks where its room asks for it, and stands up to the stats' foot
    // where its glyphs would reach the frame line. The room runs to a unit inside the frame's line
    // (the glyphs end short of the advance the width counts).
    const int room = r.x + r.w - 3 - (sx + 2);
    const ClassNameFit fit = FitClassName(classFont, className, room, ClassNameHeight());
    const int bottom = r.y + r.h - 5;
    int classY = sy + kClassNameTop;
    if (static_cast<float>(classY) + fit.ink.bottom > static_cast<float>(bottom))
        classY = std::max(sy + kClassNameTop - static_cast<int>(std::ceil(fit.ink.top)),
                          bottom - static_cast<int>(std::ceil(fit.ink.bottom)));
    TextSize cs = GetTextSizeForStyle(classFont, fit.wrap, className);
    cb.hitRect = Rect2D(sx + 2, classY, static_cast<int>(cs.x), static_cast<int>(cs.y));
    DrawTextWrapped(classFont, static_cast<float>(sx + 2), static_cast<float>(classY), fit.wrap, className,
                    cb.IsHovered() ? COLOR_GREEN : COLOR_YELLOW);
    std::string icon = mech->IsFlying() ? "combat/icons/icon_flying.png"
                                        : (mech->IsArmored() ? "combat/icons/icon_armor.png" : "");
    if (!icon.empty()) {
        // The icon's outline (made at load) frames it: yellow while its button is hovered.
        ImageData* image = ResourceControl::GetImage(icon);
        PushMatrix();
        Translate(static_cast<float>(sx + 53 - image->location.x), static_cast<float>(sy - image->location.y), 0.0f);
        image->RenderOutline(flyingButtons[static_cast<size_t>(i)].IsHovered() ? COLOR_YELLOW : COLOR_BLUE_LIGHT);
        PopMatrix();
        DrawImageAt(icon, sx + 53, sy, COLOR_WHITE);
    }
}

// The rename and colour buttons left of a row (mouse and touch only).
void Hangar::DrawRowEditButtons(int i, const Rect2D& r)
{
    Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
    TamselButton& nf = nameFields[static_cast<size_t>(i)];
    TamselButton& colour = colourButtons[static_cast<size_t>(i)];
    nf.SetEnabled(renameTarget != i);
    colour.SetEnabled(true);
    colour.SetText("");
    colour.hitRect = Rect2D(r.x - 50, r.y + 50, 45, 45);
    colour.Render();
    Animation& patch = colourPatches[static_cast<size_t>(i)];
    patch.SetPosition(static_cast<float>(r.x - 50 + 7), static_cast<float>(r.y + 50 + 7));
    if (mech->GetImageOffset() < patch.definition.frameCount)
        patch.currentFrame = mech->GetImageOffset();
    patch.Draw(COLOR_WHITE);
    nf.SetText("");
    nf.hitRect = Rect2D(r.x - 50, r.y, 45, 45);
    nf.Render();
    DrawImageAt("ui/rename.png", r.x - 50 + 7, r.y + 8, COLOR_WHITE);
}

// The hovered weapon's tooltip beside its box, or the note that a passive is repeated.
void Hangar::DrawSquadWeaponTooltip(Skill& skill)
{
    Point p(tooltipWeaponAt.x + 100, tooltipWeaponAt.y);
    if (IsTouch() || IsStretched()) {
        p.x -= 450;
        p.y -= 165;
    }
    if (duplicateHovered) {
        DrawTooltipByKey(p.x - 50, p.y, "Repeat");
    } else {
        int tw = skill.GetTooltipRect(false).w;
        int x = p.x + 15 + tw > ScreenSizeX() ? tooltipWeaponAt.x - tw - 15 : p.x;
        Point m = GetMousePosition();
        hoverBlockArea = skill.RenderTooltip(false, x, p.y, m.x, m.y);
    }
}

// The controller's hints under the squad panel.
void Hangar::DrawSquadGamepadHints(int x, int y, bool focused)
{
    GamepadHintList hints;
    if (focused) {
        hints.Add(0, GetText("Gamepad_Change_Squad"));
        if (squadIndex == 9)
            hints.Add(3, GetText("Customize_Title"));
        else if (squadIndex == 8)
            hints.Add(3, GetText("Gamepad_Reroll"));
        else
            hints.Add(18, GetText("Gamepad_Examine"));
    } else {
        hints.Add(16, GetText("Gamepad_Edit_Squad"));
    }
    DrawGamepadHints(true, FONT_LARGE, hints, x + 210, y);
}

void Hangar::DrawHoverTooltip()
{
    std::string key;
    Rect2D rect;
    bool besideLeft = false;
    bool atPoint = false;
    Point point;
    if (pilotNameField.IsHovered() && !IsTouch()) {
        key = "PilotName";
        rect = pilotNameField.GetRect();
    }
    if (!currentSquad.mechs.empty()) {
        if (movePilotButton.IsHovered()) {
            key = "PilotMech";
            rect = movePilotButton.GetRect();
        }
        for (int i = 0; i < static_cast<int>(currentSquad.mechs.size()) && i < 3; ++i) {
            Pawn* mech = currentSquad.mechs[static_cast<size_t>(i)];
            if (colourButtons[static_cast<size_t>(i)].IsHovered() && !IsTouch()) {
                key = "MechColor";
                rect = colourButtons[static_cast<size_t>(i)].GetRect();
            }
            if (nameFields[static_cast<size_t>(i)].IsHovered() && !IsTouch()) {
                key = "MechName";
                rect = nameFields[static_cast<size_t>(i)].GetRect();
            }
            Button* stat = nullptr;
            std::string statKey;
            if (flyingButtons[static_cast<size_t>(i)].IsHovered() && (mech->IsFlying() || mech->IsArmored())) {
                stat = &flyingButtons[static_cast<size_t>(i)];
                statKey = mech->IsFlying() ? "HangarFlying" : "HangarArmor";
            } else if (movementButtons[static_cast<size_t>(i)].IsHovered()) {
                stat = &movementButtons[static_cast<size_t>(i)];
                statKey = "HangarMovement";
            } else if (healthButtons[static_cast<size_t>(i)].IsHovered()) {
                stat = &healthButtons[static_cast<size_t>(i)];
                statKey = "HangarHealth";
            } else if (classButtons[static_cast<size_t>(i)].IsHovered()) {
                stat = &classButtons[static_cast<size_t>(i)];
                statKey = std::string("HangarClass") + (mech->IsTechnoVek() ? "Cyborg" : "");
            }
            if (stat) {
                key = statKey;
                rect = stat->GetRect();
                if (IsStretched()) {
                    atPoint = true;
                    Point np = nameFields[static_cast<size_t>(i)].GetPosition();
                    point = Point(np.x + 50, np.y);
                    besideLeft = true;
                }
            }
        }
    }
    if (squadIndex == 8) {
        if (balancedRerollButton.IsHovered())
            key = "BalancedRoll";
        else if (chaosRerollButton.IsHovered())
            key = "ChaosRoll";
        if (balancedRerollButton.IsHovered() || chaosRerollButton.IsHovered()) {
            rect = chaosRerollButton.GetRect();
            besideLeft = true;
            atPoint = false;
        }
    }
    if (key.empty())
        return;
    if (atPoint)
        DrawTooltipByKeyAtPoint(point.x, point.y, key);
    else
        DrawTooltipByKeyBesideRect(rect, besideLeft, key);
}

void Hangar::DrawCustomEditor()
{
    if (IsGamepad()) {
        if (gamepadOption == -1)
            SelectFirstOptionOfClass();
    } else {
        gamepadOption = -1;
    }
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    Rect2D box = selectBox.GetRect();
    DrawUiBorder(box.x, box.y, box.w, box.h - 200);
    DrawUiWindow(0, 0, 0, Rect2D(box.x, box.y - 10, box.w, box.h - 200), GetText("Hangar_Custom"),
                 (!IsGamepad() && !IsTouch()) ? GetText("Customize_Instructions") : std::string());
    if (selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size()))
        DrawEditorOptions(box);
    DrawEditorClassTabs(box);
    DrawEditorPicks(box);
    DrawEditorConfirm();
    if (IsTouch())
        DrawTextRight(FONT_BOLD, editorArea.x + editorArea.w, editorArea.y + editorArea.h + 5,
                      GetText("Customize_Instructions_Touch"), COLOR_WHITE);
    if (IsGamepad())
        DrawEditorGamepadHints();
    if (selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size()))
        DrawEditorOptionCards();
}

// The selected class's option buttons, six to a line: each mech's sprite (a locked one in
// silhouette), lit while hovered or chosen, and how often it is picked.
void Hangar::DrawEditorOptions(const Rect2D& box)
{
    const bool lastUnlocked = !mechOptions.empty() && mechOptions.back().unlocked;
    CustomClassGroup& g = classGroups[static_cast<size_t>(selectedClass)];
    Rect2D first = classGroups[0].buttons.empty() ? Rect2D(0, 0, 110, 80) : classGroups[0].buttons[0].GetRect();
    // Rows stand h + 85 apart, which holds two rows in the window's frame. A class with more
    // options (a third row stood under the frame, over the class tabs) spreads its rows evenly
    // over the frame's height instead.
    size_t shown = 0;
    while (shown < g.buttons.size() &&
           !(mechOptions[static_cast<size_t>(g.optionIndexes[shown])].mechClass == "TechnoVek" && !lastUnlocked))
        ++shown;
    const int rows = static_cast<int>((shown + 5) / 6);
    const int frameH = box.h - 200;
    int top = lastUnlocked ? 40 : 50, rowStep = first.h + 85;
    if (rows > 1 && 20 + top + (rows - 1) * rowStep + first.h > frameH - kEditorGridMargin) {
        const int gap = std::max(0, (frameH - rows * first.h) / (rows + 1));
        top = gap - 20;
        rowStep = first.h + gap;
    }
    int ox = box.x + 60, oy = box.y + 20;
    for (size_t i = 0; i < g.buttons.size(); ++i) {
        if (i > 0 && i % 6 == 0) {
            ox = box.x + 60;
            oy += rowStep;
        }
        TamselButton& b = g.buttons[i];
        const int option = g.optionIndexes[i];
        const CustomMechOption& o = mechOptions[static_cast<size_t>(option)];
        if (o.mechClass == "TechnoVek" && !lastUnlocked)
            break;
        b.SetSelected(option == gamepadOption);
        b.hitRect = Rect2D(ox + 25, oy + top, first.w, first.h);
        int picked = static_cast<int>(std::count(customPicks.begin(), customPicks.end(), option));
        bool lit = b.IsHovered() || b.IsHighlighted();
        GL_Color fill = picked ? GL_Color(100, 225, 100, 1.0f) : COLOR_BLUE_LIGHT;
        GL_Color border = picked ? COLOR_BLUE_PLATE : kDark;
        if (lit && !picked) {
            fill = GL_Color(255, 255, 100, 1.0f);
            border = COLOR_BLUE_PLATE;
        }
        GL_Color outline = lit ? GL_Color(255, 255, 100, 1.0f) : border;
        Rect2D r = b.hitRect;
        DrawRectOutline(r.x, r.y, r.w, r.h, 2, outline, fill);
        DrawRectOutline(r.x + 2, r.y + 2, r.w - 4, r.h - 4, 2, border);
        if ((!picked && !lit) || (lit && !o.unlocked))
            DrawRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                     static_cast<float>(r.h), GL_Color(0, 0, 0, 0.35f));
        if (o.preview) {
            o.preview->DrawSprite(r.x + r.w / 2, r.y + r.h / 2, 2.0f, fill, -2);
            if (!o.unlocked) {
                PushColor(GL_Color(0, 0, 0, 1.0f));
                o.preview->DrawSprite(r.x + r.w / 2, r.y + r.h / 2, 2.0f, COLOR_NONE, -2);
                PopColor();
            }
        }
        if (picked)
            DrawTextOutlined(FONT_TITLE, r.x + 90, r.y + 15, "x" + std::to_string(picked), COLOR_WHITE,
                             GL_Color(0, 0, 0, 1.0f));
        ox += first.w + 25;
    }
}

// The class tabs along the bottom of the window, sharing the spare width.
void Hangar::DrawEditorClassTabs(const Rect2D& box)
{
    int tx = box.x;
    int tabsW = 0;
    std::vector<int> widths;
    for (TamselButton& t : classHeaderButtons) {
        widths.push_back(static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, GetText(t.textKey)).x) + 40);
        tabsW += widths.back();
    }
    int n = static_cast<int>(classHeaderButtons.size());
    // Labels too wide for the row together would make the shared spare negative: every tab then
    // shrinks below its own label and the tabs draw over each other and past the window. Such a
    // row gives each tab an equal part of the window and sets the labels in the largest size that
    // fits every tab instead: one size for the whole row, as the tabs of one row read as a set (a
    // size fitted to each label drew the short ones larger).
    const bool crowded = tabsW > box.w;
    const std::vector<int> labelWidths = widths;
    if (crowded)
        std::fill(widths.begin(), widths.end(), 0);
    int spare = n > 0 ? (box.w - (crowded ? 0 : tabsW)) / n : 0;
    int rest = n > 0 ? (box.w - (crowded ? 0 : tabsW)) - spare * n : 0;
    // The size is the one that fits the widest label into the narrowest tab.
    int rowFont = FONT_TITLE;
    if (crowded && n > 0) {
        const auto widest = std::max_element(labelWidths.begin(), labelWidths.end()) - labelWidths.begin();
        rowFont = FitFontSize(FONT_TITLE, GetText(classHeaderButtons[static_cast<size_t>(widest)].textKey), spare - 20);
    }
    for (int i = 0; i < n; ++i) {
        TamselButton& t = classHeaderButtons[static_cast<size_t>(i)];
        int w = widths[static_cast<size_t>(i)] + spare + (i == n - 1 ? rest : 0);
        t.SetFont(rowFont);
        t.hitRect = Rect2D(tx, box.y + box.h - 200, w, 60);
        t.SetSelected(i == selectedClass);
        t.Render();
        tx += w;
    }
}

// The panel of the (up to three) picked mechs; its unused slots take no clicks.
void Hangar::DrawEditorPicks(const Rect2D& box)
{
    // The picks panel reaches 10 past the window's right side; on the narrowest screen the window
    // spans the whole width, so the panel moves in to keep its third mech on the screen.
    editorArea = Rect2D(std::min(box.x + box.w - 290, ScreenSizeX() - 302), box.y + box.h - 100, 300, 105);
    DrawRectOutline(editorArea.x, editorArea.y, editorArea.w, editorArea.h, 2, COLOR_BLUE_PLATE, COLOR_BLUE_LIGHT);
    for (size_t k = 0; k < customPicks.size() && k < 3; ++k) {
        Button& slot = editorSlotButtons[k];
        slot.hitRect = Rect2D(editorArea.x + 8 + 95 * static_cast<int>(k), editorArea.y + 8, 95, editorArea.h - 10);
        int pick = customPicks[k];
        if (pick >= 0 && pick < static_cast<int>(mechOptions.size()) && mechOptions[static_cast<size_t>(pick)].preview)
            mechOptions[static_cast<size_t>(pick)].preview->DrawSprite(
                editorArea.x + 53 + 95 * static_cast<int>(k), editorArea.y + 53, 2.0f,
                slot.IsHovered() ? COLOR_GOLD : COLOR_BLUE_LIGHT, -2);
    }
    for (size_t k = customPicks.size(); k < editorSlotButtons.size(); ++k)
        editorSlotButtons[k].hitRect = Rect2D(-1, -1, 0, 0);
}

// The confirm button left of the picks: drawn as a note until three mechs are picked, and as a
// controller hint for the gamepad.
void Hangar::DrawEditorConfirm()
{
    const bool ready = customPicks.size() == 3;
    editorConfirmButton.SetEnabled(ready);
    editorConfirmButton.SetText("Button_Deployment_Done");
    int cw = std::max(200, static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, GetText("Button_Deployment_Done")).x) + 30);
    GamepadHintList hints;
    hints.Add(6, GetText("Gamepad_Confirm_Squad"));
    // The controller's hint (glyph and words) is wider than the label in most languages and ran
    // past the frame into the picks panel: by controller the frame takes the hint's width.
    const bool hinted = ready && IsGamepad();
    if (hinted)
        cw = std::max(cw, GetGamepadHintsWidth(hints, FONT_LARGE) + 30);
    editorConfirmButton.hitRect = Rect2D(editorArea.x + 1 - cw, editorArea.y + 20, cw, editorArea.h - 40);
    Rect2D cr = editorConfirmButton.hitRect;
    if (!ready || IsGamepad()) {
        DrawRectOutline(cr.x, cr.y, cr.w, cr.h, 2, kWindowFill, COLOR_BLUE_LIGHT);
        if (!ready)
            DrawTextCenteredBoth(FONT_BOLD, cr.x + cr.w / 2, cr.y + cr.h / 2, GetText("Hangar_Num_Mech_Error"), COLOR_WHITE);
        else
            DrawGamepadHints(false, FONT_LARGE, hints, cr.x + 15, cr.y + 20);
    } else {
        editorConfirmButton.Render();
    }
}

// The controller's hints under the editor.
void Hangar::DrawEditorGamepadHints()
{
    bool optionUnlocked = gamepadOption >= 0 && gamepadOption < static_cast<int>(mechOptions.size()) &&
                          mechOptions[static_cast<size_t>(gamepadOption)].unlocked;
    bool optionPicked = std::find(customPicks.begin(), customPicks.end(), gamepadOption) != customPicks.end();
    GamepadHintList hints;
    hints.Add(0, GetText("Gamepad_Add"));
    hints.back().active = optionUnlocked && customPicks.size() < 3;
    hints.Add(2, GetText("Gamepad_Remove"));
    hints.back().active = optionPicked;
    hints.Add(9, GetText("Gamepad_Info"));
    hints.Add(1, GetText("Gamepad_Cancel"));
    hints.Add(17, GetText("Gamepad_Prev_Class"));
    hints.Add(16, GetText("Gamepad_Next_Class"));
    // The row runs under the whole window; on a screen 720 high the picks panel reaches below
    // 55 from the bottom, and the last hints stood over it: the row then starts under the panel.
    const int y = std::max(ScreenSizeY() - 55, editorArea.y + editorArea.h + kEditorHintGap);
    DrawGamepadHints(true, FONT_LARGE, hints, ScreenSizeX() / 2, y);
}

// The card of the option under the pointer (or the controller's, while the left shoulder is
// held): the mech's card, or for a locked mech the squad that unlocks it.
void Hangar::DrawEditorOptionCards()
{
    CustomClassGroup& g = classGroups[static_cast<size_t>(selectedClass)];
    for (size_t i = 0; i < g.buttons.size(); ++i) {
        TamselButton& b = g.buttons[i];
        const CustomMechOption& o = mechOptions[static_cast<size_t>(g.optionIndexes[i])];
        // A mouse always counts as held (IsTouchHold), so the card follows the pointer; a
        // finger must rest on the option first, and the controller holds the left shoulder.
        bool show = (b.IsHovered() && (IsTouchHold() || !o.unlocked)) ||
                    (g.optionIndexes[i] == gamepadOption && leftShoulderHeld);
        if (!show)
            continue;
        // The box stands right of the button, or left of it when its drawn width would pass the
        // screen's edge.
        Point pos(b.hitRect.x + 140, b.hitRect.y);
        if (!o.unlocked) {
            const std::string text = GetText("Hangar_Custom_Locked", GetText(o.squadName));
            const std::string title = GetText("Hangar_Custom_Locked_Title");
            const int w = MeasureTooltip(0, text, title).w;
            if (pos.x + w > ScreenSizeX())
                pos.x = b.hitRect.x - (w + 25);
            DrawTooltip(0, pos.x, pos.y, text, title);
        } else {
            const int w = MechCardWidth(o.preview);
            if (pos.x + w > ScreenSizeX())
                pos.x = b.hitRect.x - (w + 15);
            DrawMechCard(o.preview, pos.x, pos.y, kWindowFill);
        }
    }
}
