/*
 * Synthesizes a fixed set of named game sounds and writes them as 16-bit mono WAV files. Tone and
 * NoiseBurst add layers into a float buffer, the makers above the recipe table combine such layers
 * and end by scaling the peak with Normalize, and Recipes maps each file name to a function that
 * renders it on demand. GenerateSampleSounds walks the names, renders each through
 * RenderSampleSound and hands the samples to WriteWav. Randomness comes only from Noise with fixed
 * seeds, so the order of draws within a maker is part of how a sound comes out.
 */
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
    // Must not be zero: shifts and xors of zero give zero again, and the source would repeat one
    // value forever. The constructor therefore turns seed 0 into 1.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly and map to -1..1: 0 gives -1, and 0xFFFFFF gives
        // 16777215 / 8388607.5 - 1 = 1.
        return static_cast<float>(state & 0xFFFFFF) / 8388607.5f - 1.0f;
    }
};

// Negative lengths become 0, which lets callers pass a remaining time that has run out. Fractions
// of a frame are cut off, so lengths computed in different ways may differ by a frame.
size_t Frames(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

enum Wave { SINE, SQUARE, SAW, TRIANGLE };

// The phase counts cycles, not radians; only its fraction matters, so it may grow without being
// wrapped by the caller. Output stays within -1..1. The triangle starts at -1, passes 0 at a
// quarter cycle, reaches 1 at half and falls back.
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
    // A tone that starts past the end is dropped. The test also keeps the unsigned subtraction
    // below from wrapping around.
    if (first >= out.size())
        return;
    // Shortening the count here, before the loop, makes the glide and the release fit what is left
    // of the buffer, so a tone cut by the end still fades out.
    count = std::min(count, out.size() - first);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Runs from 0 at the first frame to exactly 1 at the last; a single frame would divide by
        // zero, so it stays at f0.
        float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float f = f0 + (f1 - f0) * k;
        // Phase is summed frame by frame because the frequency changes. Multiplying the current
        // frequency by the time instead would bend the pitch further than f1.
        phase += f / kRate;
        // The lower bound keeps an attack of 0 from dividing by zero.
        float env = std::min(1.0f, t / std::max(attack, 1e-4f));
        // Decay is a time constant, not a length: after that many seconds the level is down to
        // about 0.37. Zero or less holds the tone at full level until the release.
        env *= decay > 0.0f ? std::exp(-t / decay) : 1.0f;
        // A short release so that no tone ends with a click.
        float tail = static_cast<float>(count - i) / (0.01f * kRate);
        env *= std::min(1.0f, tail);
        // Adds to what is there, so layers mix in any order. Sums may pass 1 until Normalize
        // brings them down.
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
        // A one-pole low-pass: each frame moves a fraction of the way to the new random value.
        // Smoothing 0 passes the noise unchanged, 0.9 moves a tenth of the distance, and 1 would
        // stay silent at 0.
        low += (noise.Next() - low) * (1.0f - smoothing);
        float env = decay > 0.0f ? std::exp(-t / decay) : 1.0f;
        env *= std::min(1.0f, static_cast<float>(count - i) / (0.01f * kRate));
        // A 2 ms rise from zero, so the burst doesn't begin with a jump. The line above gives it
        // the same 10 ms release as a tone.
        env *= std::min(1.0f, t / 0.002f);
        out[first + i] += gain * env * low;
    }
}

// Blends the end of a piece into its start so that it loops without a seam; the result is
// `fade` seconds shorter.
void MakeLoop(std::vector<float>& samples, float fade)
{
    size_t n = Frames(fade);
    // Leaves a piece alone unless it is longer than two fades. This keeps the blended start and
    // the tail it reads from apart.
    if (samples.size() <= 2 * n)
        return;
    size_t body = samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the weight k is 0, so the new first frame is the one that used to follow the
        // new last frame, and playback runs on across the seam. By the end of the fade the
        // original start has taken over.
        samples[i] = samples[i] * k + samples[body + i] * (1.0f - k);
    }
    // The tail now lives in the start and must go. A piece of 2.5 seconds with a fade of 0.5 ends
    // up 2.0 seconds long.
    samples.resize(body);
}

void FadeOut(std::vector<float>& samples, float seconds)
{
    // A buffer shorter than the fade is faded over its whole length. An empty one gives n = 0, and
    // the loop with its division is skipped.
    size_t n = std::min(samples.size(), Frames(seconds));
    for (size_t i = 0; i < n; ++i)
        samples[samples.size() - n + i] *= 1.0f - static_cast<float>(i) / static_cast<float>(n);
}

// Scales up as well as down, so gains inside a maker set the balance between its layers, while the
// peak given here sets the final level.
void Normalize(std::vector<float>& samples, float peak)
{
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and is left as it is, which also avoids a division by zero.
    if (top > 1e-6f)
        for (float& s : samples)
            s *= peak / top;
}

// --- music ---

struct Style {
    int root;                      // MIDI note of the key
    // Picks the minor or major step table in ScaleNote. Recipes fill this struct by position, so a
    // change in field order would need every Style{...} changed with it.
    bool minor;
    // Divides the length of a beat, so it must be above zero.
    int bpm;
    // Needs at least one entry, because RenderSong repeats it with a modulo by its size. Degrees
    // count from 0, the chord on the key note.
    std::vector<int> progression;  // scale degree of each bar's chord
    bool drums;
    bool arpeggio;
    // Feeds the rests of the arpeggio and the noise of the drums, so it has no effect on a song
    // with neither.
    uint32_t seed;
};

// Turns a scale degree into a MIDI note; degrees outside 0..6 move into neighbouring octaves. In
// major, degree 9 is octave 1, index 2: root + 12 + 4.
int ScaleNote(const Style& style, int degree)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    // Rounds down for negative degrees too, where plain division would round towards zero and
    // leave a negative table index. Degree -1 gives -((6 + 1) / 7) = -1, hence index 6, the last
    // note of the octave below.
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return style.root + octave * 12 + (style.minor ? minor[index] : major[index]);
}

// Fills the buffer bar by bar. The buffer's length alone decides how long the song is, and out
// must already have its full size.
void RenderSong(std::vector<float>& out, const Style& style)
{
    const float beat = 60.0f / static_cast<float>(style.bpm);
    const float bar = beat * 4.0f;
    const float total = static_cast<float>(out.size()) / kRate;
    Noise choice(style.seed);
    // Rounds up, so a partly filled last bar is still played; Tone and NoiseBurst cut it at the
    // end of the buffer.
    int bars = static_cast<int>(std::ceil(total / bar));
    for (int b = 0; b < bars; ++b) {
        const float t0 = static_cast<float>(b) * bar;
        const int degree = style.progression[static_cast<size_t>(b) % style.progression.size()];
        // Pad: the triad, two slightly detuned saws per note.
        for (int k = 0; k < 3; ++k) {
            // Steps of two degrees stack the chord from the scale itself: root 60 in major at
            // degree 0 gives 60, 64 and 67, each raised here by an octave.
            float f = MidiToHz(static_cast<float>(ScaleNote(style, degree + 2 * k) + 12));
            Tone(out, t0, bar, SAW, f, f, 0.025f, 0.3f);
            // A ratio of 1.004 is about 7 cents. The pair drifts in and out of phase, slowly at
            // low notes: at 220 Hz it beats 0.88 times a second.
            Tone(out, t0, bar, SAW, f * 1.004f, f * 1.004f, 0.025f, 0.3f);
        }
        // Bass on every beat (eighths with drums).
        const int steps = style.drums ? 8 : 4;
        // The steps share the bar evenly, and each note sounds for nine tenths of its step so that
        // repeated notes stay apart.
        for (int s = 0; s < steps; ++s) {
            float f = MidiToHz(static_cast<float>(ScaleNote(style, degree) - 12));
            float len = bar / static_cast<float>(steps);
            Tone(out, t0 + len * static_cast<float>(s), len * 0.9f, SQUARE, f, f, 0.06f, 0.004f, len * 0.6f);
        }
        // Arpeggio in eighths with a few rests chosen by the seed.
        if (style.arpeggio) {
            for (int s = 0; s < 8; ++s) {
                // Next is spread over -1..1, so values above 0.75 come up about one time in eight.
                // The source is shared by all bars, so the rests fall differently from bar to bar.
                if (choice.Next() > 0.75f)
                    continue;
                // Each half bar plays chord notes 0, 1, 2, 2: the root, the third, and the fifth
                // twice.
                int tone = (s % 4 == 3) ? 2 : (s % 4);
                float f = MidiToHz(static_cast<float>(ScaleNote(style, degree + 2 * tone) + 24));
                Tone(out, t0 + beat * 0.5f * static_cast<float>(s), beat * 0.45f, TRIANGLE, f, f, 0.07f, 0.004f,
                     beat * 0.3f);
            }
        }
        if (style.drums) {
            for (int s = 0; s < 4; ++s) {
                float t = t0 + beat * static_cast<float>(s);
                // Beats 0 and 2 get a falling sine as the kick, beats 1 and 3 a noise burst whose
                // seed differs from beat to beat.
                if (s % 2 == 0)
                    Tone(out, t, 0.25f, SINE, 110.0f, 40.0f, 0.35f, 0.001f, 0.08f);
                else
                    NoiseBurst(out, t, 0.2f, 0.18f, 0.06f, 0.3f, style.seed + static_cast<uint32_t>(b * 4 + s));
                // A very short, unfiltered tick halfway between beats. Its seed changes only with
                // the bar, so the four ticks of a bar sound alike.
                NoiseBurst(out, t + beat * 0.5f, 0.05f, 0.05f, 0.015f, 0.0f, style.seed * 7u + static_cast<uint32_t>(b));
            }
        }
    }
}

std::vector<float> Song(float seconds, const Style& style, bool loop)
{
    // Loops are rendered a little longer and blended into their start.
    const float fade = 0.5f;
    // For a loop the extra half second is the material that MakeLoop blends in and cuts off again,
    // which brings the result back to the requested length.
    std::vector<float> out(Frames(seconds + (loop ? fade : 0.0f)), 0.0f);
    RenderSong(out, style);
    // A piece that isn't looped fades out over a fifth of its length, at most 3 seconds: 6 seconds
    // fade for 1.2, 64 seconds for 3.
    if (loop)
        MakeLoop(out, fade);
    else
        FadeOut(out, std::min(3.0f, seconds * 0.2f));
    // Comes last because the blend and the fade can both change the peak.
    Normalize(out, 0.7f);
    return out;
}

// --- effects ---

using Recipe = std::function<std::vector<float>()>;

// The empty canvas of the makers. Its size fixes the length of the sound, since Tone and
// NoiseBurst don't grow it.
std::vector<float> Silence(float seconds) { return std::vector<float>(Frames(seconds), 0.0f); }

// One gliding tone that fades with its length: the time constant is 0.4 of it, so the level has
// dropped to about 0.08 when the release sets in.
std::vector<float> Blip(float f0, float f1, float seconds, Wave wave)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, wave, f0, f1, 0.5f, 0.002f, seconds * 0.4f);
    Normalize(out, 0.6f);
    return out;
}

// Notes enter one step apart and each rings to the end of the buffer. Three notes with step 0.1 in
// 0.7 seconds last 0.7, 0.6 and 0.5. The length must exceed the start of the last note, or that
// note is lost.
std::vector<float> Chime(const std::vector<int>& notes, float step, float seconds, Wave wave)
{
    auto out = Silence(seconds);
    for (size_t i = 0; i < notes.size(); ++i) {
        float f = MidiToHz(static_cast<float>(notes[i]));
        Tone(out, step * static_cast<float>(i), seconds - step * static_cast<float>(i), wave, f, f, 0.3f, 0.003f,
             0.25f);
        // The same note an octave up, softer and quicker to die away, brightens the attack.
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
    // Gives each material its own noise. The seed depends on nothing else, so a material renders
    // the same wherever Hit is called.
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
    // Shares the sound of material 3 except for the pitch the thump falls from, 220 Hz instead of
    // 160.
    case 4:
        NoiseBurst(out, 0.0f, 0.4f, 0.6f, 0.06f, 0.93f, seed);
        Tone(out, 0.0f, 0.3f, TRIANGLE, material == 3 ? 160.0f : 220.0f, 70.0f, 0.4f, 0.002f, 0.07f);
        break;
    case 5:
        // Five tiny ticks, 0.03 seconds apart, each with its own seed so that they don't sound
        // like one sample repeated.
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
    // Material 0 and any unknown number land here. The burst fills half the buffer; the rest stays
    // silent.
    default:
        NoiseBurst(out, 0.0f, 0.2f, 0.6f, 0.03f, 0.5f, seed);
        break;
    }
    Normalize(out, 0.7f);
    return out;
}

// Three layers scaled to the length: a long dark noise, a short brighter crack on top and a
// falling low sine. The crack takes the next seed so that it doesn't follow the same noise as the
// body.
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
    // Half a second more than asked, which MakeLoop below takes off again.
    auto out = Silence(seconds + 0.5f);
    Noise noise(seed);
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        low += (noise.Next() - low) * (1.0f - smoothing);
        float t = static_cast<float>(i) / kRate;
        // Two slow sines of different rates multiply, so the swelling doesn't repeat in an obvious
        // rhythm. Their product stays within -1..1: a flutter of 0.9 moves the level between 0.1
        // and 1.9, and any value below 1 keeps it positive.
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
    // Next + 1 lies in 0..2, so pops follow each other after 0.04 to 0.28 seconds. Stopping 0.1
    // seconds early lets the last one finish before the loop's seam. The generator's current state
    // serves as the seed, so the pops differ.
    for (float t = 0.0f; t < seconds - 0.1f; t += 0.04f + 0.12f * (pops.Next() + 1.0f))
        NoiseBurst(popsOut, t, 0.03f, 0.8f, 0.005f, 0.2f, pops.state);
    // Both limits are needed because the two lengths are computed along different paths and may
    // differ by a frame.
    for (size_t i = 0; i < out.size() && i < popsOut.size(); ++i)
        out[i] += popsOut[i];
    Normalize(out, 0.5f);
    return out;
}

// Doesn't call MakeLoop, so the length has to suit the pitch: 2.0 seconds hold 110, 220 and 330
// whole cycles of the three sines.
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
    // Calls start 0.9 to 2.3 seconds apart, and the next line draws a pitch between 1800 and 2800
    // Hz for each.
    for (float t = 0.4f; t < seconds - 0.6f; t += 0.9f + 0.7f * (calls.Next() + 1.0f)) {
        float pitch = 2300.0f + 500.0f * calls.Next();
        Tone(out, t, 0.07f, SINE, pitch, pitch * 1.3f, 0.12f, 0.01f, 0.05f);
        Tone(out, t + 0.11f, 0.09f, SINE, pitch * 1.2f, pitch * 0.9f, 0.1f, 0.01f, 0.06f);
    }
    // The calls were added after the bed's own blend, so the mix is blended once more; a call that
    // crosses the seam carries on at the start. This takes off another half second: 8.0 seconds
    // asked become 7.5.
    MakeLoop(out, 0.5f);
    Normalize(out, 0.45f);
    return out;
}

std::vector<float> Whirr(float seconds)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, SAW, 90.0f, 140.0f, 0.3f, 0.03f);
    // A decay of 0 keeps the noise at one level under the rising tone for the whole sound.
    NoiseBurst(out, 0.0f, seconds, 0.2f, 0.0f, 0.95f, 77u);
    Normalize(out, 0.5f);
    return out;
}

// A sweep of filtered noise (a whoosh): the smoothing moves from `from` to `to` over the sound.
std::vector<float> Whoosh(float seconds, float from, float to, uint32_t seed)
{
    auto out = Silence(seconds);
    Noise noise(seed);
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float k = static_cast<float>(i) / static_cast<float>(out.size());
        // Higher smoothing is darker, so a sweep from 0.95 to 0.6 opens up and one from 0.6 to
        // 0.95 closes down.
        float smoothing = from + (to - from) * k;
        low += (noise.Next() - low) * (1.0f - smoothing);
        // Half a sine wave as the envelope: silent at the start, loudest in the middle and nearly
        // silent at the end, so no separate release is needed.
        out[i] = low * std::sin(kPi * k);
    }
    Normalize(out, 0.5f);
    return out;
}

// A low buzz that says no.
std::vector<float> Buzz(float f, float seconds)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, SQUARE, f, f, 0.3f, 0.002f, seconds * 0.6f);
    // A second voice a fifth above, sinking slightly, roughens the sound: for 110 Hz it goes from
    // 165 to 163.9 Hz.
    Tone(out, 0.0f, seconds, SAW, f * 1.5f, f * 1.49f, 0.2f, 0.002f, seconds * 0.6f);
    Normalize(out, 0.55f);
    return out;
}

// A hit of one body: a pitched thump under a noise crack (darker with higher smoothing).
std::vector<float> Thud(float seconds, float f0, float f1, float smoothing, uint32_t seed)
{
    auto out = Silence(seconds);
    // The noise fades a little faster than the tone below it (0.2 against 0.25 of the length), so
    // the pitch is what lingers.
    NoiseBurst(out, 0.0f, seconds, 0.6f, seconds * 0.2f, smoothing, seed);
    Tone(out, 0.0f, seconds, SINE, f0, f1, 0.7f, 0.001f, seconds * 0.25f);
    Normalize(out, 0.75f);
    return out;
}

// Water, lava or acid: a burst of dark noise with bubbles rising after it.
std::vector<float> Splash(float seconds, float bubble, uint32_t seed)
{
    auto out = Silence(seconds);
    NoiseBurst(out, 0.0f, seconds, 0.7f, seconds * 0.3f, 0.7f, seed);
    Noise bubbles(seed + 3u);
    // Bubbles start 0.05 to 0.13 seconds apart. The limit leaves room for the last one, which
    // lasts 0.06 seconds.
    for (float t = 0.05f; t < seconds - 0.08f; t += 0.05f + 0.04f * (bubbles.Next() + 1.0f)) {
        // Varies the pitch by up to 30 percent either way: a bubble of 500 gives 350 to 650 Hz,
        // and each then rises to 1.8 times its start.
        float f = bubble * (1.0f + 0.3f * bubbles.Next());
        Tone(out, t, 0.06f, SINE, f, f * 1.8f, 0.15f, 0.005f, 0.03f);
    }
    Normalize(out, 0.7f);
    return out;
}

// Something brittle giving way: a run of short bright cracks, each softer than the one before (the
// first break is the loudest).
std::vector<float> Crack(float seconds, int pieces, float smoothing, uint32_t seed)
{
    auto out = Silence(seconds);
    Noise when(seed);
    for (int i = 0; i < pieces; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(std::max(1, pieces));
        // The first crack falls exactly at 0; later ones are spread over the first 60 percent with
        // up to 0.02 seconds of jitter. Four pieces in 0.4 seconds start near 0, 0.06, 0.12 and
        // 0.18, with gains 0.6, 0.51, 0.42 and 0.33.
        float t = i == 0 ? 0.0f : seconds * 0.6f * k + 0.01f * (when.Next() + 1.0f);
        NoiseBurst(out, t, 0.08f, 0.6f * (1.0f - 0.6f * k), 0.015f, smoothing, seed + static_cast<uint32_t>(i) * 13u);
    }
    Normalize(out, 0.7f);
    return out;
}

// A pilot's radio call: a few syllables of a buzzy voice with a vowel-like filter, pitched per pilot.
std::vector<float> Chatter(float pitch, int syllables, uint32_t seed)
{
    const float step = 0.13f;
    // One step per syllable and a short rest at the end: five syllables make 0.65 + 0.15 = 0.8
    // seconds.
    auto out = Silence(step * static_cast<float>(syllables) + 0.15f);
    Noise shape(seed);
    for (int i = 0; i < syllables; ++i) {
        // Each syllable draws three numbers in turn: its pitch, where that pitch glides to, and
        // the vowel tone. An extra draw would change everything after it.
        float f = pitch * (1.0f + 0.12f * shape.Next());
        float t = step * static_cast<float>(i);
        Tone(out, t, step * 0.9f, SAW, f, f * (1.0f + 0.1f * shape.Next()), 0.25f, 0.01f, 0.08f);
        // Lies between 600 and 1600 Hz whatever the voice's own pitch, which makes the syllables
        // differ like vowels.
        float formant = 600.0f + 500.0f * (shape.Next() + 1.0f);
        Tone(out, t, step * 0.9f, SINE, formant, formant * 0.9f, 0.15f, 0.01f, 0.06f);
    }
    NoiseBurst(out, 0.0f, static_cast<float>(out.size()) / kRate, 0.04f, 0.0f, 0.0f, seed + 1u);
    Normalize(out, 0.55f);
    return out;
}

// A bubbling bed: a low rumble with slow pops, for the lava and the volcano.
std::vector<float> Rumble(float seconds, float pops, uint32_t seed)
{
    auto out = NoiseLoop(seconds, 0.995f, 0.8f, seed, 0.4f);
    Noise when(seed + 7u);
    auto popsOut = Silence(seconds);
    // The gap is 0.5 to 1.5 times pops, so pops is the average spacing in seconds: 1.2 gives gaps
    // from 0.6 to 1.8.
    for (float t = 0.2f; t < seconds - 0.3f; t += pops * (0.5f + 0.5f * (when.Next() + 1.0f))) {
        float f = 90.0f + 60.0f * (when.Next() + 1.0f);
        Tone(popsOut, t, 0.15f, SINE, f, f * 2.0f, 0.2f, 0.01f, 0.05f);
    }
    for (size_t i = 0; i < out.size() && i < popsOut.size(); ++i)
        out[i] += popsOut[i];
    Normalize(out, 0.4f);
    return out;
}

// Two voices gliding together, the second slightly detuned so that they beat (a warble, a cry).
std::vector<float> DetunedGlide(float seconds, Wave wave, float f0, float f1, float detune, float attack, float decay,
                                float peak)
{
    auto out = Silence(seconds);
    Tone(out, 0.0f, seconds, wave, f0, f1, 0.3f, attack, decay);
    // The beat follows the distance between the voices: at 300 Hz a detune of 1.023 puts them 6.9
    // Hz apart, at 600 Hz 13.8.
    Tone(out, 0.0f, seconds, wave, f0 * detune, f1 * detune, 0.25f, attack, decay);
    Normalize(out, peak);
    return out;
}

// Lays b over a, starting at `at` seconds. The first sound is taken by value, so the caller's
// buffer stays unchanged, and it grows when b reaches past its end: 0.8 seconds with a 0.5 second
// sound at 0.6 become 1.1.
std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float at)
{
    size_t first = Frames(at);
    if (a.size() < first + b.size())
        a.resize(first + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        a[first + i] += b[i];
    Normalize(a, 0.8f);
    return a;
}

// The game's sounds beyond the first samples: the battle and map interface, the board's props, the
// units' own sounds, weapons, pilots' radio calls, the remaining music and ambience. Sounds of one
// family share a maker so that they stay recognisable: interface cues are short blips and chimes,
// impacts short and percussive, music loops or runs for its bank length, ambience soft loops.
void AddGameSounds(std::map<std::string, Recipe>& r)
{
    // Battle interface.
    r["ui_battle_select.wav"] = [] { return Blip(700.0f, 1050.0f, 0.12f, SQUARE); };
    r["ui_battle_highlight.wav"] = [] { return Blip(1300.0f, 1350.0f, 0.05f, SINE); };
    r["ui_battle_unhighlight.wav"] = [] { return Blip(1150.0f, 950.0f, 0.05f, SINE); };
    // The two turn cues share their timing and differ in direction: 67, 72, 76 climbs, while 64,
    // 60, 55 descends.
    r["ui_battle_player_turn.wav"] = [] { return Chime({67, 72, 76}, 0.1f, 0.7f, TRIANGLE); };
    r["ui_battle_enemy_turn.wav"] = [] { return Chime({64, 60, 55}, 0.1f, 0.7f, SAW); };
    r["ui_battle_warning.wav"] = [] { return Chime({81, 76, 81}, 0.12f, 0.5f, SQUARE); };
    r["ui_battle_pod_warning.wav"] = [] { return Chime({74, 81, 74, 81}, 0.09f, 0.6f, TRIANGLE); };
    r["ui_battle_resisted.wav"] = [] { return Chime({72, 79}, 0.08f, 0.5f, TRIANGLE); };
    r["ui_battle_planned.wav"] = [] { return Blip(520.0f, 430.0f, 0.15f, TRIANGLE); };
    r["ui_battle_objective_up.wav"] = [] { return Chime({72, 76}, 0.08f, 0.4f, SINE); };
    r["ui_battle_objective_down.wav"] = [] { return Chime({72, 67}, 0.08f, 0.4f, SINE); };
    r["ui_battle_boost.wav"] = [] { return Chime({76, 79, 84}, 0.06f, 0.5f, SINE); };
    r["ui_battle_boost_off.wav"] = [] { return Chime({79, 72}, 0.06f, 0.4f, SINE); };
    r["ui_battle_alarm.wav"] = [] { return Chime({57, 56, 55}, 0.15f, 0.9f, SAW); };
    r["ui_battle_undo.wav"] = [] { return Blip(900.0f, 500.0f, 0.2f, TRIANGLE); };
    r["ui_battle_go.wav"] = [] { return Chime({69, 76}, 0.1f, 0.5f, SQUARE); };
    r["ui_battle_complete.wav"] = [] { return Chime({67, 71, 74, 79, 83}, 0.1f, 1.2f, TRIANGLE); };
    r["ui_battle_failed.wav"] = [] { return Chime({67, 63, 58}, 0.15f, 1.0f, SAW); };
    r["ui_battle_psion.wav"] = [] { return DetunedGlide(0.6f, SINE, 300.0f, 600.0f, 1.023f, 0.05f, 0.3f, 0.55f); };
    r["ui_battle_points.wav"] = [] { return Chime({84, 88}, 0.05f, 0.35f, SINE); };
    // General interface.
    r["ui_invalid.wav"] = [] { return Buzz(110.0f, 0.2f); };
    r["ui_pause.wav"] = [] { return Blip(800.0f, 600.0f, 0.1f, TRIANGLE); };
    r["ui_reward.wav"] = [] { return Chime({72, 76, 79, 84}, 0.08f, 1.0f, TRIANGLE); };
    r["ui_start_game.wav"] = [] { return Chime({60, 67, 72}, 0.12f, 0.9f, SAW); };
    // The two slides are mirror images: sliding in goes from dark to bright, sliding out from
    // bright to dark.
    r["ui_slide_in.wav"] = [] { return Whoosh(0.35f, 0.95f, 0.6f, 1001u); };
    r["ui_slide_out.wav"] = [] { return Whoosh(0.35f, 0.6f, 0.95f, 1002u); };
    // Campaign map and the upgrade screen.
    r["ui_map_coin.wav"] = [] { return Chime({84, 91}, 0.05f, 0.35f, SQUARE); };
    r["ui_map_gain.wav"] = [] { return Chime({72, 79, 84}, 0.07f, 0.6f, SINE); };
    r["ui_map_core_add.wav"] = [] { return Blip(600.0f, 1200.0f, 0.15f, SQUARE); };
    r["ui_map_core_remove.wav"] = [] { return Blip(1200.0f, 600.0f, 0.15f, SQUARE); };
    r["ui_map_equip.wav"] = [] {
        auto out = Thud(0.15f, 500.0f, 300.0f, 0.2f, 1010u);
        return Mix(out, Blip(1400.0f, 1400.0f, 0.05f, SINE), 0.05f);
    };
    r["ui_map_unequip.wav"] = [] { return Thud(0.15f, 300.0f, 200.0f, 0.4f, 1011u); };
    r["ui_map_deceased.wav"] = [] { return Chime({62, 57, 53, 50}, 0.25f, 1.6f, TRIANGLE); };
    r["ui_map_repair.wav"] = [] { return Crack(0.4f, 6, 0.1f, 1012u); };
    r["ui_map_hq.wav"] = [] { return Chime({64, 71}, 0.12f, 0.5f, TRIANGLE); };
    // Impacts.
    r["impact_acid.wav"] = [] { return Mix(Thud(0.25f, 180.0f, 90.0f, 0.5f, 1020u), Whoosh(0.3f, 0.1f, 0.3f, 1021u), 0.03f); };
    r["impact_claw.wav"] = [] { return Crack(0.25f, 3, 0.3f, 1022u); };
    r["impact_fire.wav"] = [] { return Mix(Thud(0.3f, 150.0f, 60.0f, 0.8f, 1023u), Whoosh(0.35f, 0.9f, 0.7f, 1024u), 0.0f); };
    r["impact_ice.wav"] = [] {
        auto out = Crack(0.3f, 4, 0.05f, 1025u);
        // Crack has already scaled its result, so a tone added on top calls for another Normalize.
        Tone(out, 0.0f, 0.3f, SINE, 2400.0f, 2300.0f, 0.2f, 0.001f, 0.08f);
        Normalize(out, 0.7f);
        return out;
    };
    r["impact_punch.wav"] = [] { return Thud(0.3f, 140.0f, 50.0f, 0.6f, 1026u); };
    r["impact_web.wav"] = [] { return Thud(0.25f, 260.0f, 180.0f, 0.95f, 1027u); };
    r["impact_explosion_large.wav"] = [] { return Explosion(1.6f, 1028u); };
    // The board's props.
    r["prop_building_destroyed.wav"] = [] { return Mix(Explosion(1.2f, 1030u), Crack(0.8f, 8, 0.6f, 1031u), 0.2f); };
    r["prop_building_damaged.wav"] = [] { return Mix(Thud(0.5f, 90.0f, 50.0f, 0.8f, 1032u), Crack(0.4f, 4, 0.6f, 1033u), 0.1f); };
    r["prop_water_splash.wav"] = [] { return Splash(0.7f, 500.0f, 1034u); };
    r["prop_water_splash_small.wav"] = [] { return Splash(0.35f, 700.0f, 1035u); };
    r["prop_lava_splash.wav"] = [] { return Splash(0.8f, 200.0f, 1036u); };
    r["prop_acid_splash.wav"] = [] { return Splash(0.5f, 900.0f, 1037u); };
    r["prop_ice_break.wav"] = [] { return Crack(0.5f, 7, 0.05f, 1038u); };
    r["prop_freezing.wav"] = [] {
        auto out = Whoosh(0.6f, 0.3f, 0.05f, 1039u);
        // Starts at 0.1 and runs 0.5 seconds, ending together with the 0.6 second sweep beneath
        // it.
        Tone(out, 0.1f, 0.5f, SINE, 1800.0f, 2600.0f, 0.1f, 0.05f, 0.3f);
        Normalize(out, 0.55f);
        return out;
    };
    r["prop_fire.wav"] = [] { return Whoosh(0.5f, 0.97f, 0.8f, 1040u); };
    r["prop_forest_fire.wav"] = [] { return Mix(Whoosh(0.9f, 0.98f, 0.85f, 1041u), Crack(0.6f, 5, 0.3f, 1042u), 0.1f); };
    r["prop_smoke.wav"] = [] { return Whoosh(0.8f, 0.99f, 0.97f, 1043u); };
    r["prop_electric_smoke.wav"] = [] {
        auto out = Whoosh(0.5f, 0.97f, 0.97f, 1044u);
        Tone(out, 0.0f, 0.5f, SQUARE, 60.0f, 60.0f, 0.15f, 0.01f, 0.2f);
        for (int i = 0; i < 4; ++i)
            NoiseBurst(out, 0.1f * static_cast<float>(i), 0.02f, 0.5f, 0.005f, 0.0f, 1045u + static_cast<uint32_t>(i));
        Normalize(out, 0.6f);
        return out;
    };
    r["prop_shield_on.wav"] = [] { return Blip(300.0f, 1200.0f, 0.4f, SINE); };
    r["prop_shield_off.wav"] = [] { return Mix(Blip(1200.0f, 200.0f, 0.4f, SQUARE), Crack(0.2f, 2, 0.0f, 1046u), 0.0f); };
    r["prop_ground_crack.wav"] = [] { return Crack(0.4f, 4, 0.7f, 1047u); };
    r["prop_ground_break.wav"] = [] { return Mix(Thud(0.7f, 70.0f, 30.0f, 0.9f, 1048u), Crack(0.5f, 6, 0.7f, 1049u), 0.05f); };
    r["prop_mountain_crack.wav"] = [] { return Crack(0.5f, 5, 0.85f, 1050u); };
    r["prop_mountain_break.wav"] = [] { return Mix(Explosion(1.0f, 1051u), Crack(0.7f, 9, 0.85f, 1052u), 0.1f); };
    r["prop_pod_incoming.wav"] = [] { return Whoosh(1.0f, 0.3f, 0.95f, 1053u); };
    r["prop_pod_impact.wav"] = [] { return Thud(0.6f, 120.0f, 40.0f, 0.8f, 1054u); };
    r["prop_pod_destroyed.wav"] = [] { return Explosion(0.8f, 1055u); };
    r["prop_pod_recovered.wav"] = [] { return Chime({76, 83, 88}, 0.06f, 0.5f, SINE); };
    r["prop_teleport.wav"] = [] {
        auto out = Blip(200.0f, 2000.0f, 0.5f, SINE);
        // The falling voice enters 0.1 seconds late and lasts 0.4, so both glides cross and end
        // together.
        return Mix(out, Blip(2000.0f, 200.0f, 0.4f, TRIANGLE), 0.1f);
    };
    r["prop_bomb_beep.wav"] = [] { return Blip(1760.0f, 1760.0f, 0.12f, SQUARE); };
    // Note 93 is 1760 Hz, the pitch of the single beep above, here struck three times.
    r["prop_bomb_beep_end.wav"] = [] { return Chime({93, 93, 93}, 0.08f, 0.5f, SQUARE); };
    r["prop_bomb_explode.wav"] = [] { return Explosion(2.5f, 1056u); };
    r["prop_warp.wav"] = [] { return Mix(Blip(100.0f, 1600.0f, 1.0f, SAW), Whoosh(1.0f, 0.95f, 0.3f, 1057u), 0.0f); };
    r["prop_mite_knockoff.wav"] = [] { return Thud(0.2f, 400.0f, 250.0f, 0.5f, 1058u); };
    r["prop_snow_storm.wav"] = [] { return Whoosh(1.2f, 0.5f, 0.9f, 1059u); };
    r["prop_falling.wav"] = [] { return Whoosh(0.7f, 0.8f, 0.99f, 1060u); };
    r["prop_heavy_impact.wav"] = [] { return Thud(0.7f, 80.0f, 30.0f, 0.9f, 1061u); };
    // Units: every mech and every enemy names its own events under its sound folder; the mechs
    // share one set of metal sounds and the enemies one set of creature sounds.
    r["mech_move.wav"] = [] { return Whirr(0.5f); };
    r["mech_attack.wav"] = [] { return Blip(220.0f, 440.0f, 0.25f, SAW); };
    r["mech_hurt.wav"] = [] { return Hit(1); };
    r["mech_death.wav"] = [] { return Mix(Explosion(1.0f, 1070u), Hit(1), 0.0f); };
    r["mech_land.wav"] = [] { return Thud(0.5f, 90.0f, 35.0f, 0.85f, 1071u); };
    r["mech_land_swell.wav"] = [] { return Mix(Whoosh(0.8f, 0.99f, 0.7f, 1072u), Thud(0.5f, 90.0f, 35.0f, 0.85f, 1073u), 0.6f); };
    r["enemy_move.wav"] = [] {
        auto out = Silence(0.45f);
        for (int i = 0; i < 6; ++i)
            NoiseBurst(out, 0.07f * static_cast<float>(i), 0.04f, 0.4f, 0.01f, 0.6f, 1080u + static_cast<uint32_t>(i));
        Normalize(out, 0.5f);
        return out;
    };
    r["enemy_attack.wav"] = [] { return Mix(Blip(400.0f, 150.0f, 0.3f, SAW), Whoosh(0.25f, 0.7f, 0.9f, 1081u), 0.0f); };
    r["enemy_hurt.wav"] = [] { return DetunedGlide(0.35f, SAW, 900.0f, 500.0f, 1.035f, 0.005f, 0.12f, 0.6f); };
    r["enemy_death.wav"] = [] {
        auto out = Silence(0.8f);
        Tone(out, 0.0f, 0.8f, SAW, 600.0f, 90.0f, 0.3f, 0.005f, 0.3f);
        NoiseBurst(out, 0.0f, 0.8f, 0.5f, 0.2f, 0.92f, 1082u);
        Normalize(out, 0.7f);
        return out;
    };
    r["enemy_land.wav"] = [] { return Thud(0.35f, 160.0f, 70.0f, 0.9f, 1083u); };
    r["enemy_fall.wav"] = [] { return Mix(Blip(700.0f, 120.0f, 0.7f, TRIANGLE), Thud(0.3f, 90.0f, 40.0f, 0.9f, 1084u), 0.6f); };
    r["enemy_unweb.wav"] = [] { return Crack(0.3f, 5, 0.9f, 1085u); };
    // Weapons.
    r["weapon_ramfist.wav"] = [] { return Mix(Whoosh(0.3f, 0.9f, 0.6f, 1090u), Thud(0.3f, 120.0f, 45.0f, 0.5f, 1091u), 0.15f); };
    r["weapon_railbolt.wav"] = [] {
        auto out = Blip(3000.0f, 800.0f, 0.4f, SAW);
        return Mix(out, Whoosh(0.4f, 0.2f, 0.8f, 1092u), 0.0f);
    };
    r["weapon_lobber.wav"] = [] { return Mix(Thud(0.4f, 200.0f, 80.0f, 0.7f, 1093u), Whoosh(0.6f, 0.7f, 0.95f, 1094u), 0.05f); };
    r["weapon_electric_whip.wav"] = [] {
        auto out = Silence(0.5f);
        for (int i = 0; i < 8; ++i)
            NoiseBurst(out, 0.05f * static_cast<float>(i), 0.04f, 0.6f, 0.01f, 0.0f, 1095u + static_cast<uint32_t>(i));
        Tone(out, 0.0f, 0.5f, SQUARE, 120.0f, 180.0f, 0.2f, 0.005f, 0.2f);
        Normalize(out, 0.65f);
        return out;
    };
    r["weapon_healing_smoke.wav"] = [] {
        auto out = Whoosh(0.8f, 0.98f, 0.95f, 1096u);
        return Mix(out, Chime({79, 84}, 0.1f, 0.5f, SINE), 0.2f);
    };
    // Pilots' radio calls, one voice each.
    r["voice_veteran.wav"] = [] { return Chatter(110.0f, 5, 1100u); };
    // Voices are told apart by pitch, number of syllables and seed; six syllables last 0.93
    // seconds.
    r["voice_drone.wav"] = [] { return Chatter(260.0f, 6, 1101u); };
    r["voice_courier.wav"] = [] { return Chatter(190.0f, 4, 1102u); };
    r["voice_welder.wav"] = [] { return Chatter(140.0f, 4, 1103u); };
    r["voice_soldier.wav"] = [] { return Chatter(170.0f, 5, 1104u); };
    // Music: the final island's map and battle, the ending, a mission's short victory and the
    // tutorial's end.
    r["music_ending.wav"] = [] { return Song(20.0f, Style{55, false, 80, {0, 5, 3, 4}, false, true, 23u}, true); };
    // At 140 bpm a bar lasts about 1.71 seconds, so 64 seconds end inside the 38th bar, under the
    // final fade.
    r["music_final_boss.wav"] = [] { return Song(64.0f, Style{48, true, 140, {0, 1, 5, 6}, true, true, 24u}, false); };
    r["music_victory.wav"] = [] { return Song(6.0f, Style{60, false, 120, {0, 4}, true, true, 25u}, false); };
    r["music_tutorial_end.wav"] = [] { return Song(5.0f, Style{65, false, 100, {0, 3}, false, true, 26u}, false); };
    // Ambience.
    r["amb_sand.wav"] = [] { return NoiseLoop(6.0f, 0.975f, 0.6f, 1110u, 0.9f); };
    r["amb_hangar.wav"] = [] {
        // Both parts are 2 second loops, so their sum loops as well.
        auto out = Hum(2.0f);
        auto air = NoiseLoop(2.0f, 0.99f, 0.3f, 1111u, 0.0f);
        for (size_t i = 0; i < out.size() && i < air.size(); ++i)
            out[i] += 0.5f * air[i];
        Normalize(out, 0.35f);
        return out;
    };
    r["amb_volcano.wav"] = [] { return Rumble(6.0f, 1.2f, 1112u); };
    // The same bed as the volcano with pops three times as close, 0.2 to 0.6 seconds apart.
    r["amb_lava.wav"] = [] { return Rumble(6.0f, 0.4f, 1113u); };
}

// Built once, on the first call, and shared from then on. The table stores functions, so listing
// the names renders nothing.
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
            // Applied after Chime has set the peak, so only the last second gets quieter.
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
        // The numbers 0 to 7 are Hit's materials. Each function copies m, because it runs long
        // after the loop variable is gone.
        for (int m = 0; m < 8; ++m)
            r["impact_hit_" + std::to_string(m) + ".wav"] = [m] { return Hit(m); };
        r["impact_explosion.wav"] = [] { return Explosion(1.2f, 300u); };
        r["weapon_punch.wav"] = [] {
            auto out = Silence(0.5f);
            NoiseBurst(out, 0.0f, 0.15f, 0.4f, 0.05f, 0.5f, 21u);
            // The thump enters 0.08 seconds after the noise, and its 0.4 seconds still fit the
            // half second buffer.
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
        // Same tempo, length and chords as the main menu track, twelve semitones higher and with
        // drums instead of the arpeggio, so the two match bar for bar. At 96 bpm a bar takes 2.5
        // seconds: eight bars, two rounds of the chords.
        r["music_main_menu_start.wav"] = [] {
            return Song(20.0f, Style{69, true, 96, {0, 5, 3, 4}, true, false, 12u}, true);
        };
        r["music_victory_boss.wav"] = [] { return Song(24.0f, Style{60, false, 110, {0, 3, 4, 0}, false, true, 13u}, false); };
        // Pad and bass only. A bar takes about 3.4 seconds, so each of the three chords is heard
        // once, the last one cut short.
        r["music_gameover.wav"] = [] { return Song(9.5f, Style{50, true, 70, {0, 5, 3}, false, false, 14u}, false); };
        r["music_combat_delta.wav"] = [] { return Song(92.0f, Style{52, true, 132, {0, 0, 5, 6}, true, true, 15u}, false); };
        r["music_combat_tarn.wav"] = [] { return Song(104.0f, Style{55, true, 124, {0, 3, 5, 4}, true, true, 16u}, false); };
        r["music_combat_holm.wav"] = [] { return Song(20.0f, Style{50, true, 144, {0, 6, 5, 6}, true, true, 17u}, true); };
        r["music_combat_ridge.wav"] = [] { return Song(88.0f, Style{53, true, 128, {0, 2, 3, 4}, true, true, 18u}, false); };
        r["music_grass_map.wav"] = [] { return Song(20.0f, Style{60, false, 90, {0, 4, 5, 3}, false, true, 19u}, true); };
        r["music_grass_bossmap.wav"] = [] { return Song(20.0f, Style{48, true, 100, {0, 1, 0, 6}, true, false, 20u}, true); };
        r["music_dust_map.wav"] = [] { return Song(20.0f, Style{62, false, 84, {0, 3, 0, 4}, false, true, 21u}, true); };
        r["music_dust_bossmap.wav"] = [] { return Song(20.0f, Style{50, true, 104, {0, 5, 1, 4}, true, false, 22u}, true); };
        // Runs last and assigns by name, so a name given in both places would keep the recipe from
        // AddGameSounds.
        AddGameSounds(r);
        return r;
    }();
    return recipes;
}

// Writes the lowest byte first whatever the machine's own byte order: 0x1234 in two bytes becomes
// 34 12.
void PutLE(std::FILE* f, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

}  // namespace

// The names come out in the map's sorted order.
std::vector<std::string> SampleSoundNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Recipes())
        names.push_back(entry.first);
    return names;
}

// An unknown name returns false and leaves out untouched. A known one is rendered anew on each
// call; out must point to a SoundFile.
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
    // The RIFF size leaves out its own 8 byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Three samples give 6 data bytes and a size of 42.
    PutLE(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLE(f, 16, 4);
    PutLE(f, 1, 2);  // PCM
    PutLE(f, 1, 2);  // mono
    PutLE(f, static_cast<uint32_t>(rate), 4);
    // Bytes per second; the next two fields are the bytes per frame and the bits per sample. All
    // three follow from 16-bit mono and must change together with it.
    PutLE(f, static_cast<uint32_t>(rate * 2), 4);
    PutLE(f, 2, 2);
    PutLE(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLE(f, dataBytes, 4);
    std::vector<int16_t> pcm(samples.size());
    // Limits each sample to -1..1 before scaling, so the rounded value fits 16 bits: 0.5 becomes
    // 16384 and -1 becomes -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767.0f));
    for (int16_t s : pcm)
        PutLE(f, static_cast<uint16_t>(s), 2);
    // Closing writes out what is still buffered and can fail, for example on a full disk, so its
    // result decides the return value.
    bool ok = std::fclose(f) == 0;
    if (!ok)
        error = "cannot finish " + path;
    return ok;
}

bool GenerateSampleSounds(const std::string& folder, std::string& error)
{
    ::mkdir(folder.c_str(), 0755);
    // The result of mkdir is ignored because the folder may already exist; if it couldn't be made,
    // the first WriteWav fails and reports it. Files written before a failure stay in place.
    for (const std::string& name : SampleSoundNames()) {
        SoundFile file;
        RenderSampleSound(name, &file);
        if (!WriteWav(folder + "/" + name, file.samples, kRate, error))
            return false;
    }
    return true;
}

}  // namespace soundgen
