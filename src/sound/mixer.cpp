// The mixer's channels, the audio callback, and the calls that start and stop effects.
// The audio thread runs fill_audio with SDL's audio lock held; the game thread takes the
// same lock for every look at the channels, so a channel is never seen half filled and
// a search for a free channel cannot race with the callback freeing one.
#include "sound/mixer.h"

#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "sound/sound.h"

namespace {
mixer_state current;
}  // namespace

const mixer_state& mixer_channels() { return current; }

const char* const sound_name[NUM_SOUNDS] = {"thud",      "clear1",   "clear4", "levelup",
                                            "leveldown", "garbage1", "clock"};

namespace {

constexpr int DEMO_GAP = 6144;  // bytes of silence between the demonstration's sounds

sound_observer observer_hook = nullptr;

// SDL's audio lock for one scope; a no-op while no device is open.
struct AudioLock {
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

void clear_channels() {
    AudioLock lock;
    std::memset(&current, 0, sizeof current);
}

// Caller holds the audio lock. A sound fading out has been stopped already.
bool tag_playing(const std::string& tag) {
    for (const mixer_channel& ch : current.sample)
        if (ch.in_use && !ch.fade && std::strcmp(ch.tag, tag.c_str()) == 0) return true;
    return false;
}

// A sound not heard yet simply goes; one that is heard fades out. Caller holds the lock.
void stop_channel(mixer_channel& ch) {
    if (!ch.in_use || ch.fade) return;
    if (ch.delay > 0)
        ch.in_use = 0;
    else
        ch.fade = MIXER_FADE_BYTES;
}

// Adds the next n bytes of a fading channel, each quieter than the one before.
void mix_fading(mixer_channel& ch, Uint8* stream, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) {
        const int left = static_cast<int>(ch.fade - i);
        const int sample = (ch.audio[i] - 128) * left / static_cast<int>(MIXER_FADE_BYTES);
        const int mixed = stream[i] + sample;
        stream[i] = static_cast<Uint8>(mixed < 0 ? 0 : mixed > 255 ? 255 : mixed);
    }
}

// Takes the first free channel for the entry; false when all are busy. Caller holds the
// audio lock.
bool claim_channel(const sound_entry& entry, int k, int lead_in) {
    for (mixer_channel& ch : current.sample) {
        if (ch.in_use) continue;
        ch = {1, lead_in, entry.audio_len, 0, entry.audio_buf, entry.tag.c_str(), k, 0};
        return true;
    }
    return false;
}

// The shared body of the two play calls; `function` names the caller in messages.
void start_sound(const char* function, const sound_style* ss, int k, int lead_in,
                 bool unless_playing) {
    if (observer_hook) observer_hook(ss, k, lead_in);
    if (!ss) return;
    OBRIX_ASSERT(k >= 0 && k < NUM_SOUNDS);
    const sound_entry& entry = ss->sound[k];
    // A missing sound has no tag, so no playing channel could match it either.
    if (entry.audio_len == 0) {
        if (ss->name != "No Sound")
            log_line(function, "No [%s] sound in Sound Style [%s]\n", sound_name[k],
                     ss->name.c_str());
        return;
    }
    bool started;
    {
        AudioLock lock;
        if (unless_playing && tag_playing(entry.tag)) return;
        started = claim_channel(entry, k, lead_in);
    }
    if (!started) log_line(function, "No room in the mixer for sound %d\n", k);
}

}  // namespace

// The messages name the loader, which is where opening the device shows up for the player.
bool open_mixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        log_line("load_sound_styles", "Couldn't initialize audio subsystem: %s\n", SDL_GetError());
        return false;
    }
    clear_channels();
    SDL_AudioSpec wanted{};
    wanted.freq = MIXER_RATE;
    wanted.format = MIXER_FORMAT;
    wanted.channels = 1;
    wanted.samples = MIXER_SAMPLES;
    wanted.callback = fill_audio;
    wanted.userdata = nullptr;
    // No "obtained" spec: SDL converts our format to the hardware's when they differ.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        log_line("load_sound_styles", "Couldn't open audio: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void start_mixer() { SDL_PauseAudio(0); }

void fill_audio(void* /*userdata*/, Uint8* stream, int size) {
    for (int i = 0; i < MIXER_CHANNELS; ++i) {
        mixer_channel& ch = current.sample[i];
        if (!ch.in_use) continue;
        if (ch.delay >= size) {
            ch.delay -= size;
            continue;
        }
        int offset = 0;
        if (ch.delay > 0) {
            offset = ch.delay;
            ch.delay = 0;
        }
        OBRIX_ASSERT(current.sample[i].delay == 0);
        unsigned int n = static_cast<unsigned int>(size - offset);
        if (ch.fade) {
            if (n > ch.fade) n = ch.fade;
            if (n > ch.len - ch.played) n = ch.len - ch.played;
            mix_fading(ch, stream + offset, n);
            ch.fade -= n;
            ch.audio += n;
            ch.played += n;
            if (ch.fade == 0 || ch.played >= ch.len) ch.in_use = 0;
            continue;
        }
        if (ch.played + n >= ch.len) {
            n = ch.len - ch.played;
            ch.in_use = 0;
        }
        SDL_MixAudio(stream + offset, ch.audio, n, SDL_MIX_MAXVOLUME);
        ch.audio += n;
        ch.played += n;
    }
}

void set_sound_observer(sound_observer observer) { observer_hook = observer; }

void play_sound(const sound_style* ss, int k, int lead_in) {
    start_sound(__func__, ss, k, lead_in, false);
}

void play_sound_unless_already_playing(const sound_style* ss, int k, int lead_in) {
    start_sound(__func__, ss, k, lead_in, true);
}

void stop_playing_sound(const sound_style* ss, int k) {
    if (!ss) return;
    OBRIX_ASSERT(k >= 0 && k < NUM_SOUNDS);
    // A sound the style lacks has no tag, so it matches no channel.
    const sound_entry& entry = ss->sound[k];
    AudioLock lock;
    for (mixer_channel& ch : current.sample)
        if (ch.in_use && std::strcmp(ch.tag, entry.tag.c_str()) == 0) stop_channel(ch);
}

void stop_all_playing() {
    AudioLock lock;
    for (mixer_channel& ch : current.sample) ch.in_use = 0;
}

void fade_out_all_but(std::initializer_list<int> kept) {
    AudioLock lock;
    for (mixer_channel& ch : current.sample)
        if (std::find(kept.begin(), kept.end(), ch.sound) == kept.end()) stop_channel(ch);
}

void play_all_sounds(const sound_style* ss) {
    if (!ss) return;
    int lead_in = 0;  // cannot overflow: the loader caps the size of every sound
    for (int k = SOUND_THUD; k < SOUND_CLOCK; ++k) {
        play_sound(ss, k, lead_in);
        lead_in += static_cast<int>(ss->sound[k].audio_len) + DEMO_GAP;
    }
}
