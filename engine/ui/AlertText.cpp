/*
 * Runs one floating alert and draws the framed box around its text. Show turns the id into a
 * duration, colour, box style and font size, Update turns the running time into an alpha, and Draw
 * hands all of it to DrawAlertBox. That function builds the box from image pieces, stretched to
 * the measured text. GetAlertBoxRight repeats the same measuring without drawing, so the two must
 * change together.
 */
#include "engine/ui/AlertText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"

namespace {

// The colour parts run from 0 to 255, the alpha from 0 to 1; Draw replaces this alpha with the
// faded one.
GL_Color Rgb(float r, float g, float b) { return GL_Color(r, g, b, 1.0f); }

// The nine box pieces, each looked up again only after the registry changed, so that a registry
// that reloads its images never leaves a box holding a stale image.
enum Piece { LINE1, LINE2, LINE3, LINE1_LONG, LINE1_LONG2, POWER1, POWER2, POWER3, POWER4, PIECE_COUNT };
// The order must match the Piece enum, since its values index this table.
const char* const kPieceNames[PIECE_COUNT] = {
    "combat/icons/warn_line1.png",       "combat/icons/warn_line2.png",        "combat/icons/warn_line3.png",
    "combat/icons/warn_line1_long.png",  "combat/icons/warn_line1_long2.png",  "combat/icons/warn_power_line1.png",
    "combat/icons/warn_power_line2.png", "combat/icons/warn_power_line3.png", "combat/icons/warn_power_line4.png"};

struct Pieces {
    ImageData* images[PIECE_COUNT];
    Pieces()
    {
        // Built once, at the first box, while the loop below asks each reference again for every
        // new Pieces.
        static const std::vector<ImageRef> refs(std::begin(kPieceNames), std::end(kPieceNames));
        for (int i = 0; i < PIECE_COUNT; ++i)
            images[i] = refs[static_cast<size_t>(i)].Get();
    }
    ImageData* operator[](int i) const { return images[i]; }
};

// Halves round away from zero: an anchor of -5 at scale 2 is -2.5 and becomes -3.
int Nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Sets every field to the common default first and lets the id's case override some of them, so
// nothing of the previous alert carries over. An id without a case keeps the defaults: two
// seconds, white, fading, standard box, large font.
void AlertText::Show(bool mirror, const std::string& newId, const Point& pos)
{
    position = pos;
    id = newId;
    duration = 2.0f;
    colour = Rgb(255, 255, 255);
    fade = true;
    kind = ALERT_STANDARD;
    largeFont = true;
    mirrored = mirror;
    // A literal text holds the board until it ends; a text id does not.
    blocksBoard = !IsText(newId);
    // Time 0 is valid for whatever duration is chosen, so the cases below can still change the
    // duration after the start.
    Start(0.0f);

    const std::string& s = newId;
    if (s == "Science_TC_Enrage_Error") {
        duration = 0.5f;
        blocksBoard = false;
    } else if (s == "Alert_Water" || s == "Alert_Smoke") {
        colour = Rgb(255, 255, 52);
    } else if (s == "Alert_NoTarget") {
        duration = 0.1f;
        fade = false;
    } else if (s == "Alert_Action") {
        duration = 0.1f;
        colour = Rgb(255, 255, 52);
        fade = false;
    } else if (s == "Pilot_CloserName" || s == "Pilot_OpenerName") {
        duration = 3.0f;
        colour = Rgb(255, 255, 50);
    } else if (s == "Pilot_AdrenalineName") {
        colour = Rgb(50, 255, 50);
    } else if (s == "Alert_Fire") {
        colour = Rgb(255, 162, 52);
    } else if (s == "Alert_Tentacle") {
        colour = Rgb(230, 190, 250);
    } else if (s == "Alert_Elec") {
        colour = Rgb(253, 245, 107);
    } else if (s == "Alert_PodDestroyed") {
        colour = Rgb(255, 64, 64);
    } else if (s == "Alert_Threat") {
        // A higher "speed" value shortens the alert: 500 gives 1.3 seconds, and 1800 or more gives
        // zero or less, which the check after the cases replaces.
        duration = 1.8f - static_cast<float>(GetSetting("speed", 500)) / 1000.0f;
        colour = Rgb(255, 64, 64);
        blocksBoard = false;
    } else if (s == "Alert_Healed" || s == "Alert_Regen" || s == "Pilot_RegenName") {
        colour = Rgb(101, 237, 85);
    } else if (s == "Alert_Level") {
        blocksBoard = false;
    } else if (s == "Alert_Incoming" || s == "Alert_Warning") {
        colour = Rgb(255, 64, 64);
        kind = ALERT_WARNING;
        blocksBoard = false;
    } else if (s == "Alert_Resisted") {
        colour = Rgb(64, 255, 64);
        kind = ALERT_POWER;
        blocksBoard = false;
    } else if (s == "Alert_Power") {
        colour = Rgb(255, 64, 64);
        kind = ALERT_POWER;
        blocksBoard = false;
    } else if (s == "Alert_Lost") {
        colour = Rgb(255, 64, 64);
    } else if (s == "Alert_Secured") {
        colour = Rgb(64, 255, 64);
    } else if (s == "Alert_Cores") {
        kind = ALERT_REWARD;
    } else if (s == "Alert_Overflow") {
        duration = 3.0f;
        colour = Rgb(255, 255, 64);
        kind = ALERT_REWARD;
        largeFont = false;
    } else if (s == "Alert_FullOverflow") {
        duration = 3.0f;
        colour = Rgb(50, 255, 50);
        kind = ALERT_REWARD;
        largeFont = false;
    } else if (s == "Alert_Cleared") {
        colour = Rgb(255, 255, 50);
    }
    // A zero or negative duration (an extreme "speed" setting) would divide by zero in the fade.
    if (duration <= 0.0f)
        duration = 0.05f;
    // A fading alert starts invisible, so a Draw that comes before the first Update does not flash
    // it at full strength.
    alpha = fade ? 0.0f : 1.0f;
}

void AlertText::Update()
{
    AnimTracker::Update();
    // The second test catches an alert that was stopped before its timer finished. Clearing the id
    // ends the alert for GetId and keeps this branch from running again in later frames.
    if (TakeFinished() || (!running && !id.empty())) {
        Stop();
        time = 0.0f;
        id.clear();
        return;
    }
    if (!running)
        return;
    if (!fade) {
        alpha = 1.0f;
        return;
    }
    float p = std::clamp(time / duration, 0.0f, 1.0f);
    // The fade in and the fade out each take 0.1 seconds, here as a share of the duration. With 2
    // seconds c is 0.05: at time 0.05 p is 0.025 and alpha 0.5, and from time 1.9 on alpha falls
    // again.
    float c = 0.1f / duration;
    if (p < c)
        alpha = p / c;
    else if (p > 1.0f - c)
        alpha = (1.0f - p) / c;
    else
        alpha = 1.0f;
}

void AlertText::Draw()
{
    if (!running)
        return;
    PushMatrix();
    if (!(position.x == 0 && position.y == 0))
        Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    Scale(1.0f, 1.0f, 1.0f);
    DrawAlertBox(kind, 1, largeFont, mirrored, id, colour.WithAlpha(alpha));
    PopMatrix();
}

AlertFont GetAlertFont(int language, bool largeFont, int boxScale)
{
    AlertFont f;
    // Block 0 keeps the AlertFont defaults whether or not the large font is asked for.
    const int block = GetLanguageFontBlock(language);
    if (block == 0)
        return f;
    if (!largeFont) {
        f.font = block + 1;
        return f;
    }
    // The large font is drawn at half size, so callers must multiply measured widths by scale. The
    // offset is applied inside that scaled frame, in text units.
    f.font = block + 7;
    f.scale = 0.5f;
    f.offset = boxScale == 2 ? Point(7, 7) : Point(0, 4);
    return f;
}

void DrawAlertBox(int kind, int scale, bool largeFont, bool mirrored, const std::string& id, const GL_Color& colour)
{
    Pieces s_pieces;
    // The scale is a divisor below, so 0 counts as 1.
    if (scale == 0)
        scale = 1;
    AlertFont font = GetAlertFont(GetTextLanguage(), largeFont, scale);
    // A string that is no text id is shown literally.
    std::string text = IsText(id) ? GetText(id) : id;
    int w = static_cast<int>(GetTextSizeForStyle(font.font, 1000, text).x * font.scale);

    Point anchor(0, -32);
    int textX = 13;
    switch (kind) {
    case ALERT_WARNING: anchor = Point(-5, -32); break;
    case ALERT_POWER:
        // Moves the box left by half the text width. Its columns start at 6, so at scale 1 and
        // unmirrored their middle lies one unit left of the point, whatever the text.
        anchor = Point(-7 - w / 2, -26);
        textX = 6;
        break;
    default: break;
    }
    PushMatrix();
    // The caller's matrix may already enlarge by scale, so the anchor is divided by it: -32 at
    // scale 2 becomes -16, which again covers 32 units outside.
    Translate(static_cast<float>(Nearest(static_cast<float>(anchor.x) / scale)),
              static_cast<float>(Nearest(static_cast<float>(anchor.y) / scale)), 0.0f);
    // The flip gets its own matrix level because it may apply to the frame pieces only; it is
    // popped before the text, which would otherwise read backwards.
    if (mirrored) {
        PushMatrix();
        Scale(-1.0f, 1.0f, 1.0f);
    }
    if (kind == ALERT_POWER) {
        s_pieces[POWER1]->Render(0, 0, false, colour);
        int x = 6;
        // The middle piece is 17 columns wide and replaces that many single ones. For w = 40, half
        // is 12: 12 columns, the piece up to 29, then 11 more. Below w = 18 half is under 1 and
        // the piece is left out, as it would not fit.
        int half = w / 2 - 8;
        for (int column = 0; column < w;) {
            if (half >= 1 && column == half) {
                s_pieces[POWER3]->Render(x, 0, false, colour);
                x += 17;
                column += 17;
                continue;
            }
            s_pieces[POWER2]->Render(x, 0, false, colour);
            ++x;
            ++column;
        }
        s_pieces[POWER4]->Render(x, 0, false, colour);
    } else {
        if (kind == ALERT_WARNING)
            s_pieces[LINE1_LONG]->Render(0, 0, false, colour);
        else if (kind == ALERT_REWARD)
            s_pieces[LINE1_LONG2]->Render(-1, -19, false, colour);
        else
            s_pieces[LINE1]->Render(0, 0, false, colour);
        // Draws w columns from 13 to 12 + w and leaves x at 13 + w for the end piece.
        int x = 13;
        for (; x <= 12 + w; ++x)
            s_pieces[LINE2]->Render(x, 0, false, colour);
        s_pieces[LINE3]->Render(x, 0, false, colour);
    }
    if (mirrored) {
        PopMatrix();
        // With the flip undone, the text mirrors by starting at the negated offset and running
        // leftwards from it.
        textX = -textX;
    }
    Translate(static_cast<float>(textX), 1.0f, 0.0f);
    Scale(font.scale, font.scale, 1.0f);
    // The outline takes the text's alpha so that both fade together.
    GL_Color outline(0, 0, 0, colour.a);
    int ox = Nearest(static_cast<float>(font.offset.x) / scale);
    int oy = Nearest(static_cast<float>(font.offset.y) / scale);
    if (mirrored)
        DrawTextOutlinedRight(font.font, ox, oy, text, colour, outline);
    else
        DrawTextOutlined(font.font, ox, oy, text, colour, outline);
    PopMatrix();
}

int GetAlertBoxRight(int scale, bool largeFont, const std::string& id)
{
    // As DrawAlertBox lays a standard box out: its start piece, one column a text unit, its end piece.
    const AlertFont font = GetAlertFont(GetTextLanguage(), largeFont, scale == 0 ? 1 : scale);
    const std::string text = IsText(id) ? GetText(id) : id;
    const int w = static_cast<int>(GetTextSizeForStyle(font.font, 1000, text).x * font.scale);
    Pieces pieces;
    // For w = 40 the columns fill 13 to 52 and the end piece starts at 53, as in DrawAlertBox.
    return 13 + w + pieces[LINE3]->GetWidth();
}

void DrawAlertBoxAt(int kind, int scale, bool largeFont, bool mirrored, const std::string& id, const Point& position,
                    const GL_Color& colour)
{
    PushMatrix();
    Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    // The same scale goes to the matrix and to DrawAlertBox, which divides its anchor and text
    // offset by it; the box grows while its distance from the position stays about the same.
    Scale(static_cast<float>(scale), static_cast<float>(scale), 1.0f);
    DrawAlertBox(kind, scale, largeFont, mirrored, id, colour);
    PopMatrix();
}
