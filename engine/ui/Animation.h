#pragma once
// Sprite-sheet animations defined by the script table ANIMS: an image split into columns
// (frames) and rows (variants such as colour schemes), frame times, an optional per-frame column
// order, looping, a sound on the first frame, a position and a layer. Definitions are read once
// per key and cached; the timing and frame logic is plain arithmetic, and only `Draw` touches GL.
#include <string>
#include <vector>

#include "Utilities/ImageData.h"
#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"

// The fields of one ANIMS entry as the script gives them (with their defaults).
struct AnimationScriptValues {
    std::string image;        // "Image"
    int numFrames = 1;        // "NumFrames"
    int height = 1;           // "Height": rows
    std::string sound;        // "Sound"
    float time = 1.0f;        // "Time": seconds per frame
    bool loop = false;        // "Loop"
    int posX = 0;             // "PosX"
    int posY = 0;             // "PosY"
    int layer = 1;            // "Layer"
    std::vector<float> lengths;  // "Lengths": per-frame times
    std::vector<int> frames;     // "Frames": column shown at each frame number
};

struct AnimationDefinition {
    std::string imageName;
    // The registry's image (it owns its images for the whole run); null for none.
    const ImageData* image = nullptr;
    int frameCount = 1;
    int columnCount = 1;  // sheet columns ("NumFrames")
    int imageWidth = 0;
    int imageHeight = 0;
    int currentRow = 0;
    int sourceXOffset = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int rowCount = 1;
    std::string sound;
    float frameTime = 1.0f;
    bool loop = false;
    int posX = 0;
    int posY = 0;
    int layer = 1;
    std::vector<float> lengths;
    std::vector<int> frames;
};

// Builds a definition from script values and the image they name. A frame or row count below 1
// would divide by zero and a column outside the sheet would read outside it: both are logged and
// corrected (1 frame or row; the column clamped into the sheet).
AnimationDefinition BuildAnimationDefinition(const std::string& key, const AnimationScriptValues& values,
                                             const ImageData* image);
// The cached definition of an ANIMS key, read from the scripts when absent or when reload is set.
// An empty key, or a key that ANIMS does not hold, gives an empty definition (not cached).
AnimationDefinition GetAnimationDefinition(const std::string& key, bool reload = false);
// Empties the cache; the script environment calls it after every (re)load of the scripts.
void ClearAnimationDefinitions();

// The texture rectangle of one frame (GL_TEXTURE_2D coordinates 0..1, or pixels on the
// rectangle target).
struct FrameSource {
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
};
// column: the sheet column shown; drawWidth/Height: the size taken from the sheet; textureHeight:
// the height of the texture drawn from (the one-copy outline of a colour sheet may be shorter).
FrameSource ComputeFrameSource(const AnimationDefinition& definition, int column, int sourceXOffset, int drawWidth,
                               int drawHeight, bool flip, int textureHeight, bool rectangleTarget);

class Animation {
public:
    Animation() = default;
    explicit Animation(const std::string& key);

    void SetAnimation(bool reload);
    void Restart();
    void SetToLastFrame();
    void Update();
    bool IsDone() const;
    // The fade value of the hold on the last frame (1 while playing).
    float GetProgress() const;
    bool SetRow(int row);
    void SetPosition(float x, float y);
    // Plays the definition on another sheet of the same layout: the frame size follows the image.
    void SetSheet(const std::string& imageName, const ImageData* image);
    void GetPosition(float& x, float& y) const;
    const std::string& GetName() const { return name; }
    // The sheet column the current frame shows.
    int GetColumn() const;
    // The alpha factor of the hold fade (1 outside the hold).
    float GetHoldAlpha() const;
    bool IsPlaying() const { return !empty && currentFrame >= 0 && currentFrame < definition.frameCount; }
    // Playing and its tracker running (a stopped animation keeps its frame).
    bool IsRunning() const { return tracker.running && IsPlaying(); }

    void Draw(const GL_Color& colour, bool useOutline = false);
    void DrawAlpha(float alpha);
    void DrawOutline(const GL_Color& colour);
    void UpdateAndDraw(const GL_Color& colour);
    void DrawFrameAt(int frame, int x, int y);
    void DrawFrame(int frame);
    void DrawFrameOutline(int frame, const GL_Color& colour);

    AnimationDefinition definition;
    AnimTracker tracker;
    int posX = -1;
    int posY = -1;
    float scale = 1.0f;
    int currentFrame = 0;
    bool flip = false;
    float holdTimer = 0.0f;
    float holdTime = 0.0f;
    int sourceXOffset = 0;
    int drawWidth = 0;
    int drawHeight = 0;
    bool centred = false;
    bool backwards = false;
    bool empty = true;
    std::string name;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    float FrameDuration(int frame) const;
    void RestartTracker(int frame);
};
