// The numbers the game's rules fix, in one place: the play loop, the drivers, the menu's
// demonstration, the help screen and the tests read them from here. Changing one changes
// the game; the golden journals in tests/replays say whether a recorded game still plays
// the same (scripts/rerecord-golden.sh records them again when it should not).
#pragma once
#include <cstdint>

// ---- boards, sets and clocks ---------------------------------------------------------
constexpr int BOARD_COLUMNS = 10;
constexpr int BOARD_ROWS = 20;
// A solo set: this many boards share one clock of this many seconds.
constexpr int SOLO_SET_BOARDS = 3;
constexpr int SOLO_SET_SECONDS = 300;
// A marathon gives each board a clock of its own; it need not agree with the set's.
constexpr int MARATHON_BOARD_SECONDS = 300;
// A game on two boards (two people, a person against a computer, computer against
// computer, a network game) is untimed but shows a clock starting here.
constexpr int TWO_BOARD_CLOCK_SECONDS = 120;

// ---- levels ----------------------------------------------------------------------------
// A new player's level is asked within these bounds.
constexpr int LOWEST_START_LEVEL = 2;
constexpr int HIGHEST_START_LEVEL = 10;
// A level read from a players' file or announced by the peer is brought within ± this.
constexpr int LEVEL_LIMIT = 999;

// ---- fall speed ------------------------------------------------------------------------
// Milliseconds between fall ticks: FALL_DELAY_START_MS less FALL_DELAY_STEP_MS per level
// step (two levels a step, one with double difficulty) up to the slow end's last level,
// then one less per step, and never under FALL_DELAY_MIN_MS.
constexpr int FALL_DELAY_START_MS = 45;
constexpr int FALL_DELAY_STEP_MS = 5;
constexpr int FALL_DELAY_FAST_FROM_MS = 16;
constexpr int FALL_DELAY_SLOW_LAST_LEVEL = 14;        // two levels a step
constexpr int FALL_DELAY_SLOW_LAST_LEVEL_DOUBLE = 7;  // one level a step (double difficulty)
constexpr int FALL_DELAY_MIN_MS = 1;

// ---- landing and the settle cycle ------------------------------------------------------
// A blocked piece waits this long before it lands, so the player can still slide it; the
// long wait is the one the "long settle" option chooses.
constexpr uint32_t SETTLE_SHORT_MS = 200;
constexpr uint32_t SETTLE_LONG_MS = 400;
// Milliseconds between the falling animation's frames.
constexpr int SETTLE_FRAME_INTERVAL_MS = 4;

// ---- attacks ---------------------------------------------------------------------------
// Rows cleared by one piece beyond GARBAGE_ROWS_OVER push a garbage row onto the
// opponent's board and count GARBAGE_ROWS_OVER less; the rows then left beyond
// BLANK_ROWS_OVER blank the opponent's board, once a row.
constexpr int BLANK_ROWS_OVER = 2;
constexpr int GARBAGE_ROWS_OVER = 4;
// One blanking lasts this long; a second one while blanked adds as much again.
constexpr int BLANK_MS = 1000;

// ---- computer players ------------------------------------------------------------------
// The computer's think calls come at most this many ms apart when it plays at full
// speed; its move calls come every AI_MOVE_EVERY think calls' time.
constexpr int AI_FAST_DELAY_MS = 15;
constexpr int AI_MOVE_EVERY = 5;
// The delay factor a person chooses for the computer, bounds included (0 chooses the
// full speed).
constexpr int AI_DELAY_FACTOR_MIN = 1;
constexpr int AI_DELAY_FACTOR_MAX = 100;

// ---- the connection --------------------------------------------------------------------
// A client tries this many times, this long apart, before it gives up on the server.
constexpr int CLIENT_TRIES = 5;
constexpr uint32_t RETRY_WAIT_MS = 1000;
// A server that does not answer within this is given up (one try).
constexpr int CONNECT_TIMEOUT_MS = 5000;
// IPv6 goes first; the next address family's attempt starts this much later.
constexpr int CONNECT_HEAD_START_MS = 250;
// The whole handshake is bounded, however the peer spaces its values within their own
// timeouts: a fair peer answers at once, and a link that stalls for seconds still passes.
constexpr uint32_t HANDSHAKE_TIMEOUT_MS = 20000;
// A peer that takes no bytes for this long has stopped reading.
constexpr int SEND_TIMEOUT_MS = 10000;
// Exchanges the other instance answers by itself (handshake, seed, scores, markers).
constexpr uint32_t EXCHANGE_TIMEOUT_MS = 15000;
// Between games the client waits this long at most for the server's player to decide.
constexpr uint32_t DECISION_TIMEOUT_MS = 10 * 60 * 1000;

// The English word of a small count, as the help screen and the README write it ("three
// boards", "a five-minute clock"); null beyond ten.
constexpr const char* count_word(int n) {
    constexpr const char* words[] = {"zero", "one",   "two",   "three", "four", "five",
                                     "six",  "seven", "eight", "nine",  "ten"};
    return n >= 0 && n <= 10 ? words[n] : nullptr;
}
