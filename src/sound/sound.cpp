// Sound styles as the rest of the game sees them. The software mixer and the .Sound
// loader are not built yet: every list holds only the silent "No Sound" style, and
// playing on it does nothing, exactly as when sound is switched off.
#include "sound.h"

#include "log.h"

const char* const sound_name[NUM_SOUNDS] = {"thud",     "clear1",    "clear4", "levelup",
                                            "leveldown", "garbage1", "clock"};

namespace {
bool is_silent(const sound_style* ss) { return !ss || ss->name == "No Sound"; }
sound_observer observer_hook = nullptr;
}  // namespace

void set_sound_observer(sound_observer observer) { observer_hook = observer; }

sound_styles load_sound_styles(int /*sound_wanted*/) {
    sound_styles result;
    sound_style* none = new sound_style;
    none->name = "No Sound";
    result.style.push_back(none);
    result.num_style = 1;
    result.choice = 0;
    return result;
}

void play_sound(const sound_style* ss, int k, int lead_in) {
    if (observer_hook) observer_hook(ss, k, lead_in);
    if (is_silent(ss) || k < 0 || k >= NUM_SOUNDS) return;
    if (ss->sound[k].audio_len == 0)
        log_line(__func__, "No [%s] sound in Sound Style [%s]\n", sound_name[k], ss->name.c_str());
}

void play_sound_unless_already_playing(const sound_style* ss, int k, int lead_in) {
    play_sound(ss, k, lead_in);
}

void stop_playing_sound(const sound_style*, int) {}

void stop_all_playing() {}

void release_sound_styles(sound_styles* list) {
    for (sound_style* style : list->style) {
        for (sound_entry& e : style->sound) SDL_FreeWAV(e.audio_buf);
        delete style;
    }
    list->style.clear();
    list->num_style = 0;
    list->choice = 0;
}
