#include "Utilities/ResourceControl.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ImageRefsByKey.h"

#include <GL/glew.h>
#include <SDL.h>
#include <climits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include <stb_image.h>

#include "Utilities/DecodedPicture.h"
#include "Utilities/FreeType.h"
#include "Utilities/IslandOutline.h"
#include "Utilities/PicturePrefetch.h"
#include "Utilities/ResourceArchive.h"
#include "engine/core/CApp.h"
#include "engine/core/CEvent.h"
#include "engine/core/ErrorLog.h"
#include "engine/core/GameServices.h"
#include "engine/core/Language.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextData.h"
#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

namespace {
// The picture the preload's workers decoded for the entry now being loaded, while it is loaded:
// the first decoding of these bytes takes it instead of decoding them again.
struct ReadyPicture {
    std::unique_ptr<DecodedPicture> picture;
    const unsigned char* bytes = nullptr;
    uint32_t size = 0;
};

// What a picture registered from its header becomes at its first use.
enum class NotedKind {
    Plain,         // its texture (and its gray copy when the gray pattern names it)
    WithOutline,   // its texture and a generated outline with its centre
    ColourSheet,   // a player unit's colour sheet and a generated outline of one copy
};

// Where a picture registered from its header lies in the archive, for its first use.
struct NotedPicture {
    std::string archive;
    ResourceEntryHeader entry;
    NotedKind kind = NotedKind::Plain;
};

// Everything the registry holds, in one place so that tests can start clean.
struct Registry {
    std::unordered_map<std::string, std::unique_ptr<ImageData>> images;
    // Records replaced by a later image of the same name stay alive until shutdown: screens may
    // still hold pointers to them or their textures.
    std::vector<std::unique_ptr<ImageData>> replaced;
    // Layout records live as long as the program: screens keep TextLabel and LayoutBox handles on
    // them in members (and may outlive a release of the resources). A release marks the records
    // as released instead of freeing them; the next lookup of a released name reads it again in
    // place, so old and new handles of the name share the fresh record.
    std::unordered_map<std::string, std::unique_ptr<TextData>> textPlacements;
    std::unordered_map<std::string, std::unique_ptr<Rect2D>> layoutBoxes;
    std::unordered_set<std::string> releasedPlacements;
    std::unordered_set<std::string> releasedBoxes;
    std::unordered_map<std::string, std::vector<Point>> islandOutlines;
    PaletteSet palettes;
    int entriesLoaded = 0;
    int entriesTotal = 200;
    std::unique_ptr<TextureRecord> loadingImage;
    std::unique_ptr<TextureRecord> loadingBarImage;
    RenderTarget* renderTarget = nullptr;
    bool useRenderTarget = false;
    SDL_Window* window = nullptr;
    std::regex outlinePattern;
    std::regex grayPattern;
    bool loadingLogOn = false;
    bool preloadDone = false;
    ImageData* nullImage = nullptr;
    ImageData emptyImage;  // stands in when the archive has no null image
    std::unordered_set<std::string> missingLogged;  // names already logged as not found
    ResourceHooks hooks;
    // Raised whenever a stored image may have changed (stored, replaced, released, reset).
    unsigned int generation = 1;
    // The full name of the last lookup, kept so a lookup by name builds no new string.
    std::string lookupName;
    // Every lookup by name, counted for the frame benchmarks.
    unsigned long long lookups = 0;
    ReadyPicture ready;
    // The records still waiting for their pixels (ImageData::awaitsPixels), by record.
    std::unordered_map<const ImageData*, NotedPicture> noted;
    // The records whose outline is an "_OL.png" picture not attached yet: record -> its full name.
    std::unordered_map<const ImageData*, std::string> outlineFiles;
    // The noted records that could not be made at their first use (the null image stands in).
    std::unordered_set<const ImageData*> unmade;
    // What a caller draws in place of a picture it is making now, when that is not the null image
    // (a translated picture's own): the report of a failure names it.
    std::string standIn;
};

ResourceHooks RealHooks()
{
    ResourceHooks h;
    h.uploadTexture = [](const PixelBuffer& buffer) {
        // A picture's first use may come in the middle of drawing: the texture bound before the
        // upload is bound again after it, so that what is being drawn keeps its texture.
        GLint bound = 0;
        glGetIntegerv(g_TextureTarget == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE_ARB,
                      &bound);
        const unsigned int id = buffer.CreateTexture();
        OfferToSharedSheet(id);
        glBindTexture(g_TextureTarget, static_cast<GLuint>(bound));
        return id;
    };
    h.checkGLError = [] { CheckGLError(); };
    h.drawLoadingScreen = [](int from, int to) { DrawLoadingScreen(from, to); };
    h.createCursor = [](const std::string& name, SDL_Surface* surface) { CreateCursor(name, surface); };
    return h;
}

Registry& R()
{
    static Registry* registry = [] {
        auto* r = new Registry();
        r->hooks = RealHooks();
        return r;
    }();
    return *registry;
}

// Every texture the registry builds from a picture (the picture itself and what is derived from
// it) must fit the driver and a memory budget; a few hundred bytes of compressed picture can
// otherwise ask for gigabytes.
constexpr long long kTextureBudgetBytes = 128LL << 20;

// The driver's largest texture side (4096 until a GL context answers; tests set their own).
int MaxTextureSide() { return GetFontMaxTextureSize(); }

bool TextureFits(long long w, long long h, const std::string& name, const char* what)
{
    const int maxSide = MaxTextureSide();
    if (w > 0 && h > 0 && w <= maxSide && h <= maxSide && w * h * 4 <= kTextureBudgetBytes)
        return true;
    Log("Error: the %s of image %s would be %lld x %lld pixels (at most %d a side and %lld MB); "
                "the null image stands in\n",
                what, name.c_str(), w, h, maxSide, kTextureBudgetBytes >> 20);
    return false;
}

// The same test without a word and without asking GL (the workers that decode ahead use it).
std::function<bool(int, int)> QuietTextureFits()
{
    const long long maxSide = MaxTextureSide();
    return [maxSide](int w, int h) {
        return w > 0 && h > 0 && w <= maxSide && h <= maxSide && 4LL * w * h <= kTextureBudgetBytes;
    };
}

DecodedPicture ReadyOrDecode(const unsigned char* bytes, uint32_t size, const std::string& name)
{
    ReadyPicture& ready = R().ready;
    if (ready.picture && ready.bytes == bytes && ready.size == size) {
        DecodedPicture picture(std::move(*ready.picture));
        ready.picture.reset();
        return picture;
    }
    return DecodedPicture(bytes, size, name, [&name](int w, int h) { return TextureFits(w, h, name, "picture"); });
}

// Decoded RGBA pixels of a picture, whose size must also fit a texture.
struct Decoded : DecodedPicture {
    Decoded(const unsigned char* bytes, uint32_t size, const std::string& name)
        : DecodedPicture(ReadyOrDecode(bytes, size, name))
    {
    }
    PixelBuffer Buffer() const { return PixelBuffer(reinterpret_cast<const uint32_t*>(pixels), width, height); }
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The threads that decoded and rasterised for the preload each freed their buffers into an
// allocator arena of their own, which keeps the pages: they go back to the system at once.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::regex CompilePattern(const std::string& pattern, const char* global)
{
    try {
        return std::regex(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
        Log("Error: %s is not a valid pattern (%s); no image matches it\n", global, e.what());
        return std::regex("$^");
    }
}

bool MatchWhole(const std::regex& pattern, const std::string& name)
{
    try {
        return std::regex_match(name, pattern);
    } catch (const std::regex_error&) {
        return false;
    }
}

// Reads one loading-screen image, first under the localised folder when one is given.
std::unique_ptr<TextureRecord> LoadLoadingImage(const std::string& localised, const std::string& plain)
{
    const TextureRecord* found = nullptr;
    if (!localised.empty())
        found = LoadImageResource(localised);
    if (!found)
        found = LoadImageResource(plain);
    return found ? std::make_unique<TextureRecord>(*found) : nullptr;
}

// Pictures whose pixels the preload itself needs: cursors and traced islands. Gray copies,
// generated outlines, colour sheets and outline files are made at their picture's first use.
bool NeedsPixelsAtPreload(const std::string& fullName)
{
    return Contains(fullName, "img/mouse") || (Contains(fullName, "islands/island") && !Contains(fullName, "OL"));
}

// How many copies a colour sheet holds: one per palette and colour mode.
long long ColourSheetCopies()
{
    PaletteSet& palettes = R().palettes;
    palettes.LoadPalettes();
    return std::max(1, palettes.GetPaletteCount()) * std::max(1, palettes.GetPaletteModeCount());
}

// The generated outline of a picture: every shaded pixel and its eight neighbours, opaque white,
// and the centre of their bounds ((-1, -1) stays when nothing is shaded).
void MakeGeneratedOutline(const PixelBuffer& image, ImageData& record)
{
    PixelBuffer outline(image.width, image.height);
    int minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
    bool any = false;
    static const int kAround[8][2] = {{0, 1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, -1}, {-1, -1}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bool on = image.IsShadedPixel(x, y);
            for (int k = 0; k < 8 && !on; ++k)
                on = image.IsShadedPixel(x + kAround[k][0], y + kAround[k][1]);
            if (!on)
                continue;
            (*outline.pixels)[static_cast<size_t>(y) * image.width + x] = 0xFFFFFFFFu;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            any = true;
        }
    }
    record.outline = TextureRecord(R().hooks.uploadTexture(outline), image.width, image.height);
    // A picture without a shaded pixel has no outline bounds, so no centre either.
    if (any)
        record.outlineCentre = Point(minX + static_cast<int>(std::ceil((maxX - minX) * 0.5f)), (maxY - minY) / 2 + minY);
}

// The noted entry's bytes, read again; nothing when the archive no longer holds that entry where
// it was noted (replaced or cut short since).
std::unique_ptr<char[]> ReadNotedPicture(const NotedPicture& noted)
{
    ResourceArchive archive;
    if (!archive.Open(noted.archive))
        return nullptr;
    ResourceEntryHeader header;
    if (!archive.ReadHeader(noted.entry.index, header, true) || header.name != noted.entry.name ||
        header.dataOffset != noted.entry.dataOffset || header.size != noted.entry.size)
        return nullptr;
    return archive.ReadData(header, false);
}

// A picture that cannot be made at its first use shows what a missing one shows.
void StandInNullImage(ImageData& record)
{
    ImageData* null = ResourceControl::GetNullImage();
    if (null == &record)
        return;
    if (const TextureRecord* texture = null->Normal())
        record.normal = *texture;
}
}  // namespace

// --- set-up and shutdown ---

void ResourceControl::Init()
{
    Registry& r = R();
    std::string folder = GetLanguageArtFolder(currentLanguage);
    r.loadingImage = LoadLoadingImage(folder.empty() ? std::string() : "main_menus/" + folder + "Loading_main.png",
                                      "main_menus/Loading_main.png");
    r.loadingBarImage = LoadLoadingImage(std::string(), "main_menus/Loading_bar.png");
    SetPatterns(GetGlobalLuaEnv().GetGlobalString("OUTLINE_PATTERN", ""), GetGlobalLuaEnv().GetGlobalString("GRAY_PATTERN", ""));
}

void ResourceControl::SetPatterns(const std::string& outlinePattern, const std::string& grayPattern)
{
    R().outlinePattern = CompilePattern(outlinePattern, "OUTLINE_PATTERN");
    R().grayPattern = CompilePattern(grayPattern, "GRAY_PATTERN");
}

bool ResourceControl::MatchesOutlinePattern(const std::string& fullName)
{
    return MatchWhole(R().outlinePattern, fullName);
}

bool ResourceControl::MatchesGrayPattern(const std::string& fullName) { return MatchWhole(R().grayPattern, fullName); }

void ResourceControl::SetLoader(bool useRenderTarget, SDL_Window* window)
{
    R().useRenderTarget = useRenderTarget;
    R().renderTarget = g_pCurrentRenderTarget;
    R().window = window;
}

void ResourceControl::ReleaseAll()
{
    Registry& r = R();
    for (auto& [name, image] : r.images)
        image->Release();
    r.images.clear();
    r.replaced.clear();
    r.noted.clear();
    r.outlineFiles.clear();
    r.unmade.clear();
    r.nullImage = nullptr;
    ++r.generation;
    ReleaseLayoutData();
}

void ResourceControl::Reset()
{
    ReleaseAll();
    Registry& r = R();
    r.islandOutlines.clear();
    r.palettes.SetSource(nullptr);
    r.entriesLoaded = 0;
    r.entriesTotal = 200;
    r.loadingImage.reset();
    r.loadingBarImage.reset();
    r.renderTarget = nullptr;
    r.useRenderTarget = false;
    r.window = nullptr;
    r.outlinePattern = std::regex();
    r.grayPattern = std::regex();
    r.loadingLogOn = false;
    r.preloadDone = false;
    r.emptyImage = ImageData();
    r.missingLogged.clear();
    r.hooks = RealHooks();
    ++r.generation;
}

ResourceHooks& ResourceControl::Hooks() { return R().hooks; }

// --- the preload ---

bool ResourceControl::Preload(CEvent* handler)
{
    Registry& r = R();
    if (!handler)
        handler = g_pApp;
    const double start = platform::CounterMilliseconds();
    r.entriesLoaded = 0;
    r.entriesTotal = 0;
    Log("Opening the resource file... \n");

    ResourceArchive archive;
    const std::string archivePath = GetResourceArchivePath();
    if (!archive.Open(archivePath))
        return false;
    Log("Resource file accessed... \n");
    r.entriesTotal = static_cast<int>(std::min<uint32_t>(archive.GetCount(), INT_MAX));
    Log("Loading resources...\n");
    r.loadingLogOn = true;
    double lastFrame = 0.0;
    bool firstImage = true;

    ResourceEntryHeader header;
    // The font files in archive order first (their headers only, damaged ones left to the load
    // below to report): a built-in font that a later file fills again is rasterised only once.
    // The pictures are listed too, for the workers that decode them ahead.
    // Only the pictures whose pixels the preload needs are decoded (and listed for the workers);
    // the others are noted from their headers and decoded when first drawn.
    std::vector<std::string> fontOrder;
    std::vector<PictureEntry> pictures;
    std::vector<bool> decodeNow(archive.GetCount(), false);
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        if (!archive.ReadHeader(i, header, true))
            continue;
        if (header.name.compare(0, 6, "fonts/") == 0) {
            fontOrder.push_back(header.name);
        } else if (header.name.compare(0, 4, "img/") == 0 && NeedsPixelsAtPreload(header.name)) {
            decodeNow[i] = true;
            pictures.push_back({i, header.dataOffset, header.size});
        }
    }
    SetPreloadFontOrder(std::move(fontOrder));
    PicturePrefetch prefetch(archivePath, std::move(pictures), QuietTextureFits(), GetPicturePrefetchThreads());
    // The built-in fonts are only noted here; each is rasterised at its first text.
    BeginFontBatch();
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        ++r.entriesLoaded;
        if (archive.ReadHeader(i, header)) {
            const std::string& name = header.name;
            if (name.compare(0, 4, "img/") == 0) {
                if (firstImage) {
                    Log("Testing first image %s\n", name.c_str());
                }
                std::unique_ptr<char[]> data = archive.ReadData(header, false);
                if (data) {
                    const auto* bytes = reinterpret_cast<const unsigned char*>(data.get());
                    if (decodeNow[i])
                        r.ready.picture = prefetch.Take(i);
                    r.ready.bytes = bytes;
                    r.ready.size = header.size;
                    if (Contains(name, "img/mouse"))
                        CreateCursorFromImage(bytes, header.size, name);
                    if (Contains(name, "islands/island") && !Contains(name, "OL")) {
                        TraceIslandOutline(bytes, header.size, name);
                    } else if (Contains(name, "units/player") && !Contains(name, "_h.png")) {
                        // Without its sheet the picture is not registered at all: drawn by rows as
                        // a sheet, the bare picture would show the wrong parts.
                        NoteColourSheetForFirstUse(bytes, header.size, name, archivePath, header);
                    } else if (MatchesOutlinePattern(name) && !IsOutlineFileName(name)) {
                        NotePictureForFirstUse(bytes, header.size, name, archivePath, header, true);
                    } else if (!decodeNow[i]) {
                        NotePictureForFirstUse(bytes, header.size, name, archivePath, header);
                    } else {
                        CreateTextureFromImage(bytes, header.size, name);
                    }
                    r.ready = ReadyPicture();
                }
                r.hooks.checkGLError();
                std::fflush(stdout);
                if (firstImage)
                    Log("Completed image loading...%s\n", name.c_str());
                firstImage = false;
            } else if (name.compare(0, 6, "fonts/") == 0) {
                uint32_t size = 0;
                std::unique_ptr<char[]> data = ReadFontEntryHead(archive, header, size);
                if (data)
                    HandFontToRegistry(name, data.get(), size, 1.0f, archivePath, header);
            }
        }

        const double now = platform::CounterMilliseconds();
        if (now - lastFrame > 150.0) {
            LogLoadingStep("First render attempt...\n");
            r.hooks.drawLoadingScreen(0, 1);
            lastFrame = platform::CounterMilliseconds();
            LogLoadingStep("Render complete...\n");
            r.loadingLogOn = false;
            r.hooks.checkGLError();
            std::fflush(stdout);
        }

        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) {
            if (handler)
                handler->OnEvent(&event);
            if (event.type == SDL_QUIT)
                quit = true;
        }
        // A termination signal ends the load like the window's close button.
        if (quit || g_bTerminateRequested) {
            FinishFontBatch();
            SetPreloadFontOrder({});
            r.loadingLogOn = false;
            return false;
        }
        GetGameServices().UpdateOverlay();
    }
    archive.Close();
    FinishFontBatch();
    SetPreloadFontOrder({});
    r.loadingLogOn = false;
    ReturnFreedMemory();
    Log("Fonts memory usage: %d MB\n", GetFontTextureMemoryUsage() >> 20);
    Log("Resource Preload: %1.3f\n", platform::CounterMilliseconds() - start);
    r.preloadDone = true;
    return true;
}

// --- the image loaders ---

bool IsOutlineFileName(const std::string& fullName)
{
    static const std::string suffix = "_OL.png";
    return !Contains(fullName, "island") && fullName.size() >= suffix.size() &&
           fullName.compare(fullName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void CreateTextureFromImage(const unsigned char* bytes, uint32_t size, const std::string& fullName)
{
    Decoded decoded(bytes, size, fullName);
    if (!decoded)
        return;
    Registry& r = R();
    PixelBuffer buffer = decoded.Buffer();
    unsigned int id = r.hooks.uploadTexture(buffer);
    if (IsOutlineFileName(fullName) && fullName.size() > 4 + 7) {
        std::string base = fullName.substr(4, fullName.size() - 4 - 7) + ".png";
        if (ResourceControl::ImageExists(base))
            ResourceControl::GetImage(base)->outline = TextureRecord(id, decoded.width, decoded.height);
    }
    RegisterImage(id, decoded.width, decoded.height, fullName);
    if (ResourceControl::MatchesGrayPattern(fullName)) {
        buffer.GrayFromGreen();
        ImageData* image = ResourceControl::FindImage(fullName);
        if (image)
            image->gray = TextureRecord(r.hooks.uploadTexture(buffer), decoded.width, decoded.height);
    }
}

namespace {
// The record that waits for the entry's pixels, of the kind it becomes.
void NoteEntry(ImageData& record, const std::string& archive, const ResourceEntryHeader& entry, NotedKind kind)
{
    record.awaitsPixels = true;
    record.awaitsOutline = kind != NotedKind::Plain;
    R().noted[&record] = NotedPicture{archive, entry, kind};
}

// A picture that cannot be made at its first use: logged, and what a missing one shows.
void ReportUnmade(ImageData& record, const std::string& fullName, const char* why, const char* reason)
{
    const std::string standIn = R().standIn.empty() ? "the null image" : "the picture " + R().standIn;
    if (reason)
        Log("Error: image %s %s (%s); %s stands in\n", fullName.c_str(), why, reason, standIn.c_str());
    else
        Log("Error: image %s %s; %s stands in\n", fullName.c_str(), why, standIn.c_str());
    R().unmade.insert(&record);
    StandInNullImage(record);
}

// Makes the noted record's textures from its entry; false when it could not (then logged and the
// null image's texture stands in).
bool MakeNotedPicture(ImageData& record)
{
    Registry& r = R();
    record.awaitsPixels = false;
    auto it = r.noted.find(&record);
    if (it == r.noted.end())
        return false;
    const NotedPicture noted = std::move(it->second);
    r.noted.erase(it);
    // A plain picture's outline, if it has one, is an outline file's: that still waits. So does an
    // outline file named for a picture whose outline is otherwise generated: the file stands over it.
    if (noted.kind != NotedKind::Plain && r.outlineFiles.count(&record) == 0)
        record.awaitsOutline = false;
    const std::string& fullName = noted.entry.name;
    std::unique_ptr<char[]> data = ReadNotedPicture(noted);
    if (!data) {
        ReportUnmade(record, fullName, "could not be read again from the resource file", nullptr);
        return false;
    }
    Decoded decoded(reinterpret_cast<const unsigned char*>(data.get()), noted.entry.size, fullName);
    data.reset();
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        ReportUnmade(record, fullName, "does not decode", reason ? reason : "unknown");
        return false;
    }
    PixelBuffer buffer = decoded.Buffer();
    if (noted.kind == NotedKind::ColourSheet) {
        PixelBuffer sheet = r.palettes.BuildColorSheet(buffer);
        record.normal = TextureRecord(r.hooks.uploadTexture(sheet), sheet.width, sheet.height);
    } else {
        record.normal = TextureRecord(r.hooks.uploadTexture(buffer), decoded.width, decoded.height);
    }
    if (noted.kind != NotedKind::Plain) {
        MakeGeneratedOutline(buffer, record);
    } else if (ResourceControl::MatchesGrayPattern(fullName)) {
        buffer.GrayFromGreen();
        record.gray = TextureRecord(r.hooks.uploadTexture(buffer), decoded.width, decoded.height);
    }
    r.hooks.checkGLError();
    return true;
}
}  // namespace

void NotePictureForFirstUse(const unsigned char* bytes, uint32_t size, const std::string& fullName,
                            const std::string& archive, const ResourceEntryHeader& entry, bool generatedOutline)
{
    // The same checks and reports as a decoding at the start: a picture refused here is not registered.
    int width = 0, height = 0;
    if (!DecodedPicture::CheckHeader(bytes, size, fullName,
                                     [&fullName](int w, int h) { return TextureFits(w, h, fullName, "picture"); },
                                     width, height))
        return;
    // An outline file becomes the outline of its base picture (when that came before it) at the
    // base's first outline.
    if (!generatedOutline && IsOutlineFileName(fullName) && fullName.size() > 4 + 7) {
        const std::string base = fullName.substr(4, fullName.size() - 4 - 7) + ".png";
        if (ImageData* baseImage = ResourceControl::FindImage("img/" + base)) {
            baseImage->outline = TextureRecord();
            baseImage->awaitsOutline = true;
            R().outlineFiles[baseImage] = fullName;
        }
    }
    RegisterImage(0, width, height, fullName);
    if (ImageData* stored = ResourceControl::FindImage(fullName))
        NoteEntry(*stored, archive, entry, generatedOutline ? NotedKind::WithOutline : NotedKind::Plain);
}

void NoteColourSheetForFirstUse(const unsigned char* bytes, uint32_t size, const std::string& fullName,
                                const std::string& archive, const ResourceEntryHeader& entry)
{
    int width = 0, height = 0;
    if (!DecodedPicture::CheckHeader(bytes, size, fullName,
                                     [&fullName](int w, int h) { return TextureFits(w, h, fullName, "picture"); },
                                     width, height))
        return;
    const long long sheetHeight = ColourSheetCopies() * height;
    if (!TextureFits(width, sheetHeight, fullName, "colour sheet"))
        return;
    // The sheet keeps an empty name and no location: the unit code draws it by rows.
    auto sheet = std::make_unique<ImageData>(0, width, static_cast<int>(sheetHeight));
    ImageData* stored = sheet.get();
    ResourceControl::StoreImage(fullName, std::move(sheet));
    NoteEntry(*stored, archive, entry, NotedKind::ColourSheet);
}

void LoadPictureOnFirstUse(const ImageData& image)
{
    image.awaitsPixels = false;
    Registry& r = R();
    if (r.noted.count(&image) == 0) {
        // A copy of a registry record: the record itself is loaded and the copy takes its texture.
        ImageData* own = image.name.empty() ? nullptr : ResourceControl::FindImage("img/" + image.name);
        if (own && own != &image && own->Normal())
            const_cast<ImageData&>(image).normal = own->normal;
        return;
    }
    // Every registry record lives on the heap and is never const: only the accessor is.
    MakeNotedPicture(const_cast<ImageData&>(image));
}

void LoadOutlineOnFirstUse(const ImageData& image)
{
    image.awaitsOutline = false;
    Registry& r = R();
    ImageData& record = const_cast<ImageData&>(image);
    auto noted = r.noted.find(&image);
    if (noted != r.noted.end() && noted->second.kind != NotedKind::Plain) {
        MakeNotedPicture(record);
        if (r.outlineFiles.count(&image) == 0)
            return;
        record.awaitsOutline = false;
    }
    auto file = r.outlineFiles.find(&image);
    if (file != r.outlineFiles.end()) {
        const std::string outlineName = std::move(file->second);
        r.outlineFiles.erase(file);
        // The outline file's own texture; one that could not be made (the null image stands in
        // for it) gives no outline.
        ImageData* source = ResourceControl::FindImage(outlineName);
        const TextureRecord* texture = source ? source->Normal() : nullptr;
        if (texture && r.unmade.count(source) == 0)
            record.outline = *texture;
        return;
    }
    // A copy of a registry record takes the record's outline.
    ImageData* own = image.name.empty() ? nullptr : ResourceControl::FindImage("img/" + image.name);
    if (own && own != &image && own->Outline()) {
        record.outline = own->outline;
        record.outlineCentre = own->outlineCentre;
    }
}

void RegisterImage(unsigned int textureId, int width, int height, const std::string& fullName)
{
    auto image = std::make_unique<ImageData>(textureId, width, height);
    image->name = fullName.size() > 4 ? fullName.substr(4) : std::string();
    ImageData* stored = image.get();
    ResourceControl::StoreImage(fullName, std::move(image));
    UpdateImageLocation(*stored);
}

void ResourceControl::StoreImage(const std::string& fullName, std::unique_ptr<ImageData> image)
{
    Registry& r = R();
    ++r.generation;
    auto it = r.images.find(fullName);
    if (it != r.images.end()) {
        r.replaced.push_back(std::move(it->second));
        it->second = std::move(image);
    } else {
        r.images.emplace(fullName, std::move(image));
    }
    if (fullName == "img/nullResource.png")
        r.nullImage = nullptr;  // looked up again on next use
}

void UpdateImageLocation(ImageData& image) { image.location = LuaGetImageLoc(image.name); }

void CreateTextureWithOutline(const unsigned char* bytes, uint32_t size, const std::string& fullName)
{
    Decoded decoded(bytes, size, fullName);
    if (!decoded)
        return;
    PixelBuffer image = decoded.Buffer();
    if (!ResourceControl::FindImage(fullName))
        RegisterImage(R().hooks.uploadTexture(image), decoded.width, decoded.height, fullName);
    if (ImageData* stored = ResourceControl::FindImage(fullName))
        MakeGeneratedOutline(image, *stored);
}

void BuildPlayerUnitSheet(const unsigned char* bytes, uint32_t size, const std::string& fullName)
{
    Decoded decoded(bytes, size, fullName);
    if (!decoded)
        return;
    Registry& r = R();
    // One copy of the picture per palette and colour mode, one above the other.
    const long long copies = ColourSheetCopies();
    if (!TextureFits(decoded.width, copies * decoded.height, fullName, "colour sheet"))
        return;
    PixelBuffer sheet = r.palettes.BuildColorSheet(decoded.Buffer());
    unsigned int id = r.hooks.uploadTexture(sheet);
    // The sheet keeps an empty name and no location: the unit code draws it by rows.
    ResourceControl::StoreImage(fullName, std::make_unique<ImageData>(id, sheet.width, sheet.height));
}

void TraceIslandOutline(const unsigned char* bytes, uint32_t size, const std::string& fullName)
{
    Decoded decoded(bytes, size, fullName);
    if (!decoded)
        return;
    PixelBuffer image = decoded.Buffer();
    ResourceControl::StoreIslandOutline(fullName.size() > 4 ? fullName.substr(4) : std::string(),
                                        TraceOutlinePoints(image));
    RegisterImage(R().hooks.uploadTexture(image), decoded.width, decoded.height, fullName);
}

void CreateCursorFromImage(const unsigned char* bytes, uint32_t size, const std::string& fullName)
{
    // A damaged cursor picture costs that cursor only; the load goes on.
    Decoded decoded(bytes, size, fullName);
    if (!decoded) {
        SDL_Log("Loading image failed: %s", stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(decoded.pixels, decoded.width, decoded.height, 32,
                                                    4 * decoded.width, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    if (!surface) {
        SDL_Log("Creating surface failed: %s", SDL_GetError());
        return;
    }
    R().hooks.createCursor(fullName, surface);
    SDL_FreeSurface(surface);
}

void ResourceControl::StoreIslandOutline(const std::string& shortName, std::vector<Point> outline)
{
    R().islandOutlines[shortName] = std::move(outline);
}

std::vector<Point> ResourceControl::GetIslandOutline(const std::string& name)
{
    auto it = R().islandOutlines.find(name);
    return it == R().islandOutlines.end() ? std::vector<Point>() : it->second;
}

// --- lookups ---

ImageData* ResourceControl::FindImage(const std::string& fullName)
{
    auto it = R().images.find(fullName);
    return it == R().images.end() ? nullptr : it->second.get();
}

ImageData* ResourceControl::LookUpImage(const std::string& name)
{
    // Called for every picture drawn by name: the full name goes into a kept buffer.
    ++R().lookups;
    std::string& full = R().lookupName;
    full.assign("img/").append(name);
    if (ImageData* image = FindImage(full))
        return image;
    full.assign("img/advanced/").append(name);
    return FindImage(full);
}

ImageData* ResourceControl::GetImage(const std::string& name)
{
    if (ImageData* image = LookUpImage(name))
        return image;
    // Once per name and run: a missing picture is drawn every frame, and one line is enough to
    // find it in the log. An empty name asks for no picture at all, and without a loaded archive
    // (tools, headless tests) every name would be missing.
    if (!name.empty() && !R().images.empty() && R().missingLogged.insert(name).second)
        Log("Image not found: %s\n", name.c_str());
    ImageData* null = GetNullImage();
    null->fallback = true;
    return null;
}

unsigned long long GetImageLookups() { return R().lookups; }

unsigned int GetImageGeneration() { return R().generation; }

ImageData* ImageRef::Get() const
{
    unsigned int now = GetImageGeneration();
    if (!image || generation != now) {
        image = ResourceControl::GetImage(name);
        generation = now;
    }
    return image;
}

ImageRefSet::ImageRefSet(const std::string& namePrefix, const std::string& nameSuffix, int firstNumber, int count)
    : prefix(namePrefix), suffix(nameSuffix), first(firstNumber)
{
    for (int i = 0; i < count; ++i)
        members.emplace_back(prefix + std::to_string(first + i) + suffix);
}

ImageData* ImageRefSet::Get(int n) const
{
    if (n >= first && n - first < static_cast<int>(members.size()))
        return members[static_cast<size_t>(n - first)].Get();
    return ResourceControl::GetImage(prefix + std::to_string(n) + suffix);
}

ImageData* ImageRefsByKey::Get(const std::string& key) const
{
    auto it = members.find(key);
    if (it == members.end())
        it = members.emplace(key, ImageRef(prefix + key + suffix)).first;
    return it->second.Get();
}

ImageData* ResourceControl::GetNullImage()
{
    Registry& r = R();
    if (!r.nullImage)
        r.nullImage = FindImage("img/nullResource.png");
    // Without a null image in the archive an empty record answers: drawing it logs and draws nothing.
    return r.nullImage ? r.nullImage : &r.emptyImage;
}

const TextureRecord* ResourceControl::GetTexture(const std::string& name) { return GetImage(name)->Normal(); }

bool ResourceControl::ImageExists(const std::string& name) { return FindImage("img/" + name) != nullptr; }

namespace {
// "img/" + name is loaded and can be drawn: a picture waiting for its first use is made now. One
// that cannot be made is logged once, naming standIn as what is drawn in its place.
bool TranslatedImageDrawable(const std::string& name, const std::string& standIn)
{
    const ImageData* image = ResourceControl::FindImage("img/" + name);
    if (!image)
        return false;
    Registry& r = R();
    if (image->awaitsPixels) {
        r.standIn = standIn;
        image->Normal();
        r.standIn.clear();
    }
    return r.unmade.count(image) == 0;
}
}  // namespace

size_t ResourceControl::GetImageCount() { return R().images.size(); }

const TextureRecord* ResourceControl::GetVariantTexture(const std::string& base, const std::string& variant,
                                                        const std::string& extension, bool localised)
{
    return GetTexture(ComposeLocalizedName(base, variant, extension, localised));
}

std::string ComposeLocalizedName(const std::string& base, const std::string& variant, const std::string& extension,
                                 bool localised)
{
    std::string suffix = localised ? GetLanguageArtSuffix(GetCurrentLanguageName()) : std::string();
    std::string name = base + variant + suffix + "." + extension;
    if (!localised || suffix.empty())
        return name;
    // A translated picture that cannot be drawn (its body does not decode, found at its first
    // use) would put the null image on a button the English picture fills well: it stands aside
    // as a missing one does.
    const std::string english = base + variant + "." + extension;
    if (!TranslatedImageDrawable(name, english))
        return english;
    return name;
}

std::string GetLanguageArtSuffix(const std::string& languageName)
{
    static const std::unordered_map<std::string, std::string> suffixes = {
        {"Chinese_Simplified", "_ch"}, {"Japanese", "_jp"}, {"Korean", "_ko"},          {"French", "_fr"},
        {"German", "_ge"},             {"Italian", "_it"},  {"Polish", "_pl"},          {"Portuguese_Brazil", "_pt"},
        {"Russian", "_ru"},            {"Spanish", "_es"}};
    auto it = suffixes.find(languageName);
    return it == suffixes.end() ? std::string() : it->second;
}

std::string GetLanguageArtFolder(int language)
{
    static const char* const folders[18] = {"",        "",        "loc-zh-hans/", "loc-fr/",    "loc-de/",
                                            "loc-it/", "loc-pl/", "loc-pt/",      "loc-ru/",    "loc-es/",
                                            "loc-jp/", "loc-ko/", "loc-zh-hant/", "loc-es-mx/", "loc-sv/",
                                            "loc-th/", "loc-tr/", "loc-ar/"};
    return language >= 0 && language <= 17 ? folders[language] : "";
}

void DrawImage(const std::string& name, const GL_Color& colour, int x, int y)
{
    ImageData* image = ResourceControl::GetImage(name);
    if (x == 2147483647 && y == 2147483647)
        image->Render(colour);
    else
        image->Render(x, y, false, colour);
}

// --- palettes ---

PaletteSet& ResourceControl::GetPalettes() { return R().palettes; }
void ResourceControl::LoadPalettes() { R().palettes.LoadPalettes(); }
int GetMechColorsInTexture() { return CallLuaFunction<int>("GetColorCount"); }
GL_Color GetPaletteColor(int slot, int palette) { return R().palettes.GetPaletteColor(slot, palette); }
uint32_t RecolorPixel(uint32_t pixel, int mode, int palette) { return R().palettes.RecolorPixel(pixel, mode, palette); }

// --- loader state ---

int ResourceControl::GetEntriesLoaded() { return R().entriesLoaded; }
int ResourceControl::GetEntriesTotal() { return R().entriesTotal; }
void ResourceControl::SetEntryProgress(int loaded, int total)
{
    R().entriesLoaded = loaded;
    R().entriesTotal = total;
}
const TextureRecord* ResourceControl::GetLoadingImage() { return R().loadingImage.get(); }
const TextureRecord* ResourceControl::GetLoadingBarImage() { return R().loadingBarImage.get(); }
RenderTarget* ResourceControl::GetRenderTarget() { return R().renderTarget; }
bool ResourceControl::UsesRenderTarget() { return R().useRenderTarget; }
SDL_Window* ResourceControl::GetWindow() { return R().window; }
bool ResourceControl::IsLoadingLogOn() { return R().loadingLogOn; }
bool ResourceControl::IsPreloadDone() { return R().preloadDone; }

void LogLoadingStep(const char* text)
{
    if (!R().loadingLogOn)
        return;
    Log("%s", text);
}

// --- layout boxes and text placements ---

Rect2D& ResourceControl::GetBox(const std::string& name)
{
    Registry& r = R();
    auto it = r.layoutBoxes.find(name);
    if (it != r.layoutBoxes.end()) {
        if (r.releasedBoxes.erase(name) != 0)
            *it->second = CallLuaFunction<Rect2D>("GetBox", name);
        return *it->second;
    }
    Rect2D box = CallLuaFunction<Rect2D>("GetBox", name);
    auto stored = r.layoutBoxes.emplace(name, std::make_unique<Rect2D>(box));
    return *stored.first->second;
}

TextData& ResourceControl::GetTextData(const std::string& name)
{
    Registry& r = R();
    auto it = r.textPlacements.find(name);
    if (it != r.textPlacements.end()) {
        if (r.releasedPlacements.erase(name) != 0) {
            // Read as a new record would be: a failing script leaves the defaults, not the old values.
            *it->second = TextData();
            it->second->Load(name);
        }
        return *it->second;
    }
    auto stored = r.textPlacements.emplace(name, std::make_unique<TextData>());
    TextData& record = *stored.first->second;
    record.Load(name);
    return record;
}

void ResourceControl::ReloadLayoutData()
{
    Registry& r = R();
    for (auto& [fullName, image] : r.images)
        UpdateImageLocation(*image);
    for (auto& [name, record] : r.textPlacements) {
        if (r.releasedPlacements.count(name) != 0)
            *record = TextData();
        record->Load(name);
    }
    for (auto& [name, box] : r.layoutBoxes)
        *box = CallLuaFunction<Rect2D>("GetBox", name);
    r.releasedPlacements.clear();
    r.releasedBoxes.clear();
}

void ResourceControl::ReleaseLayoutData()
{
    Registry& r = R();
    for (const auto& [name, record] : r.textPlacements)
        r.releasedPlacements.insert(name);
    for (const auto& [name, box] : r.layoutBoxes)
        r.releasedBoxes.insert(name);
}

Rect2D GetLayoutBox(const std::string& name) { return ResourceControl::GetBox(name); }
Rect2D GetBox(const std::string& name) { return ResourceControl::GetBox(name); }
void ReloadLayoutData() { ResourceControl::ReloadLayoutData(); }
void ReleaseLayoutData() { ResourceControl::ReleaseLayoutData(); }

const TextureRecord* LoadImageResource(const std::string& name)
{
    std::string full = "img/" + name;
    uint32_t size = 0;
    std::unique_ptr<char[]> data = ReadResourceEntry(full, "resource.dat", size);
    if (!data)
        return nullptr;
    CreateTextureFromImage(reinterpret_cast<const unsigned char*>(data.get()), size, full);
    ImageData* image = ResourceControl::FindImage(full);
    return image ? image->Normal() : nullptr;
}
