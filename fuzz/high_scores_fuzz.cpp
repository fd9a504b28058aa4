// The high-score file "Obrix.Scores" in the game directory, read onto the table, a new
// score entered, and the table written back.
#include <cstdint>

#include "fuzz_support.h"
#include "players/high_scores.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file(HIGH_SCORE_FILE, data, size);
    high_score_table table;
    load_high_scores(&table);
    int rank = high_score_rank(table, 5000);
    if (rank >= HIGH_SCORE_ROWS) __builtin_trap();
    if (rank >= 0) insert_high_score(&table, rank, high_score{5000, "Jan 01 00:00", "Fuzz"});
    save_high_scores(table);
    return 0;
}
