/*
 * Plays the ending as a run of numbered states and draws the tiled background behind it. State 0
 * shows a shaking board over water, 1 and 2 an explosion in space, 3 the victory text rising, and
 * 4 the credits scrolling. Init or StartCreditsOnly sets the starting state. From then on Render
 * runs the timers and advances by itself as far as state 3, while Step moves from 3 to 4 and,
 * called again, marks the ending finished.
 */
#include "game/menus/Ending.h"
#include "game/board/MapSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/Random.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"
#include "game/board/BoardSpace.h"
#include "game/board/BoardTypes.h"
#include "game/events/StencilClip.h"
#include "platform/os/Log.h"

namespace {

// The credits' sections, in order. Our own credits: each names a role of this project and who
// filled it; the texts are in the text tables.
const char* const kSections[] = {"Studio", "Created",  "Music",     "Writing", "WritingAdditional", "Programming",
                                 "Sound",  "Editing",  "Community", "Portraits", "Mechs",          "QA",
                                 "QA_2",   "loc",      "Testers",   "Thanks",    "Babies"};
// Each code gives two text ids, such as "Credits_loc_fr" for the heading and
// "Credits_loc_fr_names" for the people. The ja and zh entries have a different layout and are
// written out in DrawCredits.
const char* const kLocCodes[] = {"project", "fr", "it", "de", "es", "pl", "pt_BR", "ru"};

int TextHeight(int font, int width, const std::string& text)
{
    return static_cast<int>(GetTextSizeForStyle(font, width, text).y);
}

// Draws a centred column and answers its height.
int Column(int font, int cx, int y, const std::string& text)
{
    // The drawing and the measuring must share the font and the wrap of 700, because callers stack
    // the next text by the height answered here.
    DrawTextColumnCentered(font, static_cast<float>(cx), static_cast<float>(y), 700, 1.0f, text, COLOR_WHITE);
    return TextHeight(font, 700, text);
}

}  // namespace

// Forgets which tiles are mirrored; the next drawing picks anew.
void ResetSpaceBackground() { SpaceTileMirrors().clear(); }

void DrawSpaceBackground(bool water)
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    if (water) {
        ImageData* bg = ResourceControl::GetImage("strategy/waterbg.png");
        // The larger of the two ratios makes the picture cover the screen, with the excess cut off
        // evenly. A 640 x 480 picture on a 1280 x 720 screen gets 2.0 rather than 1.5, becomes
        // 1280 x 960 and starts at y = -120.
        const float s = std::max(static_cast<float>(W) / bg->GetWidth(), static_cast<float>(H) / bg->GetHeight());
        bg->RenderScaled(W / 2 - static_cast<int>(bg->GetWidth() * s / 2), H / 2 - static_cast<int>(bg->GetHeight() * s / 2),
                         s, COLOR_WHITE, false);
    }
    ImageData* tile = ResourceControl::GetImage(water ? "strategy/watertile.png" : "main_menus/space_stars.png");
    const float scale = static_cast<float>(std::max(GetDefaultScale() - 1, 2));
    // At least 1, since a step of 0 would keep the loops below from ever ending.
    const int tw = std::max(1, static_cast<int>(tile->GetWidth() * scale));
    const int th = std::max(1, static_cast<int>(tile->GetHeight() * scale));
    std::vector<bool>& bits = SpaceTileMirrors();
    size_t i = 0;
    for (int y = 0; y < H; y += th) {
        for (int x = 0; x < W; x += tw, ++i) {
            // A tile's mirroring is picked at random once and then kept, so the pattern stands
            // still from frame to frame. Tiles are numbered row by row: at 400 wide on a 1280
            // screen a row holds four, and the second row starts at index 4. A change of width
            // therefore deals the picks out differently.
            while (bits.size() <= i)
                bits.push_back(EngineRand() % 2 == 0);
            tile->RenderScaled(x, y, scale, COLOR_WHITE, bits[i]);
        }
    }
}

Ending::Ending(ActiveLua& env) : Ending(env, GetMapSet()) {}

// The map set is kept by pointer for Init to build the board with, so it must outlive this object.
Ending::Ending(ActiveLua& env, MapSet& set) : lua(&env), maps(&set), feedback(env) {}
Ending::~Ending() = default;

// Starts the whole ending from the board scene. All three timers start together: the shake ends at
// 2, the pulse at 3 and the state itself at 4, so both effects fall within state 0.
void Ending::Init(const std::vector<std::string>& names, int people)
{
    creditsOnly = false;
    // Negative means the credits are not moving yet: Render adds to the scroll only from 0
    // upwards.
    scroll = -1.0f;
    finished = false;
    active = true;
    board = std::make_unique<Board>(*lua, *maps);
    board->SetFeedback(&feedback);
    board->LoadMap("island_ending");
    stateTimer.duration = 4.0f;
    stateTimer.eased = true;
    stateTimer.easeIn = 0.0f;
    stateTimer.easeOut = 0.0f;
    stateTimer.Start(0.0f);
    pulse.duration = 3.0f;
    pulse.Start(0.0f);
    shake.duration = 2.0f;
    shake.Start(0.0f);
    state = 0;
    pilotNames = names;
    peopleSaved = people;
}

// Enters at the credits without making a board or starting the timers. The first Step after this
// already finishes, since state 4 is the last.
void Ending::StartCreditsOnly()
{
    state = 4;
    creditsOnly = true;
    finished = false;
    active = true;
    scroll = 0.0f;
}

void Ending::Step()
{
    // States 0 to 2 cannot be skipped, and state 3 only once its timer has run out, which is when
    // DrawText shows the prompt to continue. Asking for the full time as well tells a timer that
    // ran out from one that is merely not running.
    if (state == 3 && !stateTimer.IsRunning() && stateTimer.GetTime() >= stateTimer.duration) {
        state = 4;
        scroll = 0.0f;
        Log("Ending: the credits roll\n");
    } else if (state == 4) {
        // Only the flag is set; active stays true, so Render goes on drawing until the owner
        // reacts.
        finished = true;
        Log("Ending: finished\n");
    }
}

void Ending::MarkLightColumns()
{
    if (!board)
        return;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            if (!board->IsTerrain(Point(x, y), TERRAIN_HOLE))
                continue;
            // The starting height grows with the distance from space (4, 4): 300 there, 900 at (7,
            // 7) and 1100 at (0, 0), so the outer columns have further to fall.
            BoardSpace& space = board->GetSpace(x, y);
            // The column falls in from its height once; marking again keeps it where it is.
            if (!space.previewFlags[PREVIEW_COLUMN_LIGHT])
                space.fFallOffset = static_cast<float>((std::abs(4 - x) + std::abs(4 - y) + 3) * 100);
            space.previewFlags[PREVIEW_COLUMN_LIGHT] = true;
        }
    }
}

// Joins the pilots' names into one phrase. Artificial pilots share a single name, so they are
// taken out, counted and put back as one entry at the end. Two other names and one artificial
// pilot make three entries, worded by "Victory_Namelist_Three".
std::string Ending::NamesLine(const std::vector<std::string>& names)
{
    std::vector<std::string> list;
    const std::string artificial = GetText("Pilot_Artificial_Name");
    int robots = 0;
    for (const std::string& n : names) {
        if (n == artificial)
            ++robots;
        else
            list.push_back(n);
    }
    if (robots == 1)
        list.push_back(GetText(list.size() == 1 ? "Victory_Robotic_First" : "Victory_Robotic_Second"));
    else if (robots == 2)
        list.push_back(GetText(list.size() == 2 ? "Victory_Robotic_Plural_First" : "Victory_Robotic_Plural_Second"));
    std::string line;
    if (list.size() == 1)
        line = list[0];
    else if (list.size() == 2)
        line = GetText("Victory_Namelist_Two", list[0], list[1]);
    else if (list.size() == 3)
        line = GetText("Victory_Namelist_Three", list[0], list[1], list[2]);
    // The line is still empty when no entry was collected, as with no names at all or three
    // artificial pilots, and also with more than three entries.
    return line.empty() ? GetText("Victory_Robotic_Plural_First") : line;
}

void Ending::Render()
{
    if (!active)
        return;
    stateTimer.Update();
    // Advances by frame time, so the speed of the credits does not depend on the frame rate.
    if (scroll >= 0.0f)
        scroll += g_fFrameDelta;
    // Moves on by at most one state a frame and restarts the same timer with the next state's
    // duration: 4.5, 5, then 10. State 3 is left out because leaving it is up to Step.
    if (!stateTimer.IsRunning() && stateTimer.GetTime() >= stateTimer.duration && state < 3) {
        ++state;
        stateTimer.eased = true;
        stateTimer.easeOut = 0.0f;
        stateTimer.easeIn = state == 2 ? 0.1f : 0.0f;
        stateTimer.duration = state == 1 ? 4.5f : state == 2 ? 5.0f : 10.0f;
        stateTimer.Start(0.0f);
        Log("Ending: state %d\n", state);
        if (state == 3)
            PlayMenuMusic();
    }
    DrawSpaceBackground(state == 0);
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    // Read after the possible restart above, so a new state is not drawn with the old one's final
    // progress.
    const float p = stateTimer.GetProgress();
    if (state == 0 && board) {
        board->autoScale = true;
        BoardSpace::LoadTileset("tiles_volcano");
        pulse.Update();
        if (pulse.finished)
            MarkLightColumns();
        shake.Update();
        if (shake.finished) {
            shake.Stop();
            // The qualified name calls the version in the board's Shaker base directly.
            board->Shaker::Shake(1.0f, -1.0f);
        }
        board->Update();
        board->StepLook();
        PushMatrix();
        Point o = board->GetOrigin(-1.0f);
        TranslateInt(o.x, o.y);
        board->Render(3);
        PopMatrix();
        // White fades out over the first half of the pulse: progress 0.25 gives 0.5, and from 0.5
        // on nothing is drawn. In the last tenth of the state it comes back, 0.95 giving 0.5, and
        // reaches full white just where DrawSpace begins with it.
        float a = pulse.IsRunning() ? 1.0f - 2.0f * pulse.GetProgress() : 0.0f;
        if (p > 0.9f)
            a = (p - 0.9f) / 0.1f;
        if (a > 0.0f)
            DrawRect(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), GL_Color(255, 255, 255, a));
    } else if (state == 1 || state == 2) {
        DrawSpace(p);
    } else {
        const int D = FontSizedBy(FontControl::GetFontStyle(GetTextLanguage(), "TooltipText"), 3);
        // The victory text and the credits scroll through the screen: the screen's edges cut the
        // lines that are coming in or going out, and only what shows on it is drawn.
        stencil_clip::BeginClip(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), stencil_clip::kEndingScroll);
        // In state 4 the text is held at its final place by passing 1, and DrawText moves it by
        // the scroll alone.
        if (!creditsOnly)
            DrawText(state == 4 ? 1.0f : p);
        // Called in state 3 too, where the scroll is still negative and counts as 0: the column
        // then starts at the screen's bottom edge, out of sight.
        DrawCredits(W / 2, D);
        stencil_clip::EndClip();
        if (creditsOnly || state == 4)
            DrawPrompt(D);
    }
}

void Ending::DrawSpace(float p)
{
    const int H = ScreenSizeY();
    // f is the white cover, e the strength of the explosion. In state 1 the cover is full up to
    // 0.1, half at 0.2 and gone at 0.3; from there e grows, reaching 0.5 at 0.65 and 1 at the end.
    float f = p < 0.1f ? 1.0f : p < 0.3f ? 1.0f - (p - 0.1f) / 0.2f : 0.0f;
    float e = p < 0.3f ? 0.0f : (p - 0.3f) / 0.7f;
    if (state == 2) {
        // State 2 takes over at e = 1, so nothing jumps, then shrinks it slightly: 0.9 at half
        // way, and 0.85 from three quarters on.
        e = std::max(1.0f - p / 5.0f, 0.85f);
        f = 0.0f;
    }
    PushMatrix();
    // Moves the scene up by one screen height over the state. It comes before the scale, so the
    // distance is in screen pixels.
    if (state == 2)
        Translate(0.0f, -static_cast<float>(H) * p, 0.0f);
    ScaleUniform((board ? board->GetScale() : 1.0f) + 2.0f);
    ImageData* explosion = ResourceControl::GetImage("main_menus/space_explosion.png");
    // The point the glow, the lines and the explosion are placed around. Their offsets from it are
    // multiplied by their own scale where they grow, which keeps them spreading from this point
    // instead of drifting.
    const int cx = static_cast<int>(std::lround(explosion->GetWidth() / 2.0)) + 152;
    const int cy = static_cast<int>(std::lround(explosion->GetHeight() / 2.0)) + 75;
    if (e > 0.0f) {
        const float k = 0.5f + 0.5f * e;
        ResourceControl::GetImage("main_menus/space_glow.png")
            ->RenderScaled(cx - static_cast<int>(149 * k), cy - static_cast<int>(96 * k), k, GL_Color(255, 255, 255, e), false);
    }
    ResourceControl::GetImage("main_menus/space_planet.png")->Render(0, 0, false, COLOR_WHITE);
    ResourceControl::GetImage("main_menus/space_planet_glow.png")->Render(0, 0, false, GL_Color(255, 255, 255, e));
    if (e > 0.0f) {
        ResourceControl::GetImage("main_menus/space_lines.png")->Render(cx - 176, cy - 99, false, GL_Color(255, 255, 255, e));
        explosion->RenderScaled(cx - static_cast<int>(14 * e), cy - static_cast<int>(14 * e), e, COLOR_WHITE, false);
    }
    // Restored before the white cover, which has to fill the screen in unscaled coordinates.
    PopMatrix();
    if (f > 0.0f)
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(H), GL_Color(255, 255, 255, f));
}

void Ending::DrawText(float p)
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    const int J = W / 2;
    const int D = FontSizedBy(FontControl::GetFontStyle(GetTextLanguage(), "TooltipText"), 3);
    // The text rises from the bottom edge and stops with its top 255 above the middle. On a screen
    // 720 high that is 105, reached at about 0.85 of the progress.
    float y0 = std::max((1.0f - p) * H, H / 2.0f - 255.0f);
    if (state == 4)
        y0 -= 3.0f * scroll;
    const int y = static_cast<int>(y0);
    DrawTextCentered(FONT_HEADLINE, J, y, GetText("Credits_Victory"), COLOR_WHITE);
    DrawTextCentered(D, J, y + 100, GetText("Credits_Effort"), COLOR_WHITE);
    DrawTextColumnCentered(FONT_TITLE, static_cast<float>(J), static_cast<float>(y + 135), 700,
                           currentLanguage == 15 ? 1.2f : 1.0f, NamesLine(pilotNames), COLOR_WHITE);
    Column(D, J, y + 260, GetText("Victory_Final_Flavor"));
    DrawTextCentered(D, J, y + 380, GetText("Victory_Final_Protected"), COLOR_WHITE);
    DrawTextCentered(FONT_FIXED_HEADLINE, J, y + 405, std::to_string(peopleSaved), COLOR_WHITE);
    DrawTextCentered(D, J, y + 455, GetText("Victory_Final_Billions"), COLOR_WHITE);
    // Offered only once Step would accept it. In state 4 DrawPrompt takes over.
    if (state == 3 && p >= 1.0f) {
        if (IsGamepad())
            DrawGamepadHint(0, D, true, 0, J - 60, y + 525, GetText("Gamepad_Continue"));
        else
            DrawTextCentered(D - 3, J, y + 525, GetText(IsTouch() ? "Touch_Tap_Anywhere" : "Credits_Press_Any_Key"), COLOR_WHITE);
    }
}

// Lays out the whole column from its top each frame. Every text moves y down by its own height and
// a gap, so a longer translation pushes down what follows it.
void Ending::DrawCredits(int cx, int D)
{
    const int H = ScreenSizeY();
    int y = H - static_cast<int>(3.0f * std::max(scroll, 0.0f));
    for (const char* sectionName : kSections) {
        const std::string s = sectionName;
        if (s == "loc") {
            y += Column(D, cx, y, GetText("Credits_loc_Partner")) + 10;
            for (const char* code : kLocCodes) {
                const std::string id = std::string("Credits_loc_") + code;
                y += Column(D - 4, cx, y, GetText(id)) + 9;
                y += Column(FONT_TITLE, cx, y, GetText(id + "_names")) + 10;
            }
            y += 70;
            y += Column(D, cx, y, GetText("Credits_loc_ja")) + 5;
            y += Column(FONT_TITLE, cx, y, GetText("Credits_loc_ja_84")) + 15;
            y += Column(FONT_TITLE, cx, y, GetText("Credits_loc_ja_names")) + 70;
            y += Column(D, cx, y, GetText("Credits_loc_zh")) + 5;
            y += Column(FONT_TITLE, cx, y, GetText("Credits_loc_zhName")) + 70;
            // These entries are read from the English table whatever language is in use.
            y += Column(D, cx, y, GetLanguageText("English", "Credits_AddLocalization")) + 5;
            y += Column(FONT_TITLE, cx, y, GetLanguageText("English", "Credits_AddLoc_Company")) + 10;
            for (int role = 1; role <= 7; ++role) {
                const std::string id = "Credits_AddLoc_Role" + std::to_string(role);
                y += Column(D - 4, cx, y, GetLanguageText("English", id)) + 9;
                y += Column(FONT_TITLE, cx, y, GetLanguageText("English", id + "_Names")) + 10;
            }
            y += 70;
            continue;
        }
        y += Column(D, cx, y, GetText("Credits_" + s)) + 5;
        y += Column(FONT_TITLE, cx, y, GetText("Credits_" + s + "Name"));
        for (int k = 1; k <= 2; ++k) {
            const std::string sub = "Credits_" + s + "Sub" + std::to_string(k);
            // Subsections are optional and checked one by one, so a second can appear without a
            // first.
            if (!IsText(sub))
                continue;
            y += 10;
            y += Column(D - 4, cx, y, GetText(sub)) + 9;
            y += Column(FONT_TITLE, cx, y, GetText(sub + "Name"));
        }
        // The 5 is added twice, once to where the text is drawn and once to the advance, to keep
        // the two in step.
        if (IsText("Credits_" + s + "Extra"))
            y += 5 + Column(D, cx, y + 5, GetText("Credits_" + s + "Extra"));
        y += 70;
    }
    // The closing thanks come in with the column but stop at the middle of the screen, 360 on one
    // 720 high, and stay there while the scroll goes on.
    Column(FONT_TITLE, cx, std::max(y, H / 2), GetText("Credits_FinalThanks"));
}

void Ending::DrawPrompt(int D)
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    if (IsGamepad())
        DrawGamepadHint(0, D, true, 0, W - (currentLanguage == 15 ? 180 : 150), H - 35, GetText("Gamepad_Continue"));
    else
        DrawTextCenteredAt(D - 3, W - 150, H - 35, 290, 1.0f,
                           GetText(IsTouch() ? "Touch_Tap_Anywhere" : "Credits_Press_Any_Key"), COLOR_WHITE);
}
