// The record of the platform's differences: every field is a difference, the build's switch
// chooses the record, and the README's table of the handheld build says what the record does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "support.h"

namespace {

// Field pairs a printed name with a pointer to that bool member of PlatformBehaviour, so the tests
// can walk every field of any record through a.*member.
struct Field {
    const char* name;
    bool PlatformBehaviour::*member;
};
// FIELD takes both the name string and the member pointer from the same token, so a listed name
// cannot drift from its member; it is undefined right after the table.
#define FIELD(name) \
    Field { #name, &PlatformBehaviour::name }
// The static_assert below compares sizes only, so it holds as a check just while the record is
// made of bools alone with no padding.
const Field kFields[] = {
    FIELD(always_full_screen),
    FIELD(picture_enlarged),
    FIELD(hands_back_to_launcher),
    FIELD(players_folder_of_their_own),
    FIELD(gamepads_by_family),
    FIELD(run_only_switches),
    FIELD(desktop_keys),
    FIELD(number_keys_end_boards),
    FIELD(letters_of_any_script),
    FIELD(digits_only_numbers),
    FIELD(escape_cancels_choosers),
    FIELD(network_chooser_cancel_item),
    FIELD(readable_text),
    FIELD(padded_menu_items),
    FIELD(wrapped_notices),
    FIELD(notices_name_keys),
    FIELD(welcome_press_any_key),
    FIELD(clock_in_its_box),
    FIELD(clock_stops_at_zero),
    FIELD(clock_kept_between_boards),
    FIELD(set_summed_up),
    FIELD(pause_when_window_left),
    FIELD(outcome_sound_plays_out),
    FIELD(labelled_style_rows),
    FIELD(help_key_under_menu),
    FIELD(menu_remembers_game_type),
    FIELD(sound_chosen_in_menu),
    FIELD(key_repeat_true_default),
    FIELD(second_player_on_free_name),
    FIELD(typed_names_fit),
    FIELD(new_names_checked),
    FIELD(new_player_plays_at_once),
    FIELD(high_scores_need_points),
    FIELD(asks_router),
    FIELD(waiting_screen_invites),
    FIELD(server_prompt_hint),
    FIELD(rebindable_controls),
    FIELD(flame_around_demo_score),
    FIELD(captions_on_plate),
    FIELD(answered_notices_leave_nothing),
};
#undef FIELD
// A field added to the record and not to this list fails to compile here.
static_assert(sizeof(PlatformBehaviour) == std::size(kFields) * sizeof(bool),
              "every field of the record is in kFields");

// same compares two records field by field through kFields rather than byte by byte, and is false
// at the first field that differs.
bool same(const PlatformBehaviour& a, const PlatformBehaviour& b) {
    for (const Field& f : kFields)
        if (a.*f.member != b.*f.member) return false;
    return true;
}

// A field that is equal in the handheld and desktop records fails, and the failure names it.
TEST(PlatformBehaviour, EveryFieldIsADifference) {
    for (const Field& f : kFields)
        EXPECT_NE(HANDHELD_BEHAVIOUR.*f.member, DESKTOP_BEHAVIOUR.*f.member)
            << f.name << " is the same on both sides";
}

// Platform is the record the running build uses; OBRIX_HANDHELD decides which of the two it must
// match.
TEST(PlatformBehaviour, TheBuildsSwitchChoosesTheRecord) {
#ifdef OBRIX_HANDHELD
    EXPECT_TRUE(same(Platform, HANDHELD_BEHAVIOUR));
#else
    EXPECT_TRUE(same(Platform, DESKTOP_BEHAVIOUR));
#endif
}

// Only spaces are stripped, at both ends; an empty or all-space string gives "". For example, "
// `x` " becomes "`x`".
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The rows of the README's table under "### The handheld build": the field's name with
// its handheld and desktop cells.
struct Row {
    // handheld and desktop hold the row's third and fourth cells; count is how many rows named the
    // field, so a duplicated row shows as 2.
    std::string handheld, desktop;
    int count = 0;
};
// Skips to the line "### The handheld build" and reads up to the next "### " heading or the end of
// the file; a missing file or heading leaves the map empty.
std::map<std::string, Row> readme_rows() {
    std::ifstream in(OBRIX_README);
    std::string line;
    while (std::getline(in, line) && line != "### The handheld build") continue;
    std::map<std::string, Row> rows;
    while (std::getline(in, line) && line.rfind("### ", 0) != 0) {
        // Only lines starting "| `" are field rows, so the table's header and separator lines are
        // skipped.
        if (line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar first means "| `a` | b | yes | no |" splits into four cells,
        // since getline yields no empty cell after the trailing bar.
        std::stringstream cut(line.substr(1));
        for (std::string cell; std::getline(cut, cell, '|');) cells.push_back(trimmed(cell));
        if (cells.size() != 4 || cells[0].size() < 3) continue;
        // substr(1, size - 2) strips the backticks: "`asks_router`" gives the key "asks_router".
        Row& row = rows[cells[0].substr(1, cells[0].size() - 2)];
        row.handheld = cells[2];
        row.desktop = cells[3];
        row.count++;
    }
    return rows;
}

// Checks the table both ways: each field has exactly one row whose cells read "yes" or "no" as the
// two records hold, and no row names a field the record lacks.
TEST(PlatformBehaviour, ReadmeTableSaysWhatTheRecordDoes) {
    std::map<std::string, Row> rows = readme_rows();
    ASSERT_FALSE(rows.empty()) << "no table under \"### The handheld build\" in " << OBRIX_README;
    const auto word = [](bool b) { return std::string(b ? "yes" : "no"); };
    for (const Field& f : kFields) {
        const auto row = rows.find(f.name);
        if (row == rows.end()) {
            ADD_FAILURE() << "the README's table has no row for " << f.name;
            continue;
        }
        EXPECT_EQ(row->second.count, 1) << f.name;
        EXPECT_EQ(row->second.handheld, word(HANDHELD_BEHAVIOUR.*f.member)) << f.name;
        EXPECT_EQ(row->second.desktop, word(DESKTOP_BEHAVIOUR.*f.member)) << f.name;
        // Erasing each matched row leaves in the map only the names the record lacks, which the
        // loop below reports.
        rows.erase(row);
    }
    for (const auto& [name, row] : rows)
        ADD_FAILURE() << "the README's table names " << name << ", which the record lacks";
}

}  // namespace
