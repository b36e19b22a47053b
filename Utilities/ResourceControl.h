#pragma once
// The one registry of images for the whole program. At start-up it loads the two loading-screen
// images and then, in one pass over the resource archive, registers every image and hands every
// font over. The images whose pixels the start itself needs are made at once (cursors, and island
// pictures with their outline polygons); every other picture (player unit art as a colour sheet,
// pictures with a generated outline or a gray copy, outline files) is registered from its checked
// header, with its size, and decoded when it is first drawn. Afterwards every screen asks it for
// images by name; a missing name never fails, it yields the null image. It also keeps the layout
// boxes and text placements that the scripts define by name, and the player palettes.
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Utilities/ImageData.h"
#include "Utilities/ResourcePalettes.h"
#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

struct SDL_Window;
struct SDL_Surface;
struct RenderTarget;
class CEvent;
struct TextData;
struct ResourceEntryHeader;

// The parts of loading that need a GL context or a window, so that the registry's logic also runs
// without one (tests replace them; Reset puts the real ones back).
struct ResourceHooks {
    std::function<unsigned int(const PixelBuffer&)> uploadTexture;
    std::function<void()> checkGLError;
    std::function<void(int, int)> drawLoadingScreen;
    std::function<void(const std::string&, SDL_Surface*)> createCursor;
};

class ResourceControl {
public:
    // After the scripts and the language are set up: the loading images and the two name patterns.
    static void Init();
    // The render target, the stretched flag and the window that loading frames are presented to.
    static void SetLoader(bool useRenderTarget, SDL_Window* window);
    // Loads the whole archive, dispatching window events to the handler (the application when
    // none is given). False when the archive cannot be opened or a quit arrived.
    static bool Preload(CEvent* handler = nullptr);
    // Shutdown: every image, text placement and layout box.
    static void ReleaseAll();

    // "img/" + name, else "img/advanced/" + name, else the null image (its fallback flag set).
    // Never null: without a null image in the archive an empty record stands in.
    static ImageData* GetImage(const std::string& name);
    // The same lookup as a probe: null when neither folder has the picture, and nothing logged.
    static ImageData* LookUpImage(const std::string& name);
    static ImageData* GetNullImage();
    static const TextureRecord* GetTexture(const std::string& name);
    // "img/" + name is loaded (no fallback folder).
    static bool ImageExists(const std::string& name);
    // The image under its full archive name ("img/..."), or null.
    static ImageData* FindImage(const std::string& fullName);
    static const TextureRecord* GetVariantTexture(const std::string& base, const std::string& variant,
                                                  const std::string& extension, bool localised);
    static size_t GetImageCount();

    // Layout data from the scripts, cached by name for the whole run.
    static Rect2D& GetBox(const std::string& name);
    static TextData& GetTextData(const std::string& name);

    static PaletteSet& GetPalettes();
    static void LoadPalettes();
    static std::vector<Point> GetIslandOutline(const std::string& name);

    // Loading progress and loader state (the loading screen reads them).
    static int GetEntriesLoaded();
    static int GetEntriesTotal();
    static void SetEntryProgress(int loaded, int total);
    static const TextureRecord* GetLoadingImage();
    static const TextureRecord* GetLoadingBarImage();
    static RenderTarget* GetRenderTarget();
    static bool UsesRenderTarget();
    static SDL_Window* GetWindow();
    static bool IsLoadingLogOn();
    static bool IsPreloadDone();

    static ResourceHooks& Hooks();
    // Forgets everything and restores the real hooks and the scripts' palettes (tests).
    static void Reset();

    // Used by the loaders below.
    static void StoreImage(const std::string& fullName, std::unique_ptr<ImageData> image);
    static void StoreIslandOutline(const std::string& shortName, std::vector<Point> outline);
    static bool MatchesOutlinePattern(const std::string& fullName);
    static bool MatchesGrayPattern(const std::string& fullName);
    static void SetPatterns(const std::string& outlinePattern, const std::string& grayPattern);
    static void ReleaseLayoutData();
    static void ReloadLayoutData();
};

// One whole loading frame, presented to the window (every caller passes 0 and 1).
void DrawLoadingScreen(int from, int to);
// The box and the growing bar inside the current frame.
void DrawLoadingBar(int from, int to);
// The bar's width in pixels of its image: 83 with nothing loaded, 263 with everything.
float GetLoadingBarWidth(int from, int to);
// Prints the text while the loading log is on.
void LogLoadingStep(const char* text);

// The image loaders of the preload; full names carry the leading "img/".
void CreateTextureFromImage(const unsigned char* bytes, uint32_t size, const std::string& fullName);
// A picture registered from its header (size checked as a decoding would): its texture is made
// from the archive entry when the picture is first used (ImageData::Normal), with a generated
// outline when asked for. An "_OL.png" picture also becomes its base picture's outline.
void NotePictureForFirstUse(const unsigned char* bytes, uint32_t size, const std::string& fullName,
                            const std::string& archive, const ResourceEntryHeader& entry,
                            bool generatedOutline = false);
// Player unit art registered at its colour sheet's size (palettes times the picture's height);
// the sheet and the outline of one copy are made at its first use.
void NoteColourSheetForFirstUse(const unsigned char* bytes, uint32_t size, const std::string& fullName,
                                const std::string& archive, const ResourceEntryHeader& entry);
void RegisterImage(unsigned int textureId, int width, int height, const std::string& fullName);
void CreateTextureWithOutline(const unsigned char* bytes, uint32_t size, const std::string& fullName);
void BuildPlayerUnitSheet(const unsigned char* bytes, uint32_t size, const std::string& fullName);
void TraceIslandOutline(const unsigned char* bytes, uint32_t size, const std::string& fullName);
void CreateCursorFromImage(const unsigned char* bytes, uint32_t size, const std::string& fullName);
// Reads the image's screen location from the script function GetImageLoc.
void UpdateImageLocation(ImageData& image);
// True for "_OL.png" images that are not island pictures.
bool IsOutlineFileName(const std::string& fullName);

// Draws the image at (x, y), or at its own location when both are 2147483647.
void DrawImage(const std::string& name, const GL_Color& colour, int x = 2147483647, int y = 2147483647);

// base + variant + language suffix + "." + extension, without the suffix when that image is missing.
std::string ComposeLocalizedName(const std::string& base, const std::string& variant, const std::string& extension,
                                 bool localised);
// "_fr", "_ge", ... for the languages with localised art; "" for the others.
std::string GetLanguageArtSuffix(const std::string& languageName);
// The folder of localised art for the current language ("" for English, "loc-fr/", ...).
std::string GetLanguageArtFolder(int language);

// The number of colour copies a colour sheet holds (engine script function).
int GetMechColorsInTexture();
// The registry's palettes: a slot of the default mode's palette (white when either does not
// exist), and a base-palette pixel in the colours of (mode, palette).
GL_Color GetPaletteColor(int slot, int palette);
uint32_t RecolorPixel(uint32_t pixel, int mode, int palette);

// A layout box by value: a copy that later refreshes do not change.
Rect2D GetLayoutBox(const std::string& name);
// The registry's layout box of a name (shared by every user of the name).
Rect2D GetBox(const std::string& name);
// Re-reads every image location, text placement and layout box from the scripts.
void ReloadLayoutData();
void ReleaseLayoutData();
