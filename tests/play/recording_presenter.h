// A presenter that writes down what the rule steps report, one line each ("cleared 0 2":
// player 1's clear step removed two rows), so a test can read the order.
#pragma once
#include <string>
#include <vector>

#include "play/presenter.h"

struct RecordingPresenter : Presenter {
    std::vector<std::string> said;

    void clock_changed(int seconds) override { say("clock", seconds); }
    void piece_landed(int p) override { say("landed", p); }
    void landed_piece_placed(int p) override { say("placed", p); }
    void power_used(int p, int special) override { say("power", p, special); }
    void board_changed(int p) override { say("board", p); }
    void blocks_moved(int p) override { say("moved", p); }
    void falling_frame(int p, int frame) override { say("frame", p, frame); }
    void blocks_came_to_rest(int p) override { say("rest", p); }
    void rows_cleared(int p, int rows) override { say("cleared", p, rows); }
    void landing_scored(int p, int rows, const Attack& a) override {
        say("scored", p, rows, a.garbage, a.blank);
    }
    void board_blanked(int p, bool was_visible) override { say("blanked", p, was_visible); }
    void garbage_received(int p) override { say("garbage", p); }
    void pieces_dealt(int p) override { say("dealt", p); }
    void board_won(int p) override { say("won", p); }
    void board_lost(int p) override { say("lost", p); }
    void time_ran_out() override { say("time"); }
    void board_decided_by_peer(int p) override { say("decided", p); }
    void game_abandoned() override { say("abandoned"); }

    // The reports whose first word is one of `words`, in order.
    std::vector<std::string> only(const std::vector<std::string>& words) const {
        std::vector<std::string> kept;
        for (const std::string& s : said) {
            const std::string word = s.substr(0, s.find(' '));
            for (const std::string& w : words)
                if (word == w) kept.push_back(s);
        }
        return kept;
    }

private:
    template <typename... Numbers>
    void say(const char* what, Numbers... n) {
        std::string line = what;
        ((line += " " + std::to_string(n)), ...);
        said.push_back(line);
    }
};
