/*
 * Runs a clickable UI button drawn either from three images (off, on, select) or as a plain frame
 * with a label. Text, art and rectangle are set directly or read from the script function
 * GetButton, and Render reads them again when the screen size changes or a reload event fires.
 * MouseMove sets the hover state and records the pointer; FeedMouseButton later turns a window's
 * press and release at that recorded point into MouseButton calls, so moves must arrive first.
 * Hover, latch, selection and force flags together pick the image.
 */
#include "engine/ui/Button.h"

#include <cmath>
#include <unordered_map>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/ButtonDesc.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "engine/core/GameEventBus.h"

namespace {
// Where each button's owner last put the pointer (Button::MouseMove), which FeedMouseButton hands
// on with a window's press and release. Kept beside the buttons, one entry per live button.
std::unordered_map<const Button*, Point>& LastPointers()
{
    // Allocated once and not deleted, so a button with static lifetime can still erase its entry
    // when it is destroyed at program exit.
    static auto* pointers = new std::unordered_map<const Button*, Point>();
    return *pointers;
}
}  // namespace

Button::Button() = default;

Button::Button(const std::string& textId, const Rect2D& rect) { SetTextAndRect(textId, rect); }

// scriptId has to be set before the load, which returns at once when it is empty.
Button::Button(const std::string& id) : scriptId(id) { LoadFromScript(); }

Button::Button(const Button& other) : OptionsItem(other) { *this = other; }

Button& Button::operator=(const Button& o)
{
    // Without this check the resets below would destroy the button's own quads, and the test of
    // o.quadOff would then find none to rebuild.
    if (this == &o)
        return *this;
    OptionsItem::operator=(o);
    imageOff = o.imageOff;
    imageOn = o.imageOn;
    imageSelect = o.imageSelect;
    imageRect = o.imageRect;
    hitRect = o.hitRect;
    textKey = o.textKey;
    labelText = o.labelText;
    anyMouseButton = o.anyMouseButton;
    twoStepClick = o.twoStepClick;
    mirrored = o.mirrored;
    forceOff = o.forceOff;
    forceOn = o.forceOn;
    gamepadSelected = o.gamepadSelected;
    glow = o.glow;
    glowTracker = o.glowTracker;
    enabled = o.enabled;
    hovered = o.hovered;
    clicked = o.clicked;
    latched = o.latched;
    clickBlocked = o.clickBlocked;
    pressingButton = o.pressingButton;
    tooltipKey = o.tooltipKey;
    scriptId = o.scriptId;
    frameStyle = o.frameStyle;
    textSize = o.textSize;
    textOffset = o.textOffset;
    layoutSize = o.layoutSize;
    hoverSoundWhenDisabled = o.hoverSoundWhenDisabled;
    imageBase = o.imageBase;
    imageLanguage = o.imageLanguage;
    localisedArt = o.localisedArt;
    upperCase = o.upperCase;
    // A source without a recorded pointer leaves this button's own entry, if it has one, as it
    // was.
    if (auto at = LastPointers().find(&o); at != LastPointers().end())
        LastPointers()[this] = at->second;
    // Each copy owns quads of its own, so destroying one leaves the other intact.
    quadOff.reset();
    quadOn.reset();
    quadSelect.reset();
    // The rebuild reads the textures, imageRect and mirrored flag, so it has to follow their
    // copies above.
    if (o.quadOff)
        BuildImageQuads();
    return *this;
}

// Dropping the entry keeps a later button created at the same address from inheriting this one's
// pointer.
Button::~Button() { LastPointers().erase(this); }

void Button::SetTextAndRect(const std::string& textId, const Rect2D& rect)
{
    textKey = textId;
    // A -1 in either coordinate means "keep the position": a rect of (-1, 40, 200, 30) changes the
    // size to 200 by 30 and ignores the 40 as well.
    if (rect.x != -1 && rect.y != -1) {
        hitRect = rect;
    } else {
        hitRect.w = rect.w;
        hitRect.h = rect.h;
    }
}

// Loads the three variants and sizes both rectangles from the "_on" image, or 0 by 0 without one.
// A -1 in either coordinate leaves both rectangles at (0, 0), which LoadFromScript takes as "no
// position given".
void Button::SetImage(const std::string& base, int x, int y, bool localised)
{
    imageBase = base;
    localisedArt = localised;
    imageLanguage = currentLanguage;
    imageOff = ResourceControl::GetVariantTexture(base, "_off", "png", localised);
    imageOn = ResourceControl::GetVariantTexture(base, "_on", "png", localised);
    imageSelect = ResourceControl::GetVariantTexture(base, "_select", "png", localised);
    int w = imageOn ? imageOn->width : 0, h = imageOn ? imageOn->height : 0;
    imageRect = Rect2D(0, 0, w, h);
    hitRect = Rect2D(0, 0, w, h);
    if (x != -1 && y != -1) {
        imageRect.x = hitRect.x = x;
        imageRect.y = hitRect.y = y;
    }
    BuildImageQuads();
}

// Bakes the absolute rectangle and texture coordinates into the quads, so a change to imageRect,
// mirrored or a texture shows only after another call. Without an off image nothing is built.
void Button::BuildImageQuads()
{
    if (!imageOff)
        return;
    const TextureRecord* textures[3] = {imageOff, imageOn, imageSelect};
    std::unique_ptr<MultiImage>* quads[3] = {&quadOff, &quadOn, &quadSelect};
    for (int i = 0; i < 3; ++i) {
        // A missing on or select image falls back to the off image, so each state has something to
        // draw.
        const TextureRecord* t = textures[i] ? textures[i] : imageOff;
        float u = 1.0f, v = 1.0f;
        GetImageTexCoordExtent(static_cast<float>(t->width), static_cast<float>(t->height), u, v);
        // Mirroring swaps the left and right texture edges: with an extent u of 0.75 the quad runs
        // from 0.75 to 0 instead of 0 to 0.75.
        float ua = mirrored ? u : 0.0f, ub = mirrored ? 0.0f : u;
        *quads[i] = CreateQuadImage(t, static_cast<float>(imageRect.x), static_cast<float>(imageRect.y),
                                    static_cast<float>(imageRect.w), static_cast<float>(imageRect.h), ua, 0.0f, ub, v,
                                    1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    }
}

void Button::SetPosition(int x, int y)
{
    if (!HasImages()) {
        hitRect.x = x;
        hitRect.y = y;
        return;
    }
    bool moved = false;
    if (x != imageRect.x) {
        // The hit rectangle moves by the same distance as the image, which keeps any offset
        // between them: image x 100 and hit x 110, moved to 150, give hit x 160.
        hitRect.x += x - imageRect.x;
        imageRect.x = x;
        moved = true;
    }
    if (y != imageRect.y) {
        hitRect.y += y - imageRect.y;
        imageRect.y = y;
        moved = true;
    }
    if (moved)
        BuildImageQuads();
}

Point Button::GetSize() const
{
    return HasImages() ? Point(imageRect.w, imageRect.h) : Point(hitRect.w, hitRect.h);
}

std::string Button::GetLabel() const
{
    std::string label = labelText.empty() ? GetText(textKey) : labelText;
    return upperCase ? ToUpperText(label) : label;
}

// Answers and records in one step: a size change is reported once, because the new size is stored
// before returning true. A caller that ignores the answer loses it.
bool Button::NeedsRelayout()
{
    Point size(ScreenSizeX(), ScreenSizeY());
    if (layoutSize != size || GameEventFired(ENGINE_EVENT_SCRIPTS_RELOADED) || GameEventFired(ENGINE_EVENT_SCREEN_CHANGED)) {
        layoutSize = size;
        return true;
    }
    return false;
}

void Button::LoadFromScript()
{
    // Without the script function (or its environment) the description is not applied.
    if (scriptId.empty() || !GetGlobalLuaEnv().GetState() || !GetGlobalLuaEnv().GlobalExists("GetButton"))
        return;
    std::string keptText = textKey;
    Point keptPos = GetPosition();
    // A failed call (a script error, or an answer that is no button description) leaves the
    // button as it was: the defaults of a failed call would shrink it to nothing. The failure is
    // told by the error the call records; an error already pending is kept when this one succeeds.
    LuaEnv& env = GetGlobalLuaEnv();
    const std::string pending = env.GetLastError();
    env.ClearLastError();
    ButtonDesc desc = CallLuaFunction<ButtonDesc>(env, "GetButton", scriptId);
    // The early return leaves the new error in place. When Render started the load, NeedsRelayout
    // has already stored the screen size, so a failing script is not called again on that account
    // each frame.
    if (!env.GetLastError().empty())
        return;
    env.SetLastError(pending);
    if (desc.image.empty())
        SetTextAndRect(desc.label, desc.hitstats);
    else
        SetImage(desc.image, desc.pos.x, desc.pos.y, desc.localizedArt);
    textSize = desc.textSize;
    // A text key set before the load wins over the label of the description.
    if (!keptText.empty() && keptText != textKey)
        textKey = keptText;
    // A position of (0, 0) counts as unset, so a button its owner placed at (300, 200) returns
    // there after the load.
    if (GetPosition() == Point(0, 0))
        SetPosition(keptPos);
    // Stored here too, so that a load from the constructor is not repeated by the first Render
    // merely because no size was recorded.
    layoutSize = Point(ScreenSizeX(), ScreenSizeY());
}

bool Button::IsShoulderHeldWhileHighlighted() { return IsHighlighted() && IsGamepad() && GetGamepadButtonState(9) == 1; }

// Both force flags are cleared even when b is false, since forceOff would otherwise outrank the
// selection in GetImageState.
void Button::SetSelected(bool b)
{
    forceOff = false;
    forceOn = false;
    gamepadSelected = b;
}

bool Button::IsHighlighted() { return gamepadSelected || IsHovered(); }
bool Button::IsHovered() { return enabled && hovered; }
// Gamepad selection lights even a disabled button, while clickBlocked overrides everything else.
bool Button::IsLit() { return (((latched || hovered) && enabled) || gamepadSelected) && !clickBlocked; }

// Disabling drops a pending click and a half-finished two-step click, but keeps the hover flag, so
// a button enabled again under the pointer is hovered at once.
void Button::SetEnabled(bool b)
{
    enabled = b;
    if (!b) {
        clicked = false;
        latched = false;
    }
}

// Clears the pointer interaction only; the selection, the force flags and the recorded pointer
// position stay.
void Button::ResetState()
{
    hovered = clicked = latched = false;
    pressingButton = 0;
}

void Button::UpdateAnimation() { glowTracker.Update(); }

Point Button::GetPosition()
{
    return HasImages() ? Point(imageRect.x, imageRect.y) : Point(hitRect.x, hitRect.y);
}

Rect2D Button::GetRect() { return hitRect; }

bool Button::Contains(int x, int y) { return hitRect.Contains(x, y); }

// Rounds the text height up and never returns less than 25: a text 31.2 high gives 32, one 18 high
// gives 25.
int Button::GetHeight()
{
    if (!HasLabel())
        return 25;
    int width = textWidth > 0 ? textWidth : kNoWrap;
    int h = static_cast<int>(std::ceil(GetTextSizeForStyle(textSize, width, GetLabel()).y));
    return h < 25 ? 25 : h;
}

// Adds a margin of 25 and then cuts off the fraction, so a text 80.6 wide gives 105. A button
// without a label gives 0, not the margin.
int Button::GetPreferredWidth()
{
    if (!HasLabel())
        return 0;
    int width = textWidth > 0 ? textWidth : kNoWrap;
    return static_cast<int>(GetTextSizeForStyle(textSize, width, GetLabel()).x + 25.0f);
}

int Button::GetPreferredHeight()
{
    if (!HasLabel())
        return 0;
    int width = textWidth > 0 ? textWidth : kNoWrap;
    return static_cast<int>(GetTextSizeForStyle(textSize, width, GetLabel()).y + 25.0f);
}

void Button::MouseMove(int x, int y, bool quiet)
{
    bool was = hovered;
    // Recorded even when the pointer is outside or the button disabled, because FeedMouseButton
    // judges presses and releases by this point.
    LastPointers()[this] = Point(x, y);
    hovered = Contains(x, y);
    if (hovered && enabled)
        SetHoverTooltip(tooltipKey.empty() ? std::string() : GetText(tooltipKey));
    // The sound plays only on entering the button, not on each move inside it; quiet silences the
    // sound but not the tooltip.
    if (hovered && !was && !quiet && (enabled || hoverSoundWhenDisabled))
        PlayUiSound("/ui/general/highlight_button");
}

// Handles one pointer event and returns whether the button is held, hovered or clicked. The result
// of a click is in clicked, which the next call clears even if it ignores its event, so it must be
// read in between.
bool Button::MouseButton(int action, int button, int x, int y)
{
    clicked = false;
    // Ties a press to its own release: while the left button is held, a right press or right
    // release is ignored. With anyMouseButton set this pairing is skipped.
    if (!anyMouseButton) {
        if (action == BUTTON_PRESS && pressingButton != 0)
            return false;
        if (action != BUTTON_PRESS && button != pressingButton)
            return false;
    }
    bool inside = hitRect.Contains(x, y);
    switch (action) {
    case BUTTON_PRESS:
        if (inside) {
            pressingButton = button;
            hovered = true;
        }
        break;
    case BUTTON_MOVE: hovered = inside; break;
    case BUTTON_RELEASE:
        clicked = enabled && inside;
        hovered = false;
        pressingButton = 0;
        break;
    case BUTTON_CANCEL:
        hovered = false;
        pressingButton = 0;
        break;
    default: break;
    }
    // The first click only latches and is not reported; a second one, with the latch still set,
    // is. A release outside, a cancel, or another handled event that leaves the button unhovered
    // drops the latch, so the next click starts over.
    if (twoStepClick) {
        if (action == BUTTON_RELEASE && clicked) {
            if (!latched) {
                clicked = false;
                latched = true;
            }
        } else if (!IsHovered()) {
            latched = false;
        }
    }
    return pressingButton != 0 || hovered || clicked;
}

Point GetButtonPointer(const Button& button)
{
    auto at = LastPointers().find(&button);
    return at == LastPointers().end() ? Point(-1, -1) : at->second;
}

// Returns true only for a completed left click. A right click still runs through MouseButton and
// sets clicked, but gives false here.
bool FeedMouseButton(Button& b, int action, int button)
{
    if (button != MOUSE_LEFT && button != MOUSE_RIGHT)
        return false;
    const Point p = GetButtonPointer(b);
    if (action == INPUT_PRESSED) {
        // A press whose release went elsewhere (its window closed in between) is forgotten.
        if (b.anyMouseButton)
            b.pressingButton = 0;
        b.MouseButton(BUTTON_PRESS, button, p.x, p.y);
        return false;
    }
    if (action != INPUT_RELEASED)
        return false;
    // Some screens draw their buttons unhovered and light the chosen one instead, so the release
    // is judged by where the pointer is, not by the hover flag.
    const bool armed = b.pressingButton != 0 && b.Contains(p.x, p.y);
    // The release resets pressingButton, so armed has to be worked out before this call.
    b.MouseButton(BUTTON_RELEASE, button, p.x, p.y);
    return b.clicked && armed && button == MOUSE_LEFT;
}

int FeedMouseButtons(std::initializer_list<Button*> buttons, int action, int button)
{
    int clickedIndex = -1, i = 0;
    for (Button* b : buttons) {
        // The feed comes first in the condition so that buttons after the clicked one still
        // receive the event and can end their press.
        if (b && FeedMouseButton(*b, action, button) && clickedIndex == -1)
            clickedIndex = i;
        // Null entries are counted too, so the result matches the position in the list: a click on
        // c in {a, null, c} gives 2.
        ++i;
    }
    return clickedIndex;
}

// Gives the index into Render's quads: 0 off, 1 on, 2 select. The order of the tests is the
// priority, so a selected button shows the select image even when disabled.
int Button::GetImageState() const
{
    if (forceOff)
        return 0;
    if (gamepadSelected)
        return 2;
    if (forceOn)
        return 1;
    if (!enabled)
        return 0;
    if (latched || hovered)
        return 2;
    return 1;
}

void Button::DrawLabel()
{
    if (!HasLabel())
        return;
    GL_Color white(255, 255, 255, 1.0f);
    std::string label = GetLabel();
    int cx = hitRect.x + 1 + hitRect.w / 2;
    // Wrapped text is centred by its measured height: a button at y 100, 40 high, with text 30
    // high starts at 100 + 20 - 15 + 2 = 107. A single line uses a fixed rise of 8 instead.
    if (textWidth > 0) {
        int h = static_cast<int>(GetTextSizeForStyle(textSize, textWidth, label).y);
        DrawTextColumnCentered(textSize, static_cast<float>(cx), static_cast<float>(hitRect.y + hitRect.h / 2 - h / 2 + 2),
                               textWidth, GetTextSpacing(), label, white);
    } else {
        DrawTextCentered(textSize, cx, hitRect.y + hitRect.h / 2 - 8, label, white);
    }
}

void Button::Render()
{
    // A language change swaps the textures but keeps the rectangles, so the new art is stretched
    // to the existing size.
    if (!imageBase.empty() && imageLanguage != currentLanguage) {
        imageOff = ResourceControl::GetVariantTexture(imageBase, "_off", "png", localisedArt);
        imageOn = ResourceControl::GetVariantTexture(imageBase, "_on", "png", localisedArt);
        imageSelect = ResourceControl::GetVariantTexture(imageBase, "_select", "png", localisedArt);
        BuildImageQuads();
        imageLanguage = currentLanguage;
    }
    if (NeedsRelayout())
        LoadFromScript();
    if (HasImages()) {
        const MultiImage* quads[3] = {quadOff.get(), quadOn.get(), quadSelect.get()};
        DrawMultiImageWhite(quads[GetImageState()]);
        if (glow && enabled && !hovered) {
            // The select image fades in and out over one tracker period: with a duration of 2 its
            // alpha is 0 at time 0, 0.75 at time 1 and 0.375 at time 1.5. The test on half avoids
            // a division by zero.
            float half = glowTracker.duration * 0.5f;
            float t = glowTracker.time;
            if (half > 0.0f)
                DrawMultiImageAlpha(quadSelect.get(), (half - std::fabs(t - half)) / half * 0.75f);
        }
        DrawLabel();
        return;
    }
    bool lit = (latched || hovered) && enabled;
    if (frameStyle == 1)
        DrawButtonFrame(lit, hitRect);
    else
        DrawRectOutline(hitRect.x, hitRect.y, hitRect.w, hitRect.h, 1,
                        lit ? GL_Color(200, 146, 47, 1.0f) : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK.WithAlpha(0.95f));
    DrawLabel();
    // Drawn last so that the half-transparent black dims the label along with the frame; it begins
    // one pixel above the rectangle and ends at its lower edge.
    if (!enabled)
        DrawRect(static_cast<float>(hitRect.x), static_cast<float>(hitRect.y - 1), static_cast<float>(hitRect.w),
                 static_cast<float>(hitRect.h + 1), GL_Color(0, 0, 0, 0.5f));
}
