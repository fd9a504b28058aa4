// Synthesises the game's sound effects as the mixer plays them: unsigned 8-bit mono WAV
// files at 11025 Hz, one folder per sound style.
// Usage: gen_sounds <output directory>   (writes <dir>/default/*.wav and <dir>/chiptune/*.wav)
//
// Every sound starts and ends on silence through short fades, so none clicks, and peaks
// stay near a third of full scale, so a few sounds mixed together do not clip.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound.h"

namespace {

constexpr int RATE = MIXER_RATE;
// wave_at and add_bell drop every partial at or above this, about 4961 Hz at 11025 Hz.
constexpr double NYQUIST_GUARD = 0.45 * RATE;  // partials above this would alias
constexpr double PI = 3.14159265358979323846;

using Signal = std::vector<float>;

// The sample count is truncated: 0.035 s gives 385 samples.
Signal silence(double seconds) { return Signal(static_cast<size_t>(seconds * RATE), 0.0f); }

// Equal-tempered pitch: semitones from A4 (440 Hz).
double note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }
// Offsets count semitones from A4, so note(3) is about 523.25 Hz and note(-9) about 261.6 Hz.
const double C4 = note(-9), Eb4 = note(-6), E4 = note(-5), G4 = note(-2), A4 = note(0),
             C5 = note(3), Eb5 = note(6), E5 = note(7), G5 = note(10), C6 = note(15), E6 = note(19),
             G6 = note(22), C7 = note(27);

// Deterministic noise, so every build writes the same files.
struct Noise {
    // An xorshift32 from a fixed seed; a zero state would stay zero, so the seed must be nonzero.
    // next maps the 32-bit state onto [-1, 1).
    uint32_t state = 0x2545F491u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

enum class Wave { sine, square, triangle };

// One cycle of a band-limited wave at `phase` (in cycles), built from the partials of
// `freq` that stay below the guard frequency.
double wave_at(Wave wave, double phase, double freq) {
    const double w = 2.0 * PI * phase;
    if (wave == Wave::sine) return std::sin(w);
    double sum = 0.0;
    // Only odd harmonics are summed: the square with amplitude 1/n, the triangle with 1/n² and a
    // sign that (n / 2) % 2 flips at n = 3, 7, 11 and so on. A pitch at or above the guard gets no
    // partial and gives 0.
    for (int n = 1; n * freq < NYQUIST_GUARD; n += 2) {
        if (wave == Wave::square)
            sum += std::sin(n * w) / n * (4.0 / PI);
        else
            sum += ((n / 2) % 2 ? -1.0 : 1.0) * std::sin(n * w) / (n * n) * (8.0 / (PI * PI));
    }
    return sum;
}

// Raised-cosine ramp from 0 to 1 over `length` seconds.
double ramp(double t, double length) {
    // A length of 0 or less means no ramp; past the ramp the gain stays 1.
    if (length <= 0.0 || t >= length) return 1.0;
    if (t <= 0.0) return 0.0;
    return 0.5 - 0.5 * std::cos(PI * t / length);
}

struct Tone {
    double start = 0.0, length = 0.1;  // seconds
    double from = 440.0, to = 0.0;     // Hz; the pitch glides exponentially, 0: no glide
    double gain = 1.0;
    Wave wave = Wave::sine;
    double attack = 0.003, decay = 0.0, release = 0.01;  // seconds; decay 0: none
    double vibrato_rate = 0.0, vibrato_depth = 0.0;      // Hz, fraction of the pitch
};

// Adds a tone; its envelope starts and ends at zero, so notes join without clicks.
void add(Signal& s, const Tone& tone) {
    // to == 0 means a steady pitch; otherwise the pitch moves exponentially from from to to over
    // the tone's length, e.g. 115 to 45 Hz in the thud.
    const double to = tone.to > 0.0 ? tone.to : tone.from;
    const int first = static_cast<int>(tone.start * RATE);
    const int count = static_cast<int>(tone.length * RATE);
    // The phase advances by freq / RATE per sample instead of being computed from t, so glides and
    // vibrato bend the wave without jumps in it.
    double phase = 0.0;
    // The tone is mixed in by addition, and samples past the end of the signal are dropped.
    for (int i = 0; i < count && first + i < static_cast<int>(s.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double freq = tone.from * std::pow(to / tone.from, t / tone.length);
        freq *= 1.0 + tone.vibrato_depth * std::sin(2.0 * PI * tone.vibrato_rate * t);
        // The attack ramp counts from the start and the release ramp back from the end, so the
        // envelope is zero at both ends; a decay adds an exponential fall on top.
        double env = ramp(t, tone.attack) * ramp(tone.length - t, tone.release);
        if (tone.decay > 0.0) env *= std::exp(-t / tone.decay);
        s[first + i] += static_cast<float>(tone.gain * env * wave_at(tone.wave, phase, freq));
        phase += freq / RATE;
    }
}

// A struck bar or bell: the pitch with fainter, faster-dying partials above it.
void add_bell(Signal& s, double start, double freq, double gain, double decay,
              const std::vector<double>& partials = {1.0, 2.0, 3.0}) {
    // Partials must be ascending, since the first one at or above the guard ends the loop. Gains
    // fall as 1, 0.4, 0.25 for p = 0, 1, 2, and each higher partial decays faster, decay / (1 +
    // p).
    for (size_t p = 0; p < partials.size(); ++p) {
        const double f = freq * partials[p];
        if (f >= NYQUIST_GUARD) break;
        Tone t;
        t.start = start;
        // Six decay constants long, cut short at the signal's end.
        t.length = std::min(decay * 6.0, static_cast<double>(s.size()) / RATE - start);
        t.from = f;
        t.gain = gain / (1.0 + 1.5 * p);
        t.attack = 0.002;
        t.decay = decay / (1.0 + p);
        t.release = 0.02;
        add(s, t);
    }
}

struct Burst {
    double start = 0.0, length = 0.1;
    double gain = 1.0;
    double lowpass = 0.0;   // Hz, 0: none
    double highpass = 0.0;  // Hz, 0: none
    double hold = 0.0;      // Hz: new random value this often (chip noise), 0: every sample
    double attack = 0.002, decay = 0.0, release = 0.01;
    double tremolo_rate = 0.0;  // Hz: a rumble's shudder
};

// Smoothing coefficient of a one-pole filter: 160 Hz gives 1 - exp(-2π·160/11025), about 0.087.
double one_pole(double cutoff) { return 1.0 - std::exp(-2.0 * PI * cutoff / RATE); }

void add(Signal& s, const Burst& b, Noise& noise) {
    const int first = static_cast<int>(b.start * RATE);
    const int count = static_cast<int>(b.length * RATE);
    // low and lower are the two lowpass stages and slow is the highpass's running average;
    // hold_phase starts at 1 so the first sample draws a value.
    double low = 0.0, lower = 0.0, slow = 0.0, held = 0.0, hold_phase = 1.0;
    for (int i = 0; i < count && first + i < static_cast<int>(s.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // With hold 0 the phase steps by 1, so every sample draws new noise; hold 1800 Hz steps by
        // about 0.163, a new value roughly every six samples.
        hold_phase += b.hold > 0.0 ? b.hold / RATE : 1.0;
        if (hold_phase >= 1.0) {
            held = noise.next();
            hold_phase -= std::floor(hold_phase);
        }
        double x = held;
        if (b.lowpass > 0.0) {  // two poles: a rumble must not hiss
            low += one_pole(b.lowpass) * (x - low);
            x = lower += one_pole(b.lowpass) * (low - lower);
        }
        if (b.highpass > 0.0) {
            // A highpass made by subtracting a one-pole lowpass from the signal.
            slow += one_pole(b.highpass) * (x - slow);
            x -= slow;
        }
        double env = ramp(t, b.attack) * ramp(b.length - t, b.release);
        if (b.decay > 0.0) env *= std::exp(-t / b.decay);
        // The tremolo swings the envelope between 0.3 and 1.0.
        if (b.tremolo_rate > 0.0) env *= 0.65 + 0.35 * std::sin(2.0 * PI * b.tremolo_rate * t);
        s[first + i] += static_cast<float>(b.gain * env * x);
    }
}

// Removes any offset, scales the loudest sample to `peak` (fraction of full scale),
// fades both ends to silence and converts to unsigned 8-bit.
std::vector<uint8_t> finish(Signal s, double peak) {
    // Removing the mean keeps the output centred on 128.
    double mean = 0.0;
    for (float v : s) mean += v;
    mean /= static_cast<double>(s.size());
    // Starting above zero avoids dividing by zero on an all-silent signal, which then comes out as
    // 128 throughout.
    double loudest = 1e-9;
    for (float& v : s) {
        v -= static_cast<float>(mean);
        loudest = std::max(loudest, static_cast<double>(std::fabs(v)));
    }
    const double length = static_cast<double>(s.size()) / RATE;
    std::vector<uint8_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // A 4 ms fade in and a 12 ms fade out; subtracting one sample puts the last sample's fade
        // at exactly 0.
        const double fade = ramp(t, 0.004) * ramp(length - t - 1.0 / RATE, 0.012);
        const double v = s[i] / loudest * peak * fade;
        // 128 + 127·v maps -1..1 onto 1..255 with 128 as silence; at peak 0.32 the loudest sample
        // lands near 128 ± 41.
        out[i] = static_cast<uint8_t>(std::lround(128.0 + 127.0 * std::clamp(v, -1.0, 1.0)));
    }
    return out;
}

// Little-endian, low byte first, as RIFF stores its fields.
void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool write_wav(const std::string& path, const std::vector<uint8_t>& samples) {
    const uint32_t data = static_cast<uint32_t>(samples.size());
    const uint32_t pad = data % 2;  // chunks are word-aligned
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 is the 4 bytes of WAVE, the 8-byte fmt header with its 16 bytes of fields, and the 8-byte
    // data header; the pad byte counts here but not in the data length.
    put_le(out, 36 + data + pad, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);    // fmt chunk size
    put_le(out, 1, 2);     // PCM
    put_le(out, 1, 2);     // mono
    put_le(out, RATE, 4);  // samples per second
    // One byte per mono sample, so bytes per second equals the sample rate.
    put_le(out, RATE, 4);  // bytes per second
    put_le(out, 1, 2);     // bytes per sample
    put_le(out, 8, 2);     // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, data, 4);
    out.insert(out.end(), samples.begin(), samples.end());
    // The pad byte is the silence value 128.
    if (pad) out.push_back(128);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Fails if the write was short or closing failed; the file is closed either way.
    return std::fclose(f) == 0 && written;
}

// ---- the "Default" style: struck and plucked sounds ------------------------------------

std::vector<uint8_t> default_thud() {
    Signal s = silence(0.22);
    Noise noise;
    // Tone fields in order: start, length, from, to, gain, wave, attack, decay, release.
    add(s, Tone{0.0, 0.22, 115.0, 45.0, 1.0, Wave::sine, 0.002, 0.055, 0.02});
    add(s, Tone{0.0, 0.08, 260.0, 120.0, 0.6, Wave::sine, 0.002, 0.025, 0.01});
    // Burst fields in order: start, length, gain, lowpass, highpass, hold, attack, decay, release,
    // tremolo rate.
    add(s, Burst{0.0, 0.05, 0.8, 500.0, 0.0, 0.0, 0.001, 0.01, 0.01}, noise);
    return finish(s, 0.32);
}

std::vector<uint8_t> default_clear1() {
    Signal s = silence(0.5);
    Noise noise;
    add(s, Burst{0.0, 0.12, 0.25, 0.0, 1500.0, 0.0, 0.03, 0.04, 0.03}, noise);
    add_bell(s, 0.01, C6, 0.8, 0.12);
    add_bell(s, 0.08, G6, 1.0, 0.16);
    return finish(s, 0.3);
}

std::vector<uint8_t> default_clear4() {
    Signal s = silence(1.2);
    Noise noise;
    add(s, Burst{0.0, 0.25, 0.2, 0.0, 1500.0, 0.0, 0.05, 0.08, 0.05}, noise);
    const double chord[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i) add_bell(s, 0.03 * i, chord[i], 0.7, 0.35);
    add_bell(s, 0.2, G6, 0.5, 0.3);
    return finish(s, 0.32);
}

// A marimba-like bar: the fourth partial gives it its wooden ring.
void add_bar(Signal& s, double start, double freq, double gain, double decay) {
    // Partials 1 and 4 only; above about 1240 Hz the fourth reaches the guard and is dropped, so
    // the E6 bar in the level-up sound rings as its fundamental alone.
    add_bell(s, start, freq, gain, decay, {1.0, 4.0});
}

std::vector<uint8_t> default_levelup() {
    Signal s = silence(1.05);
    const double phrase[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) add_bar(s, 0.11 * i, phrase[i], 0.9, i < 3 ? 0.12 : 0.3);
    add_bar(s, 0.33, E6, 0.4, 0.3);
    add_bar(s, 0.33, G5, 0.4, 0.3);
    return finish(s, 0.32);
}

std::vector<uint8_t> default_leveldown() {
    Signal s = silence(1.1);
    const double phrase[] = {C5, A4, G4, Eb4};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = 0.14 * i;
        t.length = i < 3 ? 0.16 : 0.6;
        t.from = phrase[i];
        t.to = i < 3 ? 0.0 : phrase[i] * 0.94;  // the last note sags
        t.gain = 0.8;
        t.wave = Wave::triangle;
        t.attack = 0.01;
        t.decay = i < 3 ? 0.0 : 0.35;
        t.release = 0.04;
        t.vibrato_rate = i < 3 ? 0.0 : 5.0;
        t.vibrato_depth = i < 3 ? 0.0 : 0.012;
        add(s, t);
    }
    add(s, Tone{0.42, 0.6, C4, C4 * 0.94, 0.5, Wave::triangle, 0.01, 0.35, 0.04});
    return finish(s, 0.32);
}

std::vector<uint8_t> default_garbage1() {
    Signal s = silence(0.6);
    Noise noise;
    add(s, Burst{0.0, 0.6, 1.0, 160.0, 0.0, 0.0, 0.03, 0.25, 0.15, 13.0}, noise);
    add(s, Tone{0.0, 0.6, 50.0, 75.0, 0.35, Wave::triangle, 0.03, 0.25, 0.15});
    return finish(s, 0.32);
}

std::vector<uint8_t> default_clock() {
    Signal s = silence(0.05);
    add(s, Tone{0.0, 0.05, 1800.0, 0.0, 1.0, Wave::sine, 0.0015, 0.008, 0.01});
    add(s, Tone{0.0, 0.05, 2900.0, 0.0, 0.5, Wave::sine, 0.0015, 0.005, 0.01});
    return finish(s, 0.22);
}

// ---- the "Chiptune" style: square waves and clocked noise --------------------------------

Tone chip(double start, double length, double from, double to, Wave wave = Wave::square) {
    // Starts from the Tone defaults, so there is no decay unless the caller sets one.
    Tone t;
    t.start = start;
    t.length = length;
    t.from = from;
    t.to = to;
    t.gain = 0.8;
    t.wave = wave;
    t.attack = 0.002;
    t.release = 0.006;
    return t;
}

std::vector<uint8_t> chip_thud() {
    Signal s = silence(0.16);
    Noise noise;
    Tone body = chip(0.0, 0.16, 170.0, 50.0, Wave::triangle);
    body.decay = 0.07;
    add(s, body);
    add(s, Burst{0.0, 0.04, 0.6, 0.0, 0.0, 1800.0, 0.001, 0.015, 0.01}, noise);
    return finish(s, 0.32);
}

std::vector<uint8_t> chip_clear1() {
    Signal s = silence(0.3);
    add(s, chip(0.0, 0.05, E5, 0.0));
    add(s, chip(0.05, 0.05, G5, 0.0));
    Tone last = chip(0.1, 0.2, C6, 0.0);
    last.decay = 0.08;
    add(s, last);
    return finish(s, 0.28);
}

std::vector<uint8_t> chip_clear4() {
    Signal s = silence(0.9);
    const double up[] = {C5, E5, G5, C6, E6, G6};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6; ++i) add(s, chip(0.04 * (6 * round + i), 0.04, up[i], 0.0));
    Tone hold = chip(0.48, 0.42, C6, 0.0);
    hold.decay = 0.2;
    hold.vibrato_rate = 7.0;
    hold.vibrato_depth = 0.01;
    add(s, hold);
    Tone low = chip(0.48, 0.42, C5, 0.0, Wave::triangle);
    low.decay = 0.2;
    add(s, low);
    return finish(s, 0.32);
}

std::vector<uint8_t> chip_levelup() {
    Signal s = silence(0.95);
    const double phrase[] = {C5, E5, G5, C6};
    for (int i = 0; i < 3; ++i) add(s, chip(0.09 * i, 0.08, phrase[i], 0.0));
    Tone top = chip(0.27, 0.6, C6, 0.0);
    top.decay = 0.3;
    top.vibrato_rate = 6.0;
    top.vibrato_depth = 0.01;
    add(s, top);
    add(s, chip(0.27, 0.1, C7, 0.0, Wave::triangle));
    return finish(s, 0.32);
}

std::vector<uint8_t> chip_leveldown() {
    Signal s = silence(1.0);
    const double phrase[] = {G4, note(-3), note(-4)};  // G, F#, F, then E: a sinking line
    for (int i = 0; i < 3; ++i) add(s, chip(0.16 * i, 0.15, phrase[i], 0.0));
    Tone last = chip(0.48, 0.52, E4, E4 * 0.9);
    last.decay = 0.3;
    last.vibrato_rate = 6.0;
    last.vibrato_depth = 0.015;
    add(s, last);
    return finish(s, 0.3);
}

std::vector<uint8_t> chip_garbage1() {
    Signal s = silence(0.5);
    Noise noise;
    add(s, Burst{0.0, 0.5, 1.0, 0.0, 0.0, 400.0, 0.01, 0.2, 0.1, 15.0}, noise);
    Tone low = chip(0.0, 0.5, 60.0, 90.0, Wave::triangle);
    low.decay = 0.2;
    low.gain = 0.5;
    add(s, low);
    return finish(s, 0.3);
}

std::vector<uint8_t> chip_clock() {
    Signal s = silence(0.035);
    // At 1046.5 Hz a square keeps only its first and third harmonics below the guard.
    Tone blip = chip(0.0, 0.035, 1046.5, 0.0);
    blip.attack = 0.0015;
    blip.decay = 0.012;
    add(s, blip);
    return finish(s, 0.2);
}

struct Style {
    const char* folder;
    // Indexed by sound number: main pairs make[k] with sound_name[k], so the entries must follow
    // that order.
    std::vector<uint8_t> (*make[NUM_SOUNDS])();  // by sound number
};

const Style kStyles[] = {
    {"default",
     {default_thud, default_clear1, default_clear4, default_levelup, default_leveldown,
      default_garbage1, default_clock}},
    {"chiptune",
     {chip_thud, chip_clear1, chip_clear4, chip_levelup, chip_leveldown, chip_garbage1,
      chip_clock}},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const Style& style : kStyles) {
        const std::string dir = std::string(argv[1]) + "/" + style.folder;
        // Only the style folder is created, so the output directory itself must already exist; an
        // existing style folder is accepted.
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.c_str(),
                         std::strerror(errno));
            return 1;
        }
        // A failed file is reported and counted, and the remaining files are still written; the
        // exit status is 1 if any failed.
        for (int k = 0; k < NUM_SOUNDS; ++k) {
            const std::string path = dir + "/" + sound_name[k] + ".wav";
            if (!write_wav(path, style.make[k]())) {
                std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
