/*
 * Plays sprite-sheet animations described by the ANIMS script table. GetAnimationDefinition reads
 * an entry, BuildAnimationDefinition checks it and cuts the sheet into columns and rows, and the
 * result is kept in a shared cache. Each Animation works on its own copy, so SetRow and SetSheet
 * affect that object alone. Update steps through the frames with a tracker and runs the optional
 * hold after the last one; Draw turns the current step into texture coordinates through
 * ComputeFrameSource.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/LuaTable.h"
#include "engine/core/GameEventBus.h"
#include "platform/os/Log.h"

namespace {

constexpr unsigned int kTextureRectangle = 0x84F5;  // GL_TEXTURE_RECTANGLE

std::unordered_map<std::string, AnimationDefinition>& Cache()
{
    // A local static is built at its first use, so even an Animation constructed before main finds
    // a ready cache.
    static std::unordered_map<std::string, AnimationDefinition> cache;
    return cache;
}

// Returns false only for a missing entry; missing fields get the defaults below. An entry without
// "Image" yields an empty image name, which SetAnimation treats as no animation.
bool ReadScriptValues(const std::string& key, AnimationScriptValues& values)
{
    LuaTable entry = LuaTable("ANIMS").GetTable(key);
    if (!entry.Exists())
        return false;
    values.image = entry.GetString("Image", "");
    values.numFrames = entry.GetInt("NumFrames", 1);
    values.height = entry.GetInt("Height", 1);
    values.sound = entry.GetString("Sound", "");
    values.time = entry.GetNumber("Time", 1.0f);
    values.loop = entry.GetBool("Loop", false);
    values.posX = entry.GetInt("PosX", 0);
    values.posY = entry.GetInt("PosY", 0);
    values.layer = entry.GetInt("Layer", 1);
    values.lengths = entry.GetNumberList("Lengths");
    values.frames = entry.GetIntList("Frames");
    return true;
}

// The registry's image record for a name (the null image for a missing one).
const ImageData* FindImage(const std::string& name) { return ResourceControl::GetImage(name); }

}  // namespace

// Bad script values are logged and replaced rather than refused, so the divisions and column
// lookups that follow can rely on at least one frame, one row and columns within the sheet. A null
// image gives a size of 0.
AnimationDefinition BuildAnimationDefinition(const std::string& key, const AnimationScriptValues& values,
                                             const ImageData* image)
{
    AnimationDefinition def;
    def.imageName = values.image;
    def.image = image;
    def.imageWidth = image ? image->GetWidth() : 0;
    def.imageHeight = image ? image->GetHeight() : 0;

    int numFrames = values.numFrames;
    if (numFrames < 1) {
        Log("Error: animation %s has NumFrames %d; it needs at least 1\n", key.c_str(), numFrames);
        numFrames = 1;
    }
    def.rowCount = values.height;
    if (def.rowCount < 1) {
        Log("Error: animation %s has Height %d; it needs at least 1\n", key.c_str(), def.rowCount);
        def.rowCount = 1;
    }
    // A 240 by 64 sheet with NumFrames 6 and Height 2 has frames of 40 by 32; a remainder of the
    // division is dropped.
    def.frameWidth = def.imageWidth / numFrames;
    def.frameHeight = def.imageHeight / def.rowCount;
    def.frameCount = numFrames;
    // The columns of the sheet and the steps of the animation are separate counts. Frames {0, 1,
    // 2, 1} on three columns gives a frameCount of 4 and leaves columnCount at 3, which SetSheet
    // needs to cut another sheet.
    def.columnCount = numFrames;
    def.frames = values.frames;
    for (int& column : def.frames) {
        if (column < 0 || column >= numFrames) {
            Log("Error: animation %s shows column %d of a sheet of %d\n", key.c_str(), column, numFrames);
            column = std::clamp(column, 0, numFrames - 1);
        }
    }
    if (!def.frames.empty())
        def.frameCount = static_cast<int>(def.frames.size());
    def.sound = values.sound;
    def.frameTime = values.time;
    def.loop = values.loop;
    def.posX = values.posX;
    def.posY = values.posY;
    def.layer = values.layer;
    def.lengths = values.lengths;
    return def;
}

AnimationDefinition GetAnimationDefinition(const std::string& key, bool reload)
{
    if (key.empty())
        return AnimationDefinition();
    if (!reload) {
        auto it = Cache().find(key);
        if (it != Cache().end())
            return it->second;
    }
    AnimationScriptValues values;
    // A failed read is not cached, so an entry that the scripts add later is found by the next
    // call.
    if (!ReadScriptValues(key, values))
        return AnimationDefinition();
    AnimationDefinition def = BuildAnimationDefinition(key, values, FindImage(values.image));
    Cache()[key] = def;
    return def;
}

// Animations that already hold a definition keep their copy.
void ClearAnimationDefinitions() { Cache().clear(); }

// For frames of 40 by 32 on a 240 by 64 sheet, column 2 of row 0 gives left 80 and right 120, so u
// runs from 1/3 to 1/2; offset is 32, so v runs from 0 to 0.5. A smaller drawWidth cuts the frame
// at its right, a smaller drawHeight at its top.
FrameSource ComputeFrameSource(const AnimationDefinition& def, int column, int sourceXOffset, int drawWidth,
                               int drawHeight, bool flip, int textureHeight, bool rectangleTarget)
{
    FrameSource source;
    float left = static_cast<float>(column * def.frameWidth + def.sourceXOffset + sourceXOffset);
    float right = left + static_cast<float>(drawWidth);
    // Rows count from the top of the sheet. A texture of another height than the sheet (the
    // one-copy outline of a colour sheet) has one row, at its bottom.
    float offset = def.imageHeight == textureHeight
                       ? static_cast<float>((def.rowCount - def.currentRow - 1) * def.frameHeight)
                       : 0.0f;
    float h = static_cast<float>(textureHeight);
    // Rectangle textures are addressed in texels, other textures in shares from 0 to 1.
    if (rectangleTarget) {
        source.uLeft = left;
        source.uRight = right;
        source.vTop = h - (offset + static_cast<float>(drawHeight));
        source.vBottom = h - offset;
    } else {
        // An empty sheet returns the default source before its size is used as a divisor.
        if (def.imageWidth <= 0 || textureHeight <= 0)
            return source;
        float w = static_cast<float>(def.imageWidth);
        source.uLeft = left / w;
        source.uRight = right / w;
        source.vTop = 1.0f - (offset + static_cast<float>(drawHeight)) / h;
        source.vBottom = 1.0f - offset / h;
    }
    if (flip)
        std::swap(source.uLeft, source.uRight);
    return source;
}

// --- Animation ---

Animation::Animation(const std::string& key) : name(key)
{
    empty = key.empty();
    if (!empty)
        SetAnimation(false);
}

// "Lengths" is indexed by animation step, not by sheet column; steps beyond the list use the
// common "Time".
float Animation::FrameDuration(int frame) const
{
    if (frame >= 0 && frame < static_cast<int>(definition.lengths.size()))
        return definition.lengths[static_cast<size_t>(frame)];
    return definition.frameTime;
}

// The tracker times a single frame and always runs forward, also when the animation plays
// backwards; that direction is kept in backwards.
void Animation::RestartTracker(int frame)
{
    tracker.duration = FrameDuration(frame);
    tracker.time = 0.0f;
    tracker.running = true;
    tracker.reverse = false;
    tracker.finished = false;
}

// Replacing the definition drops what SetRow and SetSheet changed, and the position and draw size
// go back to the entry's values. Once empty is set, this returns at once and the entry is not
// looked up again.
void Animation::SetAnimation(bool reload)
{
    if (empty)
        return;
    definition = GetAnimationDefinition(name, reload);
    if (definition.imageName.empty()) {
        empty = true;
        return;
    }
    drawWidth = definition.frameWidth;
    drawHeight = definition.frameHeight;
    posX = definition.posX;
    posY = definition.posY;
    tracker = AnimTracker(definition.frameTime, true, true);
    Restart();
}

void Animation::Restart()
{
    if (empty)
        return;
    currentFrame = 0;
    RestartTracker(0);
    holdTimer = 0.0f;
    backwards = false;
}

void Animation::SetToLastFrame()
{
    if (empty)
        return;
    // Steps count from 0, so the last is frameCount - 1; Update then walks down from it until
    // Restart turns the direction round.
    currentFrame = definition.frameCount - 1;
    RestartTracker(currentFrame);
    holdTimer = 0.0f;
    backwards = true;
}

void Animation::Update()
{
    if (empty || (!IsPlaying() && holdTimer <= 0.0f))
        return;
    // The sound belongs to the first step in the playing direction and starts before the tracker
    // leaves time 0. A loop comes back to that step with time 0, so it sounds again each round.
    int firstFrame = backwards ? definition.frameCount - 1 : 0;
    if (tracker.running && tracker.GetProgress() == 0.0f && !definition.sound.empty() && currentFrame == firstFrame)
        PlaySound(definition.sound);

    tracker.Update();
    bool advance = tracker.TakeFinished();
    // When the last frame's time is up, the hold starts instead of the step forward. The frame
    // then stays until holdTimer has run down, whatever the tracker reports meanwhile.
    if (advance && holdTime > 0.0f && holdTimer == 0.0f && currentFrame == definition.frameCount - 1)
        holdTimer = holdTime;
    if (holdTimer > 0.0f) {
        // The same tick conversion as in AnimTracker::Advance, so the hold uses the unit of the
        // frame times.
        holdTimer -= g_fFrameDelta * 0.0625f;
        advance = holdTimer <= 0.0f;
    }
    if (!advance)
        return;
    // Without a loop the step ends up at frameCount, or at -1 when playing backwards, so
    // FrameDuration and GetColumn have to check their index.
    currentFrame += backwards ? -1 : 1;
    if (definition.loop) {
        if (currentFrame >= definition.frameCount)
            currentFrame = 0;
        else if (currentFrame < 0)
            currentFrame = definition.frameCount - 1;
        // The hold usually ends slightly below 0. Setting it to exactly 0 lets the == 0.0f test
        // above start a new hold in the next round.
        holdTimer = 0.0f;
    }
    RestartTracker(currentFrame);
}

bool Animation::IsDone() const { return empty || (!IsPlaying() && holdTimer <= 0.0f); }

// Not the share of frames played: it is 1 while playing and falls to 0 during the hold. With
// holdTime 2 and holdTimer 0.5 it is 0.25. Afterwards it stays 0, or 1 if there is no hold time.
float Animation::GetProgress() const
{
    if (holdTimer > 0.0f)
        return holdTime > 0.0f ? std::max(holdTimer / holdTime, 0.0f) : 0.0f;
    if (IsPlaying())
        return 1.0f;
    return holdTime > 0.0f ? 0.0f : 1.0f;
}

// Returns true only if the row changed; the current step and its timer run on.
bool Animation::SetRow(int row)
{
    if (row == definition.currentRow || row >= definition.rowCount || row < 0)
        return false;
    definition.currentRow = row;
    return true;
}

void Animation::SetPosition(float x, float y)
{
    // The cast drops the fraction towards zero, so -1.5 becomes -1.
    posX = static_cast<int>(x);
    posY = static_cast<int>(y);
}

// Cuts the new sheet by the same columns and rows and leaves step, timer and hold alone, so the
// look can change in mid-animation. The draw size goes back to a whole frame.
void Animation::SetSheet(const std::string& imageName, const ImageData* image)
{
    if (empty)
        return;
    definition.imageName = imageName;
    definition.image = image;
    definition.imageWidth = image ? image->GetWidth() : 0;
    definition.imageHeight = image ? image->GetHeight() : 0;
    definition.frameWidth = definition.imageWidth / std::max(definition.columnCount, 1);
    definition.frameHeight = definition.imageHeight / std::max(definition.rowCount, 1);
    drawWidth = definition.frameWidth;
    drawHeight = definition.frameHeight;
}

void Animation::GetPosition(float& x, float& y) const
{
    x = static_cast<float>(posX);
    y = static_cast<float>(posY);
}

// Maps the step to a sheet column: with Frames {0, 1, 2, 1}, step 3 shows column 1. Without a list
// the step is the column.
int Animation::GetColumn() const
{
    if (currentFrame >= 0 && currentFrame < static_cast<int>(definition.frames.size()))
        return definition.frames[static_cast<size_t>(currentFrame)];
    return currentFrame;
}

float Animation::GetHoldAlpha() const
{
    if (holdTimer > 0.0f && holdTime > 0.0f)
        return std::max(holdTimer / holdTime, 0.0f);
    return 1.0f;
}

void Animation::Draw(const GL_Color& colour, bool useOutline)
{
    if (empty || (!IsPlaying() && holdTimer <= 0.0f))
        return;
    GL_Color c = colour;
    // White given as 255s is turned into the 0 to 1 form; other colours pass unchanged.
    if (c.r == 255.0f && c.g == 255.0f && c.b == 255.0f) {
        c.r = 1.0f;
        c.g = 1.0f;
        c.b = 1.0f;
    }
    // Edited ANIMS entries show at once after a script reload.
    if (GameEventFired(ENGINE_EVENT_SCRIPTS_RELOADED)) {
        // This also starts the animation over, and an entry that is gone leaves it empty, hence
        // the second check.
        SetAnimation(true);
        if (empty)
            return;
    }
    if (!definition.image)
        return;
    // An image without an outline variant (or the empty record of a missing null image) has no
    // texture to draw from.
    const TextureRecord* texture = useOutline ? definition.image->Outline() : definition.image->Normal();
    if (!texture)
        return;
    if (centred) {
        PushMatrix();
        // Uses the full frame size, not the draw size, so a cropped drawing does not shift. The
        // halves are whole numbers before scaling: a width of 33 moves by 16.
        Translate(-static_cast<float>(definition.frameWidth / 2) * scale,
                  -static_cast<float>(definition.frameHeight / 2) * scale, 0.0f);
    }
    float alpha = c.a * GetHoldAlpha();
    FrameSource source = ComputeFrameSource(definition, GetColumn(), sourceXOffset, drawWidth, drawHeight, flip,
                                            texture->height, g_TextureTarget == kTextureRectangle);
    SetPendingDrawImage(useOutline ? definition.imageName + "#outline" : definition.imageName, GetColumn());
    SetPendingDrawRow(definition.currentRow);
    // Only the target size is scaled; the source area was computed from the unscaled draw size.
    GL_LowBlitImage(texture, g_bSmoothImages, static_cast<float>(posX), static_cast<float>(posY),
                    static_cast<float>(drawWidth) * scale, static_cast<float>(drawHeight) * scale, source.uLeft,
                    source.vTop, source.uRight, source.vBottom, c.r, c.g, c.b, alpha);
    if (centred)
        PopMatrix();
}

void Animation::DrawAlpha(float alpha) { Draw(GL_Color(1.0f, 1.0f, 1.0f, alpha)); }

void Animation::DrawOutline(const GL_Color& colour) { Draw(colour, true); }

void Animation::UpdateAndDraw(const GL_Color& colour)
{
    Update();
    Draw(colour);
}

// Borrows the step, position and hold for one Draw and puts them back, so the running animation is
// not disturbed.
void Animation::DrawFrameAt(int frame, int x, int y)
{
    if (empty)
        return;
    int keptFrame = currentFrame;
    int keptX = posX;
    int keptY = posY;
    float keptHold = holdTimer;
    currentFrame = std::clamp(frame, 0, std::max(definition.frameCount - 1, 0));
    posX = x;
    posY = y;
    // With no hold under way GetHoldAlpha gives 1, so the frame is drawn at full strength.
    holdTimer = 0.0f;
    Draw(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    currentFrame = keptFrame;
    posX = keptX;
    posY = keptY;
    holdTimer = keptHold;
}

void Animation::DrawFrame(int frame) { DrawFrameAt(frame, posX, posY); }

void Animation::DrawFrameOutline(int frame, const GL_Color& colour)
{
    if (empty)
        return;
    // Unlike DrawFrameAt this keeps the chosen step, so a following Update goes on from it.
    currentFrame = std::clamp(frame, 0, std::max(definition.frameCount - 1, 0));
    Draw(colour, true);
}
