#include "tools/soundgen/SoundSynth.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

namespace soundgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// A small deterministic noise source (its own, so the sounds never depend on the C library).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFF) / 8388607.5f - 1.0f;
    }
};

size_t Frames(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

enum Wave { SINE, SQUARE, SAW, TRIANGLE };

float Osc(Wave wave, float phase)
{
    float p = phase - std::floor(phase);
    switch (wave) {
    case SINE: return std::sin(2.0f * kPi * p);
    case SQUARE: return p < 0.5f ? 1.0f : -1.0f;
    case SAW: return 2.0f * p - 1.0f;
    case TRIANGLE: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    }
    return 0.0f;
}

// Adds a tone whose pitch glides from f0 to f1, with a short attack and an exponential decay.
void Tone(std::vector<float>& out, float start, float seconds, Wave wave, float f0, float f1, float gain,
          float attack = 0.005f, float decay = 0.0f)
{
    size_t first = Frames(start);
    size_t count = Frames(seconds);
    if (first >= out.size())
        return;
    count = std::min(count, out.size() - first);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float f = f0 + (f1 - f0) * k;
        phase += f / kRate;
        float env = std::min(1.0f, t / std::max(attack, 1e-4f));
        env *= decay > 0.0f ? std::exp(-t / decay) : 1.0f;
        // A short release so that no tone ends with a click.
        float tail = static_cast<float>(count - i) / (0.01f * kRate);
        env *= std::min(1.0f, tail);
        out[first + i] += gain * env * Osc(wave, phase);
    }
}

// Adds low-passed noise with an exponential decay (smoothing 0..1: higher is darker).
void NoiseBurst(std::vector<float>& out, float start, float seconds, float gain, float decay, float smoothing,
                uint32_t seed)
{
    Noise noise(seed);
    size_t first = Frames(start);
    size_t count = Frames(seconds);
    if (first >= out.size())
        return;
    count = std::min(count, out.size() - first);
    float low = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        low += (noise.Next() - low) * (1.0f - smoothing);
        float env = decay > 0.0f ? std::exp(-t / decay) : 1.0f;
        env *= std::min(1.0f, static_cast<float>(count - i) / (0.01f * kRate));
        env *= std::min(1.0f, t / 0.002f);
        out[first + i] += gain * env * low;
    }
}

// Blends the end of a piece into its start so that it loops without a seam; the result is
// `fade` seconds shorter.
void MakeLoop(std::vector<float>& samples, float fade)
{
    size_t n = Frames(fade);
    if (samples.size() <= 2 * n)
        return;
    size_t body = samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        samples[i] = samples[i] * k + samples[body + i] * (1.0f - k);
    }
    samples.resize(body);
}

void FadeOut(std::vector<float>& samples, float seconds)
{
    size_t n = std::min(samples.size(), Frames(seconds));
    for (size_t i = 0; i < n; ++i)
        samples[samples.size() - n + i] *= 1.0f - static_cast<float>(i) / static_cast<float>(n);
}

void Normalize(std::vector<float>& samples, float peak)
{
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    if (top > 1e-6f)
        for (float& s : samples)
            s *= peak / top;
}

// --- music ---

struct Style {
    int root;                      // MIDI note of the key
    bool minor;
    int bpm;
    std::vector<int> progression;  // scale degree of each bar's chord
    bool drums;
    bool arpeggio;
    uint32_t seed;
};

int ScaleNote(const Style& style, int degree)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return style.root + octave * 12 + (style.minor ? minor[index] : major[index]);
}

void RenderSong(std::vector<float>& out, const Style& style)
{
    const float beat = 60.0f / static_cast<float>(style.bpm);
    const float bar = beat * 4.0f;
    const float total = static_cast<float>(out.size()) / kRate;
    Noise choice(style.seed);
    int bars = static_cast<int>(std::ceil(total / bar));
    for (int b = 0; b < bars; ++b) {
        const float t0 = static_cast<float>(b) * bar;
        const int degree = style.progression[static_cast<size_t>(b) % style.progression.size()];
        // Pad: the triad, two slightly detuned saws per note.
        for (int k = 0; k < 3; ++k) {
            float f = MidiToHz(static_cast<float>(ScaleNote(style, degree + 2 * k) + 12));
            Tone(out, t0, bar, SAW, f, f, 0.025f, 0.3f);
            Tone(out, t0, bar, SAW, f * 1.004f, f * 1.004f, 0.025f, 0.3f);
        }
        // Bass on every beat (eighths with drums).
        const int steps = style.drums ? 8 : 4;
        for (int s = 0; s < steps; ++s) {
            float f = MidiToHz(static_cast<float>(ScaleNote(style, degree) - 12));
            float len = bar / static_cast<float>(steps);
            Tone(out, t0 + len * static_cast<float>(s), len * 0.9f, SQUARE, f, f, 0.06f, 0.004f, len * 0.6f);
        }
        // Arpeggio in eighths with a few rests chosen by the seed.
        if (style.arpeggio) {
            for (int s = 0; s < 8; ++s) {
                if (choice.Next() > 0.75f)
                    continue;
                int tone = (s % 4 == 3) ? 2 : (s % 4);
                float f = MidiToHz(static_cast<float>(ScaleNote(style, degree + 2 * tone) + 24));
                Tone(out, t0 + beat * 0.5f * static_cast<float>(s), beat * 0.45f, TRIANGLE, f, f, 0.07f, 0.004f,
                     beat * 0.3f);
            }
        }
        if (style.drums) {
            for (int s = 0; s < 4; ++s) {
                float t = t0 + beat * static_cast<float>(s);
                if (s % 2 == 0)
                    Tone(out, t, 0.25f, SINE, 110.0f, 40.0f, 0.35f, 0.001f, 0.08f);
                else
                    NoiseBurst(out, t, 0.2f, 0.18f, 0.06f, 0.3f, style.seed + static_cast<uint32_t>(b * 4 + s));
                NoiseBurst(out, t + beat * 0.5f, 0.05f, 0.05f, 0.015f, 0.0f, style.seed * 7u + static_cast<uint32_t>(b));
            }
        }
    }
}

std::vector<float> Song(float seconds, const Style& style, bool loop)
{
    // Loops are rendered a little longer and blended into their start.
    const float fade = 0.5f;
    std::vector<float> out(Frames(seconds + (loop ? fade : 0.0f)), 0.0f);
    RenderSong(out, style);
    if (loop)
        MakeLoop(out, fade);
    else
        FadeOut(out, std::min(3.0f, seconds * 0.2f));
    Normalize(out, 0.7f);
    return out;
}

// --- effects ---

using Recipe = std::function<std::vector<float>()>;

std::vector<float> Silence(float seconds) { return std::vector<float>(Frames(seconds), 0.0f); }

std::vector<float> Blip(float f0, float f1, float seconds, Wave wave)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, wave, f0, f1, 0.5f, 0.002f, seconds * 0.4f);
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> Chime(const std::vector<int>& notes, float step, float seconds, Wave wave)
{
    auto out = Silence(seconds);
    for (size_t i = 0; i < notes.size(); ++i) {
        float f = MidiToHz(static_cast<float>(notes[i]));
        Tone(out, step * static_cast<float>(i), seconds - step * static_cast<float>(i), wave, f, f, 0.3f, 0.003f,
             0.25f);
        Tone(out, step * static_cast<float>(i), seconds - step * static_cast<float>(i), SINE, f * 2.0f, f * 2.0f,
             0.1f, 0.003f, 0.15f);
    }
    Normalize(out, 0.6f);
    return out;
}

// One impact per material: 0 none, 1 metal, 2 rock, 3 flesh, 4 blob, 5 insect, 6 shield, 7 water.
std::vector<float> Hit(int material)
{
    auto out = Silence(0.4f);
    const uint32_t seed = 100u + static_cast<uint32_t>(material);
    switch (material) {
    case 1:
        NoiseBurst(out, 0.0f, 0.4f, 0.5f, 0.03f, 0.2f, seed);
        Tone(out, 0.0f, 0.4f, SINE, 820.0f, 800.0f, 0.4f, 0.001f, 0.12f);
        Tone(out, 0.0f, 0.4f, SINE, 1310.0f, 1290.0f, 0.25f, 0.001f, 0.08f);
        break;
    case 2:
        NoiseBurst(out, 0.0f, 0.4f, 0.8f, 0.07f, 0.85f, seed);
        Tone(out, 0.0f, 0.3f, SINE, 90.0f, 50.0f, 0.5f, 0.001f, 0.08f);
        break;
    case 3:
    case 4:
        NoiseBurst(out, 0.0f, 0.4f, 0.6f, 0.06f, 0.93f, seed);
        Tone(out, 0.0f, 0.3f, TRIANGLE, material == 3 ? 160.0f : 220.0f, 70.0f, 0.4f, 0.002f, 0.07f);
        break;
    case 5:
        for (int i = 0; i < 5; ++i)
            NoiseBurst(out, 0.03f * static_cast<float>(i), 0.03f, 0.4f, 0.008f, 0.1f, seed + static_cast<uint32_t>(i));
        break;
    case 6:
        Tone(out, 0.0f, 0.4f, SQUARE, 1200.0f, 300.0f, 0.2f, 0.001f, 0.1f);
        NoiseBurst(out, 0.0f, 0.2f, 0.3f, 0.05f, 0.0f, seed);
        break;
    case 7:
        NoiseBurst(out, 0.0f, 0.4f, 0.7f, 0.12f, 0.6f, seed);
        Tone(out, 0.02f, 0.2f, SINE, 400.0f, 900.0f, 0.15f, 0.01f, 0.06f);
        break;
    default:
        NoiseBurst(out, 0.0f, 0.2f, 0.6f, 0.03f, 0.5f, seed);
        break;
    }
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> Explosion(float seconds, uint32_t seed)
{
    auto out = Silence(seconds);
    NoiseBurst(out, 0.0f, seconds, 1.0f, seconds * 0.3f, 0.9f, seed);
    NoiseBurst(out, 0.0f, seconds * 0.3f, 0.5f, 0.05f, 0.4f, seed + 1u);
    Tone(out, 0.0f, seconds * 0.6f, SINE, 70.0f, 30.0f, 0.6f, 0.002f, seconds * 0.2f);
    Normalize(out, 0.8f);
    return out;
}

std::vector<float> NoiseLoop(float seconds, float smoothing, float gain, uint32_t seed, float flutter)
{
    auto out = Silence(seconds + 0.5f);
    Noise noise(seed);
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        low += (noise.Next() - low) * (1.0f - smoothing);
        float t = static_cast<float>(i) / kRate;
        float swell = 1.0f + flutter * std::sin(2.0f * kPi * 0.3f * t) * std::sin(2.0f * kPi * 0.11f * t);
        out[i] = gain * low * swell;
    }
    MakeLoop(out, 0.5f);
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> Crackle(float seconds, uint32_t seed)
{
    auto out = NoiseLoop(seconds, 0.97f, 0.3f, seed, 0.5f);
    Noise pops(seed + 9u);
    auto popsOut = Silence(seconds);
    for (float t = 0.0f; t < seconds - 0.1f; t += 0.04f + 0.12f * (pops.Next() + 1.0f))
        NoiseBurst(popsOut, t, 0.03f, 0.8f, 0.005f, 0.2f, pops.state);
    for (size_t i = 0; i < out.size() && i < popsOut.size(); ++i)
        out[i] += popsOut[i];
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> Hum(float seconds)
{
    auto out = Silence(seconds);
    // Whole periods of 55 Hz in the length, so the loop has no seam.
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] = std::sin(2.0f * kPi * 55.0f * t) * 0.3f + std::sin(2.0f * kPi * 110.0f * t) * 0.15f +
                 std::sin(2.0f * kPi * 165.0f * t) * 0.08f;
    }
    Normalize(out, 0.4f);
    return out;
}

// A field in the wind: a soft breeze with a few short bird calls scattered over the loop.
std::vector<float> Meadow(float seconds, uint32_t seed)
{
    auto out = NoiseLoop(seconds, 0.99f, 0.5f, seed, 0.6f);
    Noise calls(seed + 5u);
    for (float t = 0.4f; t < seconds - 0.6f; t += 0.9f + 0.7f * (calls.Next() + 1.0f)) {
        float pitch = 2300.0f + 500.0f * calls.Next();
        Tone(out, t, 0.07f, SINE, pitch, pitch * 1.3f, 0.12f, 0.01f, 0.05f);
        Tone(out, t + 0.11f, 0.09f, SINE, pitch * 1.2f, pitch * 0.9f, 0.1f, 0.01f, 0.06f);
    }
    MakeLoop(out, 0.5f);
    Normalize(out, 0.45f);
    return out;
}

std::vector<float> Whirr(float seconds)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, SAW, 90.0f, 140.0f, 0.3f, 0.03f);
    NoiseBurst(out, 0.0f, seconds, 0.2f, 0.0f, 0.95f, 77u);
    Normalize(out, 0.5f);
    return out;
}

const std::map<std::string, Recipe>& Recipes()
{
    static const std::map<std::string, Recipe> recipes = [] {
        std::map<std::string, Recipe> r;
        r["ui_confirm.wav"] = [] { return Blip(660.0f, 990.0f, 0.2f, SQUARE); };
        r["ui_cancel.wav"] = [] { return Blip(520.0f, 300.0f, 0.2f, SQUARE); };
        r["ui_highlight.wav"] = [] { return Blip(1500.0f, 1500.0f, 0.06f, SINE); };
        r["ui_window_open.wav"] = [] { return Blip(300.0f, 900.0f, 0.3f, TRIANGLE); };
        r["ui_window_close.wav"] = [] { return Blip(900.0f, 300.0f, 0.3f, TRIANGLE); };
        r["ui_slider_tick.wav"] = [] { return Blip(2000.0f, 1800.0f, 0.04f, SINE); };
        r["ui_end_turn.wav"] = [] { return Chime({72, 76, 79}, 0.12f, 0.8f, TRIANGLE); };
        r["ui_victory_sting.wav"] = [] {
            auto out = Chime({60, 64, 67, 72, 76, 79, 84}, 0.25f, 4.0f, SQUARE);
            FadeOut(out, 1.0f);
            return out;
        };
        r["ui_mission_start.wav"] = [] { return Chime({57, 64, 69, 72}, 0.2f, 1.5f, SAW); };
        // The campaign map: pings, region results, the fly in and out, the window of a region,
        // the seismic rumble before the hive breaks through, and the map's sea bed.
        r["ui_map_ping_small.wav"] = [] { return Blip(1200.0f, 1180.0f, 0.25f, SINE); };
        r["ui_map_ping_big.wav"] = [] { return Chime({76, 83}, 0.15f, 0.9f, SINE); };
        r["ui_map_highlight_region.wav"] = [] { return Blip(900.0f, 1100.0f, 0.07f, SINE); };
        r["ui_map_region_secured.wav"] = [] { return Chime({67, 71, 74, 79}, 0.1f, 0.8f, TRIANGLE); };
        r["ui_map_region_lost.wav"] = [] { return Chime({62, 58, 53}, 0.15f, 0.9f, SAW); };
        r["ui_map_flyin.wav"] = [] { return Blip(200.0f, 700.0f, 0.5f, TRIANGLE); };
        r["ui_map_flyout.wav"] = [] { return Blip(700.0f, 200.0f, 0.5f, TRIANGLE); };
        r["ui_map_window_open.wav"] = [] { return Blip(400.0f, 1000.0f, 0.25f, TRIANGLE); };
        r["ui_map_window_close.wav"] = [] { return Blip(1000.0f, 400.0f, 0.25f, TRIANGLE); };
        r["ui_map_seismic.wav"] = [] { return Explosion(1.6f, 910u); };
        r["ui_map_gain_repairs.wav"] = [] { return Chime({72, 79}, 0.1f, 0.5f, SQUARE); };
        r["ui_radio_in.wav"] = [] { return Blip(1800.0f, 2400.0f, 0.08f, SQUARE); };
        r["ui_radio_out.wav"] = [] { return Blip(2400.0f, 1600.0f, 0.08f, SQUARE); };
        r["amb_map.wav"] = [] { return NoiseLoop(6.0f, 0.97f, 0.5f, 920u, 0.5f); };
        for (int m = 0; m < 8; ++m)
            r["impact_hit_" + std::to_string(m) + ".wav"] = [m] { return Hit(m); };
        r["impact_explosion.wav"] = [] { return Explosion(1.2f, 300u); };
        r["weapon_punch.wav"] = [] {
            auto out = Silence(0.5f);
            NoiseBurst(out, 0.0f, 0.15f, 0.4f, 0.05f, 0.5f, 21u);
            Tone(out, 0.08f, 0.4f, SINE, 120.0f, 45.0f, 0.8f, 0.001f, 0.1f);
            Normalize(out, 0.8f);
            return out;
        };
        r["weapon_cannon.wav"] = [] { return Explosion(0.6f, 400u); };
        r["prop_fire_crackle.wav"] = [] { return Crackle(2.0f, 500u); };
        r["prop_waterfall.wav"] = [] { return NoiseLoop(3.0f, 0.5f, 0.5f, 640u, 0.3f); };
        r["unit_move.wav"] = [] { return Whirr(0.4f); };
        r["amb_rain.wav"] = [] { return NoiseLoop(4.0f, 0.2f, 0.4f, 600u, 0.2f); };
        r["amb_wind.wav"] = [] { return NoiseLoop(6.0f, 0.985f, 0.8f, 700u, 0.8f); };
        r["amb_reactor_hum.wav"] = [] { return Hum(2.0f); };
        r["amb_grass.wav"] = [] { return Meadow(8.0f, 820u); };
        // Music: a key, a tempo and a chord walk each; battle tracks run for their bank length.
        r["music_main_menu.wav"] = [] { return Song(20.0f, Style{57, true, 96, {0, 5, 3, 4}, false, true, 11u}, true); };
        r["music_main_menu_start.wav"] = [] {
            return Song(20.0f, Style{69, true, 96, {0, 5, 3, 4}, true, false, 12u}, true);
        };
        r["music_victory_boss.wav"] = [] { return Song(24.0f, Style{60, false, 110, {0, 3, 4, 0}, false, true, 13u}, false); };
        r["music_gameover.wav"] = [] { return Song(9.5f, Style{50, true, 70, {0, 5, 3}, false, false, 14u}, false); };
        r["music_combat_delta.wav"] = [] { return Song(92.0f, Style{52, true, 132, {0, 0, 5, 6}, true, true, 15u}, false); };
        r["music_combat_tarn.wav"] = [] { return Song(104.0f, Style{55, true, 124, {0, 3, 5, 4}, true, true, 16u}, false); };
        r["music_combat_holm.wav"] = [] { return Song(20.0f, Style{50, true, 144, {0, 6, 5, 6}, true, true, 17u}, true); };
        r["music_combat_ridge.wav"] = [] { return Song(88.0f, Style{53, true, 128, {0, 2, 3, 4}, true, true, 18u}, false); };
        r["music_grass_map.wav"] = [] { return Song(20.0f, Style{60, false, 90, {0, 4, 5, 3}, false, true, 19u}, true); };
        r["music_grass_bossmap.wav"] = [] { return Song(20.0f, Style{48, true, 100, {0, 1, 0, 6}, true, false, 20u}, true); };
        r["music_dust_map.wav"] = [] { return Song(20.0f, Style{62, false, 84, {0, 3, 0, 4}, false, true, 21u}, true); };
        r["music_dust_bossmap.wav"] = [] { return Song(20.0f, Style{50, true, 104, {0, 5, 1, 4}, true, false, 22u}, true); };
        return r;
    }();
    return recipes;
}

void PutLE(std::FILE* f, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

}  // namespace

std::vector<std::string> SampleSoundNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Recipes())
        names.push_back(entry.first);
    return names;
}

bool RenderSampleSound(const std::string& name, SoundFile* out)
{
    auto it = Recipes().find(name);
    if (it == Recipes().end())
        return false;
    out->name = name;
    out->samples = it->second();
    return true;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLE(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLE(f, 16, 4);
    PutLE(f, 1, 2);  // PCM
    PutLE(f, 1, 2);  // mono
    PutLE(f, static_cast<uint32_t>(rate), 4);
    PutLE(f, static_cast<uint32_t>(rate * 2), 4);
    PutLE(f, 2, 2);
    PutLE(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLE(f, dataBytes, 4);
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767.0f));
    for (int16_t s : pcm)
        PutLE(f, static_cast<uint16_t>(s), 2);
    bool ok = std::fclose(f) == 0;
    if (!ok)
        error = "cannot finish " + path;
    return ok;
}

bool GenerateSampleSounds(const std::string& folder, std::string& error)
{
    ::mkdir(folder.c_str(), 0755);
    for (const std::string& name : SampleSoundNames()) {
        SoundFile file;
        RenderSampleSound(name, &file);
        if (!WriteWav(folder + "/" + name, file.samples, kRate, error))
            return false;
    }
    return true;
}

}  // namespace soundgen
