// A journal: everything that entered one driver run from outside (settings, the piece
// style, who played, the clock, input and the peer's bytes), and what each game came to.
// Playing the input back through the same code must give the same games. Plain data and
// plain functions over bytes: nothing here draws, reads the clock or touches a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bumped by hand whenever a rule changes what happens in a game (then the golden
// journals are recorded again); journals of a newer rules version are refused.
constexpr uint32_t RULES_VERSION = 2;
// Journals of rules 1 hold no record of what the flame drew from the shared generator
// while the game waited; otherwise their games are played as under rules 2. They replay
// exactly when those draws changed nothing, which only a playback can tell.
constexpr uint32_t FIRST_RULES_WITH_FLAME_DRAWS = 2;
constexpr uint32_t OLDEST_RULES_VERSION = 1;

// What a journal's input records hold: the events the input layer handed the game (a
// journal of actions, played back without translating anything), or, in the journals of
// older versions, the raw keys and pad events, which are played back through the keys
// those versions had. Which keys a machine binds to what is no rule, so this is no
// rules version.
enum class JournalInput : uint32_t { raw_keys = 0, actions = 1 };

struct JournalColorStyle {
    std::string name;
    int32_t num_color = 0;
    int32_t tile_w = 0;
    int32_t tile_h = 0;
};

struct JournalPlayer {
    std::string name;
    int32_t level = 0;
    std::string computer;      // the computer player's name; empty for a person
    int32_t delay_factor = 0;  // the computer player's delay factor
};

struct JournalHeader {
    std::string version;  // the program's version
    uint32_t rules = RULES_VERSION;
    int32_t game_type = 0;
    std::vector<int32_t> options;  // the preferences, in the record's order
    std::string piece_style;       // the piece style's text, as in its file
    std::vector<JournalColorStyle> color_styles;
    int32_t color_choice = 0;
    std::string sound_style;  // its name; sounds never change a game
    JournalPlayer players[2];
    int32_t network_role = 0;   // network games: 1 we listened, 2 we connected
    uint32_t random_state = 0;  // the shared generator's state when the run began
    // Kept after the games' outcomes; a journal that ends before it holds raw keys.
    JournalInput input = JournalInput::actions;
};

// What one game came to: both players' results and scores, and a checksum of the boards.
struct GameOutcome {
    int32_t result[2] = {-1, -1};
    int32_t score[2] = {0, 0};
    uint32_t boards = 0;
    bool operator==(const GameOutcome& o) const {
        return result[0] == o.result[0] && result[1] == o.result[1] && score[0] == o.score[0] &&
               score[1] == o.score[1] && boards == o.boards;
    }
    bool operator!=(const GameOutcome& o) const { return !(*this == o); }
};

struct Journal {
    JournalHeader header;
    std::vector<uint8_t> stream;  // the input records (see journal/stream.h)
    std::vector<GameOutcome> games;
};

// The file's bytes: a magic word, then a zlib-compressed body with its length and CRC.
std::vector<uint8_t> encode_journal(const Journal& journal);

// Reads a journal from untrusted bytes. False with `why` set when the bytes are damaged,
// truncated or larger than any real journal; never reads past `size`.
bool parse_journal(const uint8_t* data, size_t size, Journal* out, std::string* why);

// Larger files are refused unread, and larger bodies uninflated: a recording stops
// keeping input before its body could grow past this, so no real journal is larger, and
// reading one stays within a few times this in memory.
constexpr size_t MAX_JOURNAL_FILE_BYTES = 16u << 20;
constexpr size_t MAX_JOURNAL_BODY_BYTES = 32u << 20;

// FNV-1a over the cells: the boards' checksum in a game's outcome.
uint32_t board_checksum(uint32_t hash, const uint8_t* cells, size_t count);
constexpr uint32_t BOARD_CHECKSUM_START = 2166136261u;
