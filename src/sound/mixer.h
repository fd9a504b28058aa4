// The software mixer: up to 32 effects added into every buffer the audio device asks
// for, each after its own lead-in. Sounds are mixed byte for byte as loaded, so they
// must be in the device's format: unsigned 8-bit mono at 11025 Hz.
#pragma once
#include <SDL/SDL.h>

constexpr int MIXER_CHANNELS = 32;
constexpr int MIXER_RATE = 11025;
constexpr Uint16 MIXER_FORMAT = AUDIO_U8;
constexpr int MIXER_SAMPLES = 512;  // bytes per buffer, one byte per sample
// A stopped sound fades out over this many bytes (about 6 ms) instead of clicking.
constexpr unsigned int MIXER_FADE_BYTES = 64;

// The channels are shared with the audio thread: outside fill_audio they are touched
// only while holding SDL's audio lock.
struct mixer_channel {
    int in_use;
    int delay;         // bytes of output still to pass before the sound starts
    unsigned int len;  // whole sound, in bytes
    unsigned int played;
    const Uint8* audio;  // next byte to mix
    const char* tag;     // the sound's style file; owned by the style
    int sound;           // which of the style's sounds
    unsigned int fade;   // bytes of fade-out left once stopped; 0 while playing on
};

struct mixer_state {
    mixer_channel sample[MIXER_CHANNELS];
};
// The channels as they stand, for the tests (the mixer alone changes them).
const mixer_state& mixer_channels();

// Initialises SDL's audio, clears the channels and opens the device paused, letting SDL
// convert to what the hardware wants. False, with a message, when audio is not to be had.
bool open_mixer();
// Lets the audio thread start calling fill_audio.
void start_mixer();

// The audio callback: SDL calls it with its audio lock held and `stream` filled with
// silence; adds every playing channel into the `size` bytes of `stream`.
void fill_audio(void* userdata, Uint8* stream, int size);
