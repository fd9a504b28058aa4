// The menu's demonstration games: a computer player plays under the drawn menu until a
// choice interrupts it.
#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "gamemenu/gamemenu.h"
#include "display/input.h"
#include "core/log.h"
#include "core/options.h"
#include "core/rules.h"
#include "platform/behaviour.h"
#include "play/play.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

Grid menu_board[2];  // the demonstration's own board; the second is never played

void draw_menu_groups() {
    radio_group& groups = game_menu.wrg;
    for (int i = 0; i < groups.num_wr(); ++i) draw_radio(&groups.wr[i], i == groups.focus);
    // A desktop's menu names its help key under the main list.
    if (!Platform.help_key_under_menu) return;
    const radio& main_menu = groups.wr[MainMenu];
    draw_string(kMenuHelpHint, color_blue, main_menu.x + main_menu.area.w / 2,
                main_menu.y + main_menu.area.h + 8, DS_CENTER | DS_UPDATE);
}

// One timed demonstration game of the computer player, steered by the menu's filter.
// Styles change only through a menu choice, which ends the game first.
GameSetup demonstration(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* board,
                        AI_Player* player) {
    GameSetup game;
    game.screen = screen;
    game.type = GAME_DEMO;
    game.ps = ps->style[ps->choice];
    game.cs[0] = game.cs[1] = cs->style[cs->choice];
    game.ss[0] = game.ss[1] = ss->style[ss->choice];
    game.kind[0] = KIND_COMPUTER;
    game.ai[0] = player;
    game.grids = board;
    game.timed = 1;
    game.handle = menu_handler;
    return game;
}

}  // namespace

int play_MENU(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* board, int level,
              AI_Player* player) {
    int adjust[2] = {RESULT_NONE, RESULT_NONE};
    Score[0] = Score[1] = 0;
    SeedRandom(0);
    int levels[2] = {level, level};
    const char* names[2] = {player->name, player->name};
    for (;;) {
        int time_left = SOLO_SET_SECONDS;          // a solo set: one clock for its boards
        int results[SOLO_SET_BOARDS] = {0, 1, 2};  // not shown in the demonstration
        for (int n = 0; n < SOLO_SET_BOARDS && time_left > 0; ++n) {
            release_grid(&board[0]);
            board[0] = generate_board(BOARD_COLUMNS, BOARD_ROWS, level);
            GameSetup game = demonstration(cs, ps, ss, board, player);
            game.levels = levels;
            game.time_left = &time_left;
            game.adjust = adjust;
            draw_background(screen, game.cs[0]->tile_w, board, levels, results, nullptr, names);
            draw_menu_groups();
            game.seed = ticks();
            if (event_loop(game) < 0) return -1;
            results[n] = adjust[0];
        }
    }
}

int choose_gametype(piece_styles* ps, color_styles* cs, sound_styles* ss, AI_Player* players,
                    int num_player) {
    OBRIX_ASSERT(players && num_player > 0);
    game_menu._local_gametype = gametype;
    if (game_menu.wrg.num_wr() == 0) build_game_menu(ps, cs, ss);
    select_remembered_game_type();
    clear_screen_to_flame();
    set_key_repeat({kMenuRepeatDelay, kMenuRepeatInterval});
    game_menu.start_playing = 0;
    while (!game_menu.start_playing) {
        // A window closed inside a prompt of the menu (the key-repeat entry) ends it too.
        if (quit_requested()) {
            game_menu.start_playing = 1;
            gametype = GAME_QUIT;
            break;
        }
        gametype = GAME_DEMO;
        const int level = Options.double_difficulty ? 5 : 10;
        AI_Player* player = &players[FastRandom(static_cast<uint16_t>(num_player))];
        play_MENU(cs, ps, ss, menu_board, level, player);
    }
    // Whatever comes next starts from the bare flame, not from the menu's leftovers.
    clear_screen_to_flame();
    return 0;
}
