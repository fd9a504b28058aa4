// The play loop: per-player state, piece control, the settle cycle and the event loop.
#pragma once
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>

#include "ai/ai.h"
#include "board/grid.h"
#include "board/piece.h"
#include "board/placement.h"
#include "core/options.h"
#include "sound/sound.h"
#include "display/color_style.h"

// The settle cycle after a landing, one step per phase: clear full rows, recompute the
// support, animate the falling blocks frame by frame, drop them one row, and again from
// the clear or the support while anything moves. SETTLE_NONE: no cycle is running.
enum SettlePhase : int32_t {
    SETTLE_NONE = 0,
    SETTLE_CLEAR = 1,
    SETTLE_GRAVITY = 2,
    SETTLE_FIRST_FRAME = 3,  // the falling animation's frames run from here ...
    SETTLE_LAST_FRAME = 22,  // ... to here, one phase each
    SETTLE_DROP = 23,
};

// Everything of one player's game that the parts of the play loop hand each other. The
// loop zeroes both records when a game starts; a record of no simulated player stays
// zero. Times are tick counts, due when the clock reaches them.
struct PlayState {
    int32_t computer;          // a computer player plays this board
    int32_t falling;           // the current piece is in play and falls
    int32_t fall_step;         // pixels per fall tick: 1, 20 after a drop, less at a ledge
    int32_t controllable;      // move requests are accepted
    SettlePhase settle_phase;  // where the settle cycle after a landing stands
    int32_t done;              // our game is over (network games wait for the peer)
    int32_t opponent_done;     // the peer's result has arrived (network games)
    int32_t result_sent;       // our result has gone to the peer (network games)
    int32_t visible;           // the board is shown; 0 while it is blanked
    uint32_t settle_deadline;  // a blocked piece lands then; 0 while it is not blocked
    uint32_t blank_end;        // the blanking ends then
    int32_t blank_length;      // ms of the current blanking
    uint32_t next_fall;        // the next fall tick
    int32_t fall_delay;        // ms between fall ticks, from the level
    uint32_t next_settle;      // the settle cycle's next step
    int32_t settle_interval;   // ms to the settle cycle's next step, set by each step
    uint32_t next_think;       // the computer player's next think call
    uint32_t next_move;        // the computer player's next move call
    int32_t ai_delay;          // ms between think calls; move calls come every 5 times that
    int32_t drop_armed;        // a drop may be asked for; the drop button's release re-arms
    int32_t rotate_armed;      // likewise a rotation and the rotate button
    uint32_t piece_seed;       // the piece generator's number for the next new piece
    play_piece piece;          // the falling piece
    play_piece next_piece;     // the piece shown as next
    void* ai_state;            // the computer player's private record, owned by it
    int32_t rows_now;          // rows removed by the last clear step
    int32_t rows_total;        // rows removed since the piece landed: scored at the end
};
extern PlayState State[2];

struct PiecePos {
    int32_t x, y, rot;
    int32_t old_x, old_y, old_rot;
    int32_t request;  // 0 none, 1 left, 2 right, 3 rotate, 4 drop
};
extern PiecePos pos[2];

enum { RESULT_NONE = -1, RESULT_WON = 0, RESULT_NEUTRAL = 1, RESULT_LOST = 2 };
enum { KIND_NONE = 0, KIND_PERSON = 1, KIND_COMPUTER = 2, KIND_NETWORK = 3 };

// What the peer's in-game messages ask of the play loop. The loop implements it, so the
// network code never touches the loop's own state.
struct PeerEvents {
    virtual ~PeerEvents() = default;
    // The peer's whole board, row 0 first. False when a cell holds a value its board
    // cannot hold: the peer is broken.
    virtual bool board(const uint8_t* cells, size_t count) = 0;
    virtual void blank() = 0;
    virtual void garbage() = 0;
    virtual void score(int32_t score) = 0;
    virtual void pause() = 0;
    virtual void result(int result) = 0;
};

// The network peer as the play loop sees it. The network game fills this in; a null
// pointer means a local game.
struct PeerLink {
    virtual ~PeerLink() = default;
    virtual void send_board(const Grid* g) = 0;
    virtual void send_score(int score) = 0;
    virtual void send_garbage() = 0;
    virtual void send_blank() = 0;
    virtual void send_pause() = 0;
    virtual void send_result(int result) = 0;
    // Hands the messages that have arrived to `loop`, up to and including the peer's
    // result (what follows it belongs to the exchange after the game); a flood's rest is
    // left for the passes that follow. Returns false when the peer has gone (and nothing
    // it sent is left to hand over) or broke the protocol.
    virtual bool receive_all(PeerEvents& loop) = 0;
};

// The peer's board as the opponent's board: true when every cell is empty, vacated or
// a colour of a style with num_color colours.
bool opponent_cells_valid(const uint8_t* cells, size_t count, int num_color);
// Takes the peer's cells into g: cells that differ and their neighbours are marked
// changed, and cells that emptied become vacated so the redraw erases them.
void take_opponent_board(Grid* g, const uint8_t* cells);

typedef int (*event_handler)(SDL_Event* ev);
struct Presenter;

// Everything one game is played with. The drivers, the network game and the menu's
// demonstration fill one in for event_loop.
struct GameSetup {
    SDL_Surface* screen = nullptr;
    const piece_style* ps = nullptr;
    color_style* cs[2] = {};               // each player's colour style
    sound_style* ss[2] = {};               // each player's sound style
    int type = GAME_SINGLE;                // the game type it is played as (GAME_*)
    int kind[2] = {KIND_NONE, KIND_NONE};  // who plays each board (KIND_*)
    AI_Player* ai[2] = {};                 // each computer player; null for the others
    const char* name[2] = {};              // each player's name, as drawn by the board
    Grid* grids = nullptr;                 // the two boards
    const int* levels = nullptr;           // each player's level
    int* time_left = nullptr;              // seconds on the clock; what is left at the end
    int timed = 0;                         // the clock running out loses the game
    int* adjust = nullptr;                 // out: each player's RESULT_*
    PeerLink* peer = nullptr;              // the network peer; null in a local game
    event_handler handle = nullptr;        // the menu over its demonstration, or null
    uint32_t seed = 0;                     // for the pieces and the distraction pictures
    Presenter* presenter = nullptr;        // told what the rules did; null: the screen
};

// ---- piece control ---------------------------------------------------------------
void screen_to_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y, int* row,
                           int* col);
void screen_to_exact_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y,
                                 int* row, int* col);
int valid_screen_position(const play_piece* piece, int blockWidth, const Grid* g, int rot,
                          int screen_x, int screen_y);
enum Placement { PIECE_PLACED = 0, PIECE_NO_ROOM = 1 };
// Puts player p's new piece at the top centre of its board, in the first rotation that
// fits, up to two rows above the board.
Placement place_this_piece(int p, int blockWidth, Grid* grids);
void execute_request(int p, int blockWidth, Grid* grids);
// Runs one fall tick for player p; returns 1 when the piece landed. The landing is
// reported to `shown`.
int fall_step(int p, int blockWidth, Grid* grids, Presenter& shown, uint32_t now);

// ---- settle cycle ----------------------------------------------------------------
// What a settle cycle's end does to the opponent of a local game (a network game sends
// its attacks to the peer instead).
struct Attack {
    int blank = 0;    // rows beyond two: the opponent's board is blanked
    int garbage = 0;  // a garbage row is pushed into the opponent's board
};
// Runs player p's settle step `phase` on its board in `game`, reporting what happened to
// `shown`; returns the next phase (SETTLE_NONE when the cycle is over) and sets
// State[p].settle_interval to the wait before it.
SettlePhase tumblor_event(const GameSetup& game, int p, SettlePhase phase, Attack* attack,
                          Presenter& shown);

// ---- event loop ------------------------------------------------------------------
// event_loop's answer when the network peer vanished in the middle of the game.
constexpr int LOOP_PEER_LEFT = -2;

int fall_delay_for_level(int level);
// Plays one game; returns 0 when it ended with a result in `adjust`, -1 when it was
// abandoned (Start, the window's close, or the menu's filter).
int event_loop(const GameSetup& game);
// Told of every game's end: the boards in play (the opponent's too over the network)
// and both results; the scores are in Score. Null by default.
typedef void (*game_end_observer)(const Grid* grids, int num_boards, const int* adjust);
void set_game_end_observer(game_end_observer observer);
// Games that no one watches (a journal verified headless) show nothing: their rule steps
// tell the network peer alone. Off by default.
void set_games_unwatched(bool unwatched);
// Told of every game's set-up as the game starts. Null by default.
typedef void (*game_start_observer)(const GameSetup& game);
void set_game_start_observer(game_start_observer observer);

// ---- pause and blanking ----------------------------------------------------------
void do_pause(int paused, uint32_t now, uint32_t* pause_start, uint32_t* end_time);
// do_pause without the drawing: a pause starts, or its length moves every deadline on.
void shift_for_pause(int paused, uint32_t now, uint32_t* pause_start, uint32_t* end_time);
// Player `victim`'s board is blanked by an attack, or a blanking under way lengthened;
// returns whether the board was shown until now.
bool blank_board(int victim);
// Fills the random pictures shown while a player is blanked (one per simulated player).
void setup_distraction(const Grid* grids, color_style* const* cs, uint32_t seed, int num_player);
// Player p's random picture as last filled.
const Grid& distraction_picture(int p);
void release_distraction_pictures();
// Ends player p's blanking when due, or paints the next row of its random picture.
void blank_progress(SDL_Surface* screen, color_style* const* cs, Grid* grids, int p, uint32_t now,
                    int paused);
