// The play loop: per-player state, piece control, the settle cycle and the event loop.
#pragma once
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>

#include "ai/ai.h"
#include "board/grid.h"
#include "board/piece.h"
#include "board/placement.h"
#include "sound/sound.h"
#include "display/color_style.h"

struct PlayState {
    int32_t computer;
    int32_t falling;
    int32_t fall_step;
    int32_t controllable;
    int32_t settle_phase;
    int32_t done;
    int32_t opponent_done;
    int32_t result_sent;
    int32_t visible;
    uint32_t settle_deadline;
    uint32_t blank_end;
    int32_t blank_length;
    uint32_t next_fall;
    int32_t fall_delay;
    uint32_t next_settle;
    int32_t settle_interval;
    uint32_t next_think;
    uint32_t next_move;
    int32_t ai_delay;
    int32_t drop_armed;
    int32_t rotate_armed;
    uint32_t piece_seed;
    play_piece piece;
    play_piece next_piece;
    void* ai_state;
    int32_t rows_now;
    int32_t rows_total;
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
    // Hands every message that has arrived to `loop`, up to and including the peer's
    // result (what follows it belongs to the exchange after the game). Returns false
    // when the peer has gone or broke the protocol.
    virtual bool receive_all(PeerEvents& loop) = 0;
};

// The peer's board as the opponent's board: true when every cell is empty, vacated or
// a colour of a style with num_color colours.
bool opponent_cells_valid(const uint8_t* cells, size_t count, int num_color);
// Takes the peer's cells into g: cells that differ and their neighbours are marked
// changed, and cells that emptied become vacated so the redraw erases them.
void take_opponent_board(Grid* g, const uint8_t* cells);

// ---- piece control ---------------------------------------------------------------
void screen_to_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y, int* row,
                           int* col);
void screen_to_exact_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y,
                                 int* row, int* col);
int valid_screen_position(const play_piece* piece, int blockWidth, const Grid* g, int rot,
                          int screen_x, int screen_y);
int place_this_piece(int p, int blockWidth, Grid* grids);
void execute_request(int p, int blockWidth, Grid* grids);
// Runs one fall tick for player p; returns 1 when the piece landed.
int fall_step(int p, int blockWidth, Grid* grids, SDL_Surface* screen, const color_style* cs,
              const sound_style* ss, PeerLink* peer, uint32_t now);

// ---- settle cycle ----------------------------------------------------------------
int tumblor_event(int32_t* settle_interval, int phase, SDL_Surface* screen,
                  const piece_style* ps, const color_style* cs, const sound_style* ss, Grid* g,
                  int level, PeerLink* peer, int visible, int* blank_out, int* garbage_out,
                  int p);

// ---- event loop ------------------------------------------------------------------
typedef int (*event_handler)(SDL_Event* ev);

int fall_delay_for_level(int level);
int event_loop(SDL_Surface* screen, const piece_style* ps, color_style* const* cs,
               sound_style* const* ss, Grid* grids, const int* levels, PeerLink* peer,
               int* time_left, int timed, int* adjust, event_handler handle, uint32_t seed,
               int kind1, int kind2, AI_Player* const* ai);

// ---- pause and blanking ----------------------------------------------------------
extern Grid distract_grid[2];

void do_pause(int paused, uint32_t now, uint32_t* pause_start, uint32_t* end_time);
void do_blank(SDL_Surface* screen, sound_style* const* ss, Grid* grids, int victim);
// Fills the random pictures shown while a player is blanked (one per simulated player).
void setup_distraction(const Grid* grids, color_style* const* cs, uint32_t seed,
                       int num_player);
// Ends player p's blanking when due, or paints the next row of its random picture.
void blank_progress(SDL_Surface* screen, color_style* const* cs, Grid* grids, int p,
                    uint32_t now, int paused);
