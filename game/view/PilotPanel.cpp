// The pilot wherever a screen shows one: the still and the animated portrait (blinks, glares, looks
// and the glitching damaged face), the portrait background, the pilot panel and the skill and
// experience tooltips. The screens decide where; this file decides what is drawn.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameNumber.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/units/Pilot.h"
#include "game/units/PortraitFrames.h"

// The two placeholder paths also act as markers: SetPortrait stores one of them in portraitImage
// when no portrait loads, and ShowsPlaceholder recognises it by comparing the text, so no separate
// flag is kept.
const char* const kPilotPlaceholderImage = "portraits/pilots/pilot_todo.png";
const char* const kEnemyPlaceholderImage = "portraits/enemy/enemy_todo.png";
const char* const kPortraitBackgroundImage = "portraits/pilots/back_1.png";
const char* const kPortraitSwirlImage = "ui/hangar/small_swirl.png";

namespace {

constexpr int kPanelRightToLeft = 17;
// Stencil functions of the drawing layer (the GL values).
constexpr int kPortraitStencil = 32;

// The registry's image of a name; null when only the null image stands in for it.
ImageData* FindLoaded(const std::string& name)
{
    // An empty name is how SetPortrait records an optional picture that is absent, so callers may
    // pass such a name here and simply get null.
    if (name.empty())
        return nullptr;
    // A probe: the optional frames (second face, blink, glare) may be missing, which is no fault
    // to log.
    ImageData* image = ResourceControl::LookUpImage(name);
    if (!image || image == ResourceControl::GetNullImage() || !image->Normal())
        return nullptr;
    return image;
}

// The two backgrounds are drawn behind every portrait each frame: each looked up once.
const ImageRef kBackgroundRef(kPortraitBackgroundImage);
const ImageRef kSwirlRef(kPortraitSwirlImage);


// Width of the text on a single line, with any fraction of a pixel cut off.
int TextWidth(int font, const std::string& text)
{
    return static_cast<int>(GetTextSizeForStyle(font, kNoWrap, text).x);
}

int PanelTextHeight(int font, int width, const std::string& text)
{
    // Empty text takes no height, so the panel reserves no blank line for it.
    if (text.empty())
        return 0;
    return static_cast<int>(GetTextSizeForStyle(font, width, text).y);
}

// Rounds to the nearest pixel, halves away from zero: 61 at scale 1.5 is 91.5 and becomes 92.
int Scaled(int size, float scale) { return static_cast<int>(std::lround(static_cast<float>(size) * scale)); }

void CentredColumn(int font, int cx, int y, int width, const std::string& text, const GL_Color& colour)
{
    DrawTextColumnCenteredInt(font, cx, y, width, text, colour);
}

}  // namespace

// Style 2 draws the swirl, style 1 the gray background, and every other value the plain
// background.
void DrawPortraitBackground(float scale, int style, int x, int y)
{
    if (style == 2) {
        kSwirlRef.Get()->RenderScaled(x, y, scale, COLOR_WHITE, false);
        return;
    }
    ImageData* back = kBackgroundRef.Get();
    // The gray drawing takes a whole-number scale, so 2.5 is cut to 2, and anything below 1 is
    // raised to 1.
    if (style == 1) {
        // The gray copy is made at the image's own size; scales above 1 draw it larger.
        back->RenderGrayScaled(std::max(1, static_cast<int>(scale)), x, y);
        return;
    }
    back->RenderScaled(x, y, scale, COLOR_WHITE, false);
}

// Draws a rule on each side of a centred heading. With width 210 and text 60 wide, the rules run
// between cx - 80 and cx + 80, gap is (210 - 60 - 70) / 2 = 40, and 10 pixels stay free on each
// side of the text. The text must be narrower than width - 70, or gap is no longer positive.
void DrawHeadingWithLines(int width, int cx, int y, const std::string& text)
{
    const int font = FONT_BOLD;
    int left = cx - width / 2 + 25;
    int right = cx + width / 2 - 25;
    int gap = (width - TextWidth(font, text) - 70) / 2;
    DrawLine(static_cast<float>(left), static_cast<float>(y), static_cast<float>(left + gap), static_cast<float>(y),
             2.0f, COLOR_BLUE_LIGHT);
    DrawLine(static_cast<float>(right - gap), static_cast<float>(y), static_cast<float>(right),
             static_cast<float>(y), 2.0f, COLOR_BLUE_LIGHT);
    DrawTextCentered(font, cx, y - 7, text, COLOR_BLUE_LIGHT);
}

// Settles which pictures this pilot uses. The portrait is tried in the base folder, then in the
// advanced one, and only then replaced by a placeholder. A missing second face, blink or glare
// leaves an empty name, which the drawing and animation code reads as "do without".
void Pilot::SetPortrait(const std::string& path, bool enemy)
{
    portraitPath = path;
    enemyPortrait = enemy;
    portraitImage = "portraits/" + path + ".png";
    if (!FindLoaded(portraitImage))
        portraitImage = "advanced/portraits/" + path + ".png";
    portrait2Image = "portraits/" + path + "_2.png";
    if (!FindLoaded(portrait2Image))
        portrait2Image.clear();
    blinkImage = "portraits/" + path + "_blink.png";
    if (!FindLoaded(blinkImage))
        blinkImage.clear();
    glareImage = "portraits/" + path + "_glare.png";
    if (!FindLoaded(glareImage))
        glareImage.clear();
    if (!FindLoaded(portraitImage))
        portraitImage = enemy ? kEnemyPlaceholderImage : kPilotPlaceholderImage;
    // The references are made last, once both names are final. Blink and glare get none, because
    // UpdatePortraitAnimation looks them up by name when their timers finish.
    portraitRef = ImageRef(portraitImage);
    portrait2Ref = ImageRef(portrait2Image);
}

bool Pilot::ShowsPlaceholder() const
{
    return portraitImage == kPilotPlaceholderImage || portraitImage == kEnemyPlaceholderImage;
}

// Draws the still portrait without touching any animation state. On a placeholder the pilot's id
// is written as well, centred on the scaled width and 20 screen pixels above the scaled bottom
// edge, so that the missing picture can be identified.
void Pilot::DrawPortrait(int x, int y, float scale) const
{
    ImageData* image = portraitRef.Get();
    image->RenderScaled(x, y, scale, COLOR_WHITE, false);
    if (ShowsPlaceholder())
        DrawTextCentered(FONT_TINY, x + Scaled(image->GetWidth(), scale) / 2, y + Scaled(image->GetHeight(), scale) - 20, id,
                         COLOR_WHITE);
}

// Replaces the bands with four new ones, each starting from its own 20-row step. For band 2, draws
// of 5, 3 and 4 give top 45, bottom 49 and shift -2. The bottom row is exclusive, and the added 1
// keeps a band at least one row high. Rows may lie beyond a short image, so DrawAnimatedPortrait
// clamps them.
void Pilot::MakeGlitchSlices()
{
    glitchSlices.clear();
    for (int band = 0; band < 4; ++band) {
        GlitchSlice slice;
        slice.top = band * 20 + random_int(20);
        slice.bottom = slice.top + 1 + random_int(9);
        slice.shift = 2 - random_int(5);
        glitchSlices.push_back(slice);
    }
}

namespace {
// The frame each pilot's portrait last advanced in. A pilot gone leaves its mark behind; a new
// pilot at the same address can at most miss one frame's step.
std::unordered_map<const Pilot*, unsigned> lastFrame;

// True on the first call for a pilot in a given frame, false on repeats in that frame.
bool AdvancesThisFrame(const Pilot* pilot)
{
    const unsigned frame = GetFrameNumber();
    auto [it, first] = lastFrame.try_emplace(pilot, frame);
    // A new entry already holds the current frame, so without the check of first a pilot seen for
    // the first time would be taken as already advanced.
    if (!first && it->second == frame)
        return false;
    it->second = frame;
    return true;
}
}  // namespace

// Forgets all marks, so the next call for each pilot advances its portrait even if the frame
// number has not changed.
void ResetPortraitFrames() { lastFrame.clear(); }

// Advances two separate things: the glitch cycle, which runs only in critical mode, and then the
// idle animation. While a blink or glare is running the idle timers stand still, so one animation
// cannot cut off another.
void Pilot::UpdatePortraitAnimation()
{
    // Once a frame: the battle draws the selected pilot in its panel and in the unit list.
    if (!AdvancesThisFrame(this))
        return;
    if (portraitMode == PORTRAIT_CRITICAL) {
        glitchTimer.Update();
        if (glitchTimer.TakeFinished()) {
            // Zero steps means no burst is under way, so a length is drawn here. With a length of
            // 3, the first two timer finishes each make new slices, and the third clears them and
            // begins the pause.
            if (glitchSteps == 0)
                glitchSteps = 2 + random_int(3);
            ++glitchStep;
            if (glitchStep >= glitchSteps) {
                glitchSlices.clear();
                glitchOffset = 0;
                glitchSteps = 0;
                glitchStep = 0;
                // The pause between bursts is a multiple of half a second: a draw of 1 gives 1.0.
                // Steps within a burst are counted in tenths instead.
                glitchTimer.duration = static_cast<float>(1 + random_int(2)) * 0.5f;
            } else {
                MakeGlitchSlices();
                // Once the whole face has been pushed sideways it keeps that offset until the
                // burst ends. While the offset is zero, each step may roll for one.
                if (glitchOffset == 0 && random_int(3) == 0)
                    glitchOffset = 6 - random_int(12);
                glitchTimer.duration = static_cast<float>(1 + random_int(4)) / 10.0f;
            }
        }
        // A stopped timer is started here, after the branches above have set its duration, so
        // entering critical mode needs no other setup to begin the cycle.
        if (!glitchTimer.running)
            glitchTimer.Start(0.0f);
    }

    if (IsPortraitAnimRunning()) {
        portraitAnim.Update();
        // A one-shot animation is over only when it has stopped playing and its hold time has run
        // out. A looping one never ends here.
        bool done = !portraitAnim.definition.loop && !portraitAnim.IsPlaying() && portraitAnim.holdTimer <= 0.0f;
        if (done) {
            portraitAnim.currentFrame = 0;
            portraitAnim.tracker.running = false;
        }
        return;
    }
    blinkTimer.Update();
    glareTimer.Update();
    // Blink goes first: if both timers finish in the same frame, glareTimer is not asked in that
    // call. A pilot without the picture starts no animation, but the timer still gets its next
    // duration.
    if (blinkTimer.TakeFinished()) {
        if (ImageData* image = FindLoaded(blinkImage)) {
            portraitAnim = Animation("Pilot_Blink");
            portraitAnim.SetSheet(blinkImage, image);
        }
        blinkTimer.duration = static_cast<float>(4 + random_int(3));
    } else if (glareTimer.TakeFinished()) {
        if (ImageData* image = FindLoaded(glareImage)) {
            // One glare sheet serves both animations, and the choice between them is made anew
            // each time.
            portraitAnim = Animation(random_int(2) == 1 ? "Pilot_Glare" : "Pilot_Look");
            portraitAnim.SetSheet(glareImage, image);
        }
        glareTimer.duration = static_cast<float>(5 + random_int(5));
    }
}

// Advances the animation, then draws one of two ways. The plain way, used in normal mode or when
// there is no second face, shows the portrait with any running blink or glare over it. The other
// shows the damaged face with its glitch bands and draws no idle animation, though the idle timers
// still advance.
void Pilot::DrawAnimatedPortrait(int x, int y, float scale, bool swirl)
{
    UpdatePortraitAnimation();
    ImageData* back = (swirl ? kSwirlRef : kBackgroundRef).Get();
    // The name is tested first because an empty one means that this pilot has no second face.
    ImageData* damaged = portrait2Image.empty() ? nullptr : portrait2Ref.Get();
    if (portraitMode == PORTRAIT_NORMAL || !damaged) {
        back->RenderScaled(x, y, scale, COLOR_WHITE, false);
        portraitRef.Get()->RenderScaled(x, y, scale, COLOR_WHITE, false);
        // The overlay takes the portrait's position and scale, so it lines up with the still face.
        // A destroyed pilot without a second face keeps the still portrait and does not blink.
        if (IsPortraitAnimRunning() && portraitMode != PORTRAIT_DESTROYED) {
            portraitAnim.SetPosition(static_cast<float>(x), static_cast<float>(y));
            portraitAnim.scale = scale;
            portraitAnim.Draw(COLOR_WHITE);
        }
        return;
    }

    // The damaged face is clipped to the background's shape: the glitch bands never spill out.
    PushStencilMode();
    // The first background drawing marks the stencil wherever it lands. The drawings after the
    // switch to the equal test then show only inside that mark, so the order of these calls
    // matters.
    SetStencilMode(STENCIL_WRITE, kPortraitStencil, kPortraitStencil, STENCIL_ALWAYS);
    back->RenderScaled(x, y, scale, COLOR_WHITE, false);
    SetStencilMode(STENCIL_TEST, kPortraitStencil, kPortraitStencil, STENCIL_EQUAL);
    back->RenderScaled(x, y, scale, COLOR_WHITE, false);
    damaged->RenderScaled(x, y, scale, COLOR_WHITE, false);
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    Scale(scale, scale, 1.0f);
    // The offset is applied after the scaling, so it counts image pixels: 4 at scale 2 moves the
    // face 8 screen pixels.
    Translate(static_cast<float>(glitchOffset), 0.0f, 0.0f);
    back->Render(0, 0, false, COLOR_WHITE);
    damaged->Render(0, 0, false, COLOR_WHITE);
    for (const GlitchSlice& slice : glitchSlices) {
        // The shifts add up from band to band, since the matrix is not restored inside the loop:
        // shifts of 2, -1 and 1 put the bands at 2, 1 and 2 from the offset face.
        Translate(static_cast<float>(slice.shift), 0.0f, 0.0f);
        // The slices are white: rows are drawn in their own colours. A band below a short image
        // has nothing to show.
        for (ImageData* image : {back, damaged}) {
            // On an image 60 rows high, a band from 55 to 62 is cut to 55 to 60, while one from 70
            // to 75 becomes 60 to 60 and is skipped.
            int top = std::clamp(slice.top, 0, image->GetHeight());
            int bottom = std::clamp(slice.bottom, 0, image->GetHeight());
            if (bottom > top)
                image->RenderRows(top, bottom, 0, top);
        }
    }
    // Both states must be restored, or whatever is drawn next would be shifted and clipped to this
    // portrait.
    PopMatrix();
    PopStencilMode();
}

// Returns the power line and reports through powered which wording was chosen, so that RenderPanel
// can colour it. The first power slot decides, and a pilot with no slots counts as unpowered.
std::string Pilot::PowerText(bool& powered) const
{
    powered = !power.slots.empty() && power.slots[0] != POWER_OFF;
    return GetText(powered ? "Pilot_Powered" : "Pilot_PowerReq", std::to_string(powerCost));
}

// Measures the panel without drawing it and returns the size at position 0, 0. Width is settled
// before the ability text is measured, because the wrapping and so the height depend on it. The
// sums here mirror the line steps in RenderPanel, so a change to one needs the same change in the
// other.
Rect2D Pilot::GetPanelRect(bool compact, bool expanded) const
{
    int text = GetInterfaceStyleFont("TooltipText");
    int width = 10 * FontControl::GetFontStyleSizeOffset(currentLanguage, "TooltipText") + 210;
    if (travel > 0) {
        width = std::max(width, TextWidth(text, GetText("Pilot_History_Timelines", std::to_string(travel))) + 30);
        if (final > 0)
            width = std::max(width, TextWidth(text, GetText("Pilot_History_Final", std::to_string(final))) + 30);
    }
    int height = 0;
    if (artificial) {
        height = 110;
    } else {
        // The base height already holds one skill line, so levels 0 and 1 both give 165, and level
        // 3 gives 165 + 50 = 215.
        height = compact ? 50 : 165 + 25 * std::max(level - 1, 0);
        if (!ability.empty()) {
            if (powerCost > 0) {
                bool powered = false;
                width = std::max(width, TextWidth(text - 2, PowerText(powered)) + 25);
            }
            // The 45 covers the heading step of 25 and the space of 20 below the description in
            // RenderPanel. The wrap width of width - 20 must match the one used there.
            height += 45 + PanelTextHeight(text, width - 20, GetText(GetAbilityInfo().desc));
        }
        if (powerCost > 0)
            height += 20;
        if (travel > 0)
            height += 50 + (final > 0 ? 30 : 0);
    }
    if (expanded)
        height += 140;
    return Rect2D(0, 0, width, height);
}

// Draws the panel near x, y and returns the rectangle it really took, which may differ from the
// one asked for. A panel too low for the interface box is moved up, and one running off the right
// edge is moved to the left by its width plus 135. From there, line is the running height at which
// the next text goes.
Rect2D Pilot::RenderPanel(bool compact, bool expanded, int x, int y) const
{
    Rect2D size = GetPanelRect(compact, expanded);
    int width = size.w;
    int height = size.h;
    // Without layout data (no scripts) there is no box to keep the panel in.
    int boxHeight = GetLayoutBox("ui_box").h;
    // With a box 700 high and a panel of 300, a y of 500 becomes 380, which leaves 20 pixels free
    // below.
    if (boxHeight > 0 && y + height > boxHeight)
        y = boxHeight - height - 20;
    // The virtual screen width (the interface is not scaled further).
    if (x + width > ScreenSizeX())
        x = x - 135 - width;

    // Built only after both moves, so the box, the title and the returned value agree.
    Rect2D rect(x, y, width, height);
    DrawRectOutline(x, y, width, height, 3, COLOR_GOLD, COLOR_BLUE_DARK);
    DrawTooltipBox(rect);
    int c = x + width / 2;
    int text = GetInterfaceStyleFont("TooltipText");
    int line = y + 15;
    if (expanded) {
        DrawUiWindowTitled(rect, GetText("Mech_Pilot_Title"));
        DrawPortraitBackground(2.0f, 0, c - 60, y + 15);
        // The panel shows the pilot as it is, without advancing its idle animations.
        DrawPortrait(c - 60, y + 15, 2.0f);
        DrawRectOutline(c - 60, y + 15, 122, 122, 2, COLOR_BLUE_LIGHT);
        // The name now starts below the portrait, whose 122-pixel frame begins at y + 15 and ends
        // at y + 137.
        line = y + 145;
    }
    DrawTextCentered(GetInterfaceStyleFont("TooltipTitle"), c, line, WrapName(1, GetInterfaceStyleFont("TooltipTitle"), 195), COLOR_WHITE);
    line += 36;

    if (!ability.empty()) {
        DrawHeadingWithLines(210, c, line, GetText("Pilot_Special"));
        line += 25;
        if (powerCost > 0) {
            bool powered = false;
            std::string powerText = PowerText(powered);
            CentredColumn(text - 2, c, line, width - 20, powerText, powered ? COLOR_GREEN : COLOR_RED);
            line += 25;
        }
        std::string description = GetText(GetAbilityInfo().desc);
        CentredColumn(text, c, line, width - 20, description, COLOR_WHITE);
        // The description may wrap to several lines, so the step is its measured height and not a
        // fixed amount.
        line += PanelTextHeight(text, width - 20, description) + 20;
    }
    // The compact panel ends after the name and ability.
    if (compact)
        return rect;

    DrawHeadingWithLines(210, c, line, GetText("Pilot_Skills"));
    line += 25;
    // Level 0 and artificial pilots get a single "none" line, so the loop below runs only with at
    // least one slot.
    if (artificial || level == 0) {
        CentredColumn(text, c, line, width - 20, GetText("Pilot_None"), COLOR_WHITE);
        line += 25;
    } else {
        for (int slot = 1; slot <= level; ++slot) {
            CentredColumn(text, c, line, width - 20, GetText(GetSkillShortName(slot)), COLOR_WHITE);
            line += 25;
        }
    }
    if (!artificial) {
        line += 10;
        DrawHeadingWithLines(210, c, line, GetText("Pilot_Experience"));
        line += 20;
        std::string xpText = IsXpMaxed() ? GetText("Pilot_Max")
                                         : GetText("Pilot_XP", std::to_string(GetXp()), std::to_string(GetXpMax()));
        CentredColumn(text, c, line, width - 20, xpText, COLOR_WHITE);
        if (travel > 0) {
            line += 35;
            DrawHeadingWithLines(210, c, line, GetText("Pilot_History"));
            line += 20;
            CentredColumn(text, c, line, width - 20, GetText("Pilot_History_Timelines", std::to_string(travel)),
                          COLOR_WHITE);
            if (final > 0) {
                line += 25;
                CentredColumn(text, c, line, width - 20, GetText("Pilot_History_Final", std::to_string(final)),
                              COLOR_WHITE);
            }
        }
    }
    return rect;
}

std::string Pilot::GetSkillShortName(int slot) const
{
    if (slot == 3 && !ability.empty())
        return GetAbilityInfo().shortKey;
    if (slot > level || slot < 1 || slot - 1 >= static_cast<int>(skills.size()))
        return "??";
    return skills[static_cast<size_t>(slot - 1)].shortKey;
}

// Follows the same slot rules as GetSkillShortName, but returns the key of the long description.
std::string Pilot::GetSkillDescription(int slot) const
{
    if (slot == 3 && !ability.empty())
        return GetAbilityInfo().desc;
    if (slot > level || slot < 1 || slot - 1 >= static_cast<int>(skills.size()))
        return "??";
    return skills[static_cast<size_t>(slot - 1)].desc;
}

// Draws the tooltip of one skill slot and returns its rectangle. Artificial pilots, and slot 3
// without an ability, draw nothing and give an empty rectangle.
Rect2D Pilot::GetSkillTooltip(int x, int y, int slot) const
{
    if (artificial || (slot == 3 && ability.empty()))
        return Rect2D(0, 0, 0, 0);
    std::string title;
    std::string body;
    // Slot 3 is known at any level, since the return above has already ruled out a missing
    // ability. Other slots need the level and an entry in skills: slot 2 at level 1 shows the
    // "unknown" texts.
    bool known = slot == 3 || (level >= slot && slot >= 1 && slot - 1 < static_cast<int>(skills.size()));
    if (known) {
        PilotSkill skill = slot == 3 ? GetAbilityInfo() : skills[static_cast<size_t>(slot - 1)];
        title = GetText(skill.name);
        body = GetText(skill.desc);
    } else {
        title = GetText("Pilot_Unknown");
        body = GetText("Pilot_UnknownText");
    }
    std::replace(body.begin(), body.end(), '\n', ' ');
    // Uses the same power test as PowerText, so the warning appears exactly when the panel would
    // call a pilot with a power cost unpowered.
    if (slot == 3 && powerCost > 0 && (power.slots.empty() || power.slots[0] == POWER_OFF))
        body = GetText("Pilot_Unpowered") + " " + body;
    return DrawTooltip(0, x, y, body, title, COLOR_WHITE);
}

// Artificial is tested before the maximum, so such a pilot gets its own text whatever its
// experience. DrawXpTooltip picks its key in the same order, which keeps text and tooltip in
// agreement.
std::string Pilot::GetXpText() const
{
    if (artificial)
        return GetText("Pilot_XpAI");
    if (IsXpMaxed())
        return GetText("Pilot_XpMax");
    std::string value = std::to_string(GetXp());
    std::string max = std::to_string(GetXpMax());
    // The right-to-left language gets the two numbers the other way round, and its table puts them
    // back ("$2/$1"): a right-to-left line keeps a number run such as "25/50" in its written order,
    // so a table written "$1/$2" showed the maximum before the pilot's experience ("50/25").
    if (currentLanguage == kPanelRightToLeft)
        return GetText("Pilot_XpString", max, value);
    return GetText("Pilot_XpString", value, max);
}

void Pilot::DrawXpTooltip(int x, int y) const
{
    DrawTooltipByKey(x, y, artificial ? "PilotAI" : IsXpMaxed() ? "PilotMax" : "PilotExperience");
}
