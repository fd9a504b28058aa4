// The play loop's side of the peer's in-game messages for the fuzz targets: boards and
// garbage applied to real boards as the loop applies them, results counted.
#pragma once
#include <cstddef>
#include <cstdint>

#include "board/grid.h"
#include "play/play.h"

struct BoardEvents : PeerEvents {
    static constexpr int NUM_COLOR = 7;
    Grid ours = generate_board(10, 20, 5);
    Grid theirs = generate_board(10, 20, 5);
    int results = 0;
    BoardEvents() = default;
    BoardEvents(const BoardEvents&) = delete;
    BoardEvents& operator=(const BoardEvents&) = delete;
    ~BoardEvents() override {
        release_grid(&ours);
        release_grid(&theirs);
    }
    size_t cells() const { return static_cast<size_t>(theirs.w * theirs.h); }
    bool board(const uint8_t* cells, size_t count) override {
        if (count != this->cells()) __builtin_trap();
        if (!opponent_cells_valid(cells, count, NUM_COLOR)) return false;
        take_opponent_board(&theirs, cells);
        return true;
    }
    void blank() override {}
    void garbage() override { add_garbage(&ours); }
    void score(int32_t) override {}
    void pause() override {}
    void result(int result) override {
        if (result < 0 || result > 2) __builtin_trap();
        results++;
    }
};
