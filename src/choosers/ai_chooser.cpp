/*
 * Lets the user choose a computer player from a centred radio list, or a delay factor by number
 * entry. The list has one entry per player plus a final Cancel entry. pick_an_ai draws two text
 * lines above the list, waits for a choice and turns Cancel into -1.
 */
#include "choosers/ai_chooser.h"

#include <cstdio>

#include "display/display.h"
#include "core/log.h"
#include "menu/text_entry.h"
#include "platform/behaviour.h"

// Builds num_player + 1 labels, where index num_player is Cancel. snprintf truncates any label
// longer than its 1024-byte buffer.
radio_group ai_group(SDL_Surface* s, const AI_Players& players) {
    radio_group wrg = create_single_wrg(players.num_player + 1);
    radio& wr = wrg.wr[0];
    for (int i = 0; i < players.num_player; ++i) {
        char text[1024];
        std::snprintf(text, sizeof text, "\"%s\" : %s", players.player[i].name,
                      players.player[i].description);
        wr.label[i] = text;
    }
    wr.label[players.num_player] = "-- Cancel --";
    setup_radio(&wr);
    wr.x = (s->w - wr.area.w) / 2;
    wr.y = (s->h - wr.area.h) / 2;
    return wrg;
}

int pick_an_ai(SDL_Surface* s, const char* prompt, const AI_Players* players) {
    radio_group wrg = ai_group(s, *players);
    radio& wr = wrg.wr[0];
    clear_screen_to_flame();
    // The prompt sits 30 pixels above the list, and the title is placed a further prompt_h above
    // it.
    const int prompt_h =
        draw_string(prompt, color_blue, s->w / 2, wr.y - 30, DS_CENTER | DS_UPDATE);
    draw_string("Choose a Computer Player", color_blue, s->w / 2, wr.y - 30 - prompt_h,
                DS_CENTER | DS_UPDATE);
    draw_radio(&wr, 1);
    // The handheld's chooser is left by its Cancel item only.
    const int choice =
        wait_for_choice(&wrg, -1, Platform.escape_cancels_choosers ? players->num_player : -1);
    // Cancel's index is reported as -1, the same as any other way of declining.
    return choice == players->num_player ? -1 : choice;
}

int pick_ai_factor(SDL_Surface* s) {
    // -1 when the entry yields no value; otherwise a number from 0 to MAX_DELAY_FACTOR.
    return input_number(s, "(1 = Impossible, 100 = Easy, 0 = Set Automatically)",
                        "Pick an AI delay factor:", {0, MAX_DELAY_FACTOR})
        .value_or(-1);
}
