/*
 * Lists the kept journals as a centred radio group with "-- Back --" after them, each file name
 * turned into a readable label, and plays the chosen journal on screen. watch_kept_replays takes
 * the names from kept_journals, builds the group through replay_group, waits for a choice, then
 * loads the journal and hands it to play_back. The screen is cleared to flame before the list and
 * after each stage, so the caller finds it blank.
 */
#include "replay/replay_chooser.h"

#include <vector>

#include "display/display.h"
#include "display/input.h"
#include "menu/radio.h"
#include "replay/recorder.h"

namespace {

// The list, then "-- Back --", centred on the screen.
radio_group replay_group(const std::vector<std::string>& names) {
    // One entry more than there are names: "-- Back --" sits at index names.size().
    radio_group wrg = create_single_wrg(static_cast<int>(names.size()) + 1);
    radio& wr = wrg.wr[0];
    for (size_t i = 0; i < names.size(); ++i) wr.label[i] = replay_label(names[i]);
    wr.label[names.size()] = "-- Back --";
    setup_radio(&wr);
    wr.x = (screen->w - wr.area.w) / 2;
    wr.y = (screen->h - wr.area.h) / 2;
    return wrg;
}

}  // namespace

std::string replay_label(const std::string& file_name) {
    const std::string suffix = ".journal";
    std::string name = file_name;
    // Strictly longer, so a name that is only ".journal" keeps its suffix.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    // Date_time_type, as keep_journal names them; anything else is shown as it is.
    if (name.size() < 21 || name[10] != '_' || name[19] != '_') return name;
    std::string time = name.substr(11, 8), type = name.substr(20);
    for (char& c : time)
        if (c == '-') c = ':';
    for (char& c : type)
        if (c == '-') c = ' ';
    return name.substr(0, 10) + " " + time + " " + type;
}

std::string watch_kept_replays(const std::string& folder, const PlaybackWorld& world) {
    const std::vector<std::string> names = kept_journals(folder);
    clear_screen_to_flame();
    if (names.empty()) {
        give_notice("No games kept yet.", 0);
        clear_screen_to_flame();
        return "";
    }
    radio_group wrg = replay_group(names);
    radio& wr = wrg.wr[0];
    draw_string("Watch a Kept Game", color_blue, screen->w / 2, wr.y - 30, DS_CENTER | DS_UPDATE);
    draw_radio(&wr, 1);
    // Escape goes back, as "-- Back --" does.
    const int choice = wait_for_choice(&wrg, -1, static_cast<int>(names.size()));
    clear_screen_to_flame();
    // A negative choice and the Back index both leave without loading anything.
    if (choice < 0 || choice >= static_cast<int>(names.size())) return "";
    const std::string path = folder + "/" + names[static_cast<size_t>(choice)];
    Journal journal;
    std::string why;
    if (load_playable_journal(path.c_str(), world, &journal, &why)) {
        play_back(journal, world, PlaybackMode::screen);
    } else {
        give_notice(("Cannot play this game back: " + why + ".").c_str(), 0);
    }
    clear_screen_to_flame();
    // The path comes back even when the journal could not be played.
    return path;
}
