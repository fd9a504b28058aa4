// Sound styles and effects as the rest of the game sees them: the styles loaded from the
// .Sound files of "sounds/", and the calls that start and stop their effects.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sound/wav_file.h"

class BoundedFile;

enum {
    SOUND_THUD = 0,
    SOUND_CLEAR1 = 1,
    SOUND_CLEAR4 = 2,
    SOUND_LEVELUP = 3,
    SOUND_LEVELDOWN = 4,
    SOUND_GARBAGE1 = 5,
    SOUND_CLOCK = 6,
    NUM_SOUNDS = 7,
};
extern const char* const sound_name[NUM_SOUNDS];

struct sound_entry {
    const Uint8* audio_buf = nullptr;  // the samples, kept alive by `samples`
    Uint32 audio_len = 0;              // 0: the style has no such sound
    std::string tag;                   // path of the style file: the same for all its sounds
    wav_samples samples;               // shared by every sound that names the same file
};

struct sound_style {
    sound_entry sound[NUM_SOUNDS];
    std::string name;
};

struct sound_styles {
    int num_style = 0;
    int choice = 0;
    std::vector<sound_style*> style;
};

// Every .Sound style of "sounds/" followed by "No Sound"; just "No Sound" when sound is
// not wanted or the audio device cannot be had. Starts the mixer.
sound_styles load_sound_styles(int sound_wanted);
// One .Sound file, or null (with a message saying why) when it cannot be used. WAVs are
// taken from `wavs` when loaded before, and added to it otherwise.
sound_style* load_sound_style(const char* path, wav_cache* wavs);
// What load_sound_style reads once the file is open (or bytes in memory stand for it);
// `path` names it in messages.
sound_style* read_sound_style(BoundedFile& file, const char* path, wav_cache* wavs);
// True for directory entries whose name ends in ".Sound".
bool sound_Select(const char* entry_name);
void release_sound_styles(sound_styles* list);

// Sound k of the style, starting lead_in bytes (1/11025 s each) from now.
void play_sound(const sound_style* ss, int k, int lead_in);
// The same, unless a sound of the same style file is playing already.
void play_sound_unless_already_playing(const sound_style* ss, int k, int lead_in);
// Silences every playing sound of the style file sound k came from; what is heard
// already fades out within a few milliseconds rather than clicking.
void stop_playing_sound(const sound_style* ss, int k);
// Silences every sound at once (before their samples are freed).
void stop_all_playing();
// Fades out every sound except those with the numbers given.
void fade_out_all_but(std::initializer_list<int> kept);
// Plays sounds 0 to 5 of the style one after the other, 6144 bytes apart.
void play_all_sounds(const sound_style* ss);

// Sees every play request (style, sound number, lead-in) before it is played, so
// tests can check which effects a module asks for; null switches it off.
typedef void (*sound_observer)(const sound_style* ss, int k, int lead_in);
void set_sound_observer(sound_observer observer);
