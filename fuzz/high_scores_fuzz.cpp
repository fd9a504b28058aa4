// The high-score file "Obrix.Scores" as the reader takes it, from memory, read onto the
// table; a new score entered, and the table written out.
#include <cstdint>

#include "fuzz_support.h"
#include "players/high_scores.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    high_score_table table;
    std::FILE* in = open_input_bytes(data, size);
    read_high_scores(in, &table);
    std::fclose(in);
    int rank = high_score_rank(table, 5000);
    if (rank >= HIGH_SCORE_ROWS) __builtin_trap();
    if (rank >= 0) insert_high_score(&table, rank, high_score{5000, "Jan 01 00:00", "Fuzz"});
    written_text([&table](std::FILE* out) { return write_high_scores(out, table); });
    return 0;
}
