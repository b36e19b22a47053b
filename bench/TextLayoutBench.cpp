// Laying out and drawing a paragraph of about 500 characters, cold (the layout cache emptied
// before every run) and cached, for an English, a Chinese and a Thai paragraph. The drawing
// benchmarks build the glyph batches; with a display they also send them to GL.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <iterator>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/TextLayout.h"

namespace {
const char* kEnglish =
    "The grid powers every building on the island. Hold the grid, lead three mechs and drive back the tide that "
    "rises from the sea. ";
const char* kChinese = "电网为岛上的每座建筑供能。守住电网，指挥三台机甲，击退从海里涌来的敌人。";
const char* kThai = "โครงข่ายไฟฟ้าส่งพลังงานให้อาคารทุกหลังบนเกาะ จงบัญชาหุ่นยนต์สามตัวเพื่อขับไล่ศัตรูที่มาจากทะเล ";

std::string Paragraph(const char* sentence)
{
    std::string text;
    while (Utf8ToUtf32(text).size() < 500)
        text += sentence;
    std::u32string cut = Utf8ToUtf32(text).substr(0, 500);
    return Utf32ToUtf8(cut);
}

std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A hidden window with a GL context, when a display is there.
bool OpenWindow()
{
    static int state = 0;
    if (state == 0) {
        state = -1;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (window && SDL_GL_CreateContext(window)) {
                glewExperimental = GL_TRUE;
                glewInit();
                if (InitRenderer())
                    state = 1;
            }
        }
    }
    return state == 1;
}

// One DejaVu font for every code point of the three paragraphs (the CJK and Thai code points it
// lacks draw as the at sign, which costs the same).
Font& BenchFont(int language)
{
    static Font fonts[3];
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        OpenWindow();  // with a display the atlas pages become real textures
        std::vector<uint8_t> face = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        CharSet set;
        for (const char* s : {kEnglish, kChinese, kThai})
            for (char32_t c : Utf8ToUtf32(s))
                set.insert(static_cast<uint32_t>(c));
        for (uint32_t c = 0x20; c < 0x7F; ++c)
            set.insert(c);
        for (Font& f : fonts)
            LoadTrueTypeFont(f, "bench.ttf", face.data(), face.size(), 12, 2, set, 1.0f);
        fonts[1].language = 2;
        fonts[2].language = 15;
    }
    return fonts[language == 2 ? 1 : language == 15 ? 2 : 0];
}

struct Case {
    const char* text;
    int language;
};
const Case kCases[] = {{kEnglish, 1}, {kChinese, 2}, {kThai, 15}};

void Prepare(const Case& c)
{
    currentLanguage = c.language;
    // The dictionary of the installation folder (the benchmark runs there).
    if (c.language == 15 && !GetThaiBreaker())
        InitThaiBreaker();
}

void BM_LayoutCold(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    Font& font = BenchFont(c.language);
    std::string text = Paragraph(c.text);
    for (auto _ : state) {
        ClearTextLayoutCache();
        benchmark::DoNotOptimize(LayoutText(font, 400, 16, text, 1.0f).lines.size());
    }
    state.SetLabel(std::to_string(LayoutText(font, 400, 16, text, 1.0f).lines.size()) + " lines");
}

void BM_LayoutCached(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    Font& font = BenchFont(c.language);
    std::string text = Paragraph(c.text);
    LayoutText(font, 400, 16, text, 1.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(font, 400, 16, text, 1.0f).lines.size());
}

void BM_GlyphBatchesCold(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    Font& font = BenchFont(c.language);
    std::string text = Paragraph(c.text);
    for (auto _ : state) {
        ClearTextLayoutCache();
        benchmark::DoNotOptimize(BuildTextGeometry(font, 100.0f, 100.0f, 400, 16, 1.0f, text).batches.size());
    }
}

void BM_GlyphBatchesCached(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    Font& font = BenchFont(c.language);
    std::string text = Paragraph(c.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildTextGeometry(font, 100.0f, 100.0f, 400, 16, 1.0f, text).batches.size());
}

void BM_DrawParagraph(benchmark::State& state)
{
    if (!OpenWindow()) {
        state.SkipWithError("no display for a GL context");
        return;
    }
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    Font& font = BenchFont(c.language);
    std::string text = Paragraph(c.text);
    const bool cold = state.range(1) != 0;
    for (auto _ : state) {
        if (cold)
            ClearTextLayoutCache();
        benchmark::DoNotOptimize(RenderTextLayout(font, 100.0f, 100.0f, 400, 16, 1.0f, text).y);
    }
    glFinish();
}
}  // namespace

BENCHMARK(BM_LayoutCold)->DenseRange(0, 2);
BENCHMARK(BM_LayoutCached)->DenseRange(0, 2);
BENCHMARK(BM_GlyphBatchesCold)->DenseRange(0, 2);
BENCHMARK(BM_GlyphBatchesCached)->DenseRange(0, 2);
BENCHMARK(BM_DrawParagraph)->ArgsProduct({{0, 1, 2}, {0, 1}});

int main(int argc, char** argv)
{
    // The installation folder holds the Thai dictionary.
    if (chdir(VORNHOLT_GAME_DIR) != 0)
        std::fprintf(stderr, "cannot enter %s\n", VORNHOLT_GAME_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
