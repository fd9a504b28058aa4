// Sound styles and effects. The mixer and the .Sound loader arrive with the sound module;
// until then every list holds just the silent "No Sound" style, which plays nothing.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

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
    SDL_AudioSpec spec{};
    Uint8* audio_buf = nullptr;
    Uint32 audio_len = 0;
    std::string tag;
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

sound_styles load_sound_styles(int sound_wanted);
void release_sound_styles(sound_styles* list);
void play_sound(const sound_style* ss, int k, int lead_in);
void play_sound_unless_already_playing(const sound_style* ss, int k, int lead_in);
void stop_playing_sound(const sound_style* ss, int k);
void stop_all_playing();

// Sees every play_sound request (style, sound number, lead-in) before it is played, so
// tests can check which effects a module asks for; null switches it off.
typedef void (*sound_observer)(const sound_style* ss, int k, int lead_in);
void set_sound_observer(sound_observer observer);
