// A .Piece style file as a player may drop it into "styles/", read from memory by the real
// reader; a style that loads must give pieces that fit their shapes.
#include <cstdint>

#include "board/piece.h"
#include "core/bounded_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BoundedFile file(data, size);
    piece_style* style = read_piece_style(file, "fuzz.Piece");
    if (!style) return 0;
    piece_styles list;
    list.style.push_back(style);
    list.num_style = 1;
    for (uint32_t seed = 0; seed < 4; seed++) {
        play_piece piece = generate_piece(*style, 7, seed);
        for (int r = 0; r < 4; r++)
            for (uint8_t block : piece.base->bitmap[r])
                if (block > piece.base->num_blocks || piece.colormap[block] > 7) __builtin_trap();
    }
    release_piece_styles(&list);
    return 0;
}
