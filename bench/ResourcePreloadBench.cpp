// The resource preload, as time per archive entry: the sample archive of build/game and generated
// archives of a few thousand images in the mix the registry meets (plain pictures, generated
// outlines, gray copies, player colour sheets). With a display the textures go to GL (a hidden
// window's context); without one the uploads are skipped and the rest (reading, decoding,
// outlines, recolouring) is measured. Besides the time it reports the memory the preloaded
// registry holds (the heap, where a software GL driver also keeps its textures), whole and per
// 100 entries, so that growth of the content shows in the figures.
//
// A start per language: the sample archive preloaded with the scripts loaded (their character
// sets decide which glyphs each bitmap font holds) and the language current, reporting the bytes
// of font textures the preload made; and the first text drawn in that language afterwards, whose
// fonts are made ready on their first use. Together they show what a start costs in each language
// and that a start in one language does not pay for the others' texts.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <stb_image_write.h>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/ActiveLua.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/SampleArt.h"
#include "tools/respack/ResourcePacker.h"

namespace {

struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ok = false;
    GlContext()
    {
        if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return;
        context = SDL_GL_CreateContext(window);
        if (!context)
            return;
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
        g_TextureTarget = GL_TEXTURE_2D;
        ok = true;
    }
};

GlContext& Gl()
{
    static GlContext gl;
    return gl;
}

// The registry as the preload leaves it, torn down again between runs.
void PrepareRegistry()
{
    // The fonts go too, so that the heap figure and the font texture bytes are this preload's.
    FontControl::ReleaseAll();
    ResourceControl::Reset();
    ResourceHooks& h = ResourceControl::Hooks();
    h.checkGLError = [] {};
    h.drawLoadingScreen = [](int, int) {};
    h.createCursor = [](const std::string&, SDL_Surface*) {};
    if (!Gl().ok) {
        static unsigned int next = 0;
        h.uploadTexture = [](const PixelBuffer&) { return ++next; };
    }
    ResourceControl::SetPatterns("img/units/aliens/.*", "img/combat/icons/.*");
}

std::string EncodePng(const artgen::Canvas& c)
{
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, c.Width(), c.Height(), 4, c.Pixels().data(), c.Width() * 4);
    return out;
}

// An archive of n images of 48 x 48: a quarter each plain, outlined, gray and player art.
std::string GeneratedArchive(int n)
{
    std::string path = "/tmp/vornholt_bench_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".dat";
    std::vector<artgen::ArtRecipe> recipes = artgen::SampleArtRecipes();
    std::vector<respack::PackEntry> entries;
    const char* folders[4] = {"img/ui/", "img/units/aliens/", "img/combat/icons/", "img/units/player/"};
    for (int i = 0; i < n; ++i) {
        artgen::Canvas c(48, 48);
        const auto& palette = artgen::BasePalette();
        c.FillEllipse(24, 24, 10 + i % 12, 8 + i % 14, palette[i % palette.size()]);
        c.FillRect(10, 30, 28, 8, palette[(i + 3) % palette.size()]);
        entries.push_back({std::string(folders[i % 4]) + "pic" + std::to_string(i) + ".png", EncodePng(c)});
    }
    std::string error;
    respack::WriteFileAtomically(path, respack::BuildArchive(entries), error);
    return path;
}

// The preload logs its steps; they would drown the report.
struct QuietStdout {
    int saved;
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
};

// The bytes of heap in use (small blocks and the large ones mapped on their own).
double HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void RunPreload(benchmark::State& state, const std::string& archive)
{
    SetResourceArchivePath(archive);
    int entries = 0;
    double held = 0;
    int fontTextures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRegistry();
        SetResourceArchivePath(archive);
        malloc_trim(0);
        const double before = HeapInUse();
        state.ResumeTiming();
        bool ok;
        {
            QuietStdout quiet;
            ok = ResourceControl::Preload(nullptr);
        }
        if (!ok) {
            state.SkipWithError("the archive did not load");
            break;
        }
        state.PauseTiming();
        entries = ResourceControl::GetEntriesTotal();
        held = HeapInUse() - before;
        fontTextures = GetFontTextureMemoryUsage();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["font_texture_mib"] = fontTextures / double(1 << 20);
    state.counters["held_mib"] = held / (1 << 20);
    state.counters["held_kib_per_100_entries"] = entries > 0 ? held / 1024 * 100 / entries : 0;
    state.counters["time_per_entry"] =
        benchmark::Counter(entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["gl_uploads"] = Gl().ok ? 1 : 0;
    ResourceControl::Reset();
    ResetResourceArchivePath();
}

void BM_PreloadSampleArchive(benchmark::State& state)
{
    if (!Gl().ok) {
        // The sample archive holds fonts, whose atlases need a GL context.
        state.SkipWithError("needs a display for the font atlases");
        for (auto _ : state) {
        }
        return;
    }
    RunPreload(state, std::string(VORNHOLT_GAME_DIR) + "/resources/resource.dat");
}
BENCHMARK(BM_PreloadSampleArchive)->Unit(benchmark::kMillisecond);

// The scripts of the installation once (character sets, font styles).
bool LoadScripts()
{
    static int loaded = -1;
    if (loaded < 0) {
        loaded = chdir(VORNHOLT_GAME_DIR) == 0 && !g_ActiveLua.Init() ? 1 : 0;
        if (loaded == 1) {
            LoadTextTables();
            FontControl::LoadFontScript();
            LoadCharSets();
        }
    }
    return loaded == 1;
}

// Language ids as the settings give them: 1 English, 2 Chinese, 10 Japanese, 11 Korean.
void BM_PreloadSampleArchiveInLanguage(benchmark::State& state)
{
    if (!Gl().ok || !LoadScripts()) {
        state.SkipWithError("needs a display for the font atlases and the installation's scripts");
        for (auto _ : state) {
        }
        return;
    }
    currentLanguage = static_cast<int>(state.range(0));
    RunPreload(state, std::string(VORNHOLT_GAME_DIR) + "/resources/resource.dat");
    FontControl::ReleaseAll();
    currentLanguage = 1;
}
BENCHMARK(BM_PreloadSampleArchiveInLanguage)->ArgName("language")->Arg(1)->Arg(2)->Arg(10)->Arg(11)
    ->Unit(benchmark::kMillisecond);

// The title's texts in a language: its buttons, the profile line and the legal line.
std::string TitleTexts(int language)
{
    std::string line;
    for (const char* id : {"Button_MainContinue", "Button_MainNew", "Button_MainOptions", "Button_MainCredits",
                           "Button_MainQuit", "Button_MainProfile", "Button_MainAchievs", "Button_MainStats",
                           "Profile_None", "Title_Legal"})
        line += GetNativeText(language, id) + " ";
    return line;
}

// After a preload in the language (not timed): the two bitmap fonts most of its texts are drawn
// with (sizes 12 and 16) asked for the first time and the title's texts drawn in each, as the
// first frame does. The font texture bytes then are what those texts need, not what the
// language's whole set needs: the pages made beside the pages the fonts hold.
void BM_FirstTextFontsInLanguage(benchmark::State& state)
{
    if (!Gl().ok || !LoadScripts()) {
        state.SkipWithError("needs a display for the font atlases and the installation's scripts");
        for (auto _ : state) {
        }
        return;
    }
    const int language = static_cast<int>(state.range(0));
    const int block = GetLanguageFontBlock(language);
    std::string archive = std::string(VORNHOLT_GAME_DIR) + "/resources/resource.dat";
    SetResourceArchivePath(archive);
    currentLanguage = language;
    size_t glyphs = 0;
    int fontTextures = 0;
    size_t pages = 0, pagesMade = 0;
    const std::string line = TitleTexts(language);
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRegistry();
        SetResourceArchivePath(archive);
        bool ok;
        {
            QuietStdout quiet;
            ok = ResourceControl::Preload(nullptr);
        }
        if (!ok) {
            state.SkipWithError("the archive did not load");
            break;
        }
        state.ResumeTiming();
        glyphs = 0;
        pages = pagesMade = 0;
        for (int id : {block + 2, block + 5}) {
            const Font& font = FontControl::GetFont(id, language);
            benchmark::DoNotOptimize(BuildTextGeometry(font, 0, 0, kNoWrap, id, 1.0f, line));
            glyphs += font.glyphs.size();
            pages += font.textures.size();
            for (const FontTexture& page : font.textures)
                pagesMade += page.bytes > 0 ? 1 : 0;
        }
        state.PauseTiming();
        fontTextures = GetFontTextureMemoryUsage();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages_made"] = static_cast<double>(pagesMade);
    state.counters["font_texture_mib"] = fontTextures / double(1 << 20);
    FontControl::ReleaseAll();
    ResourceControl::Reset();
    ResetResourceArchivePath();
    currentLanguage = 1;
}
// Each iteration preloads the archive untimed first: a fixed count keeps the run short.
BENCHMARK(BM_FirstTextFontsInLanguage)->ArgName("language")->Arg(2)->Arg(10)->Arg(11)->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BM_PreloadGeneratedArchive(benchmark::State& state)
{
    std::string archive = GeneratedArchive(static_cast<int>(state.range(0)));
    RunPreload(state, archive);
    std::remove(archive.c_str());
}
BENCHMARK(BM_PreloadGeneratedArchive)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
