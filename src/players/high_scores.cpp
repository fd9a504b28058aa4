/*
 * Keeps the marathon high-score table. A process-wide copy is read once from the players' folder,
 * ranked with is_high_score and high_score_rank, changed with insert_high_score and written back
 * by save_high_scores. A file that exists but was refused marks the table keep_file, and saving
 * then leaves that file untouched. Entries the file lacks keep their defaults, so a short or
 * missing file still gives a full table.
 */
#include "players/high_scores.h"

#include <climits>
#include <ctime>

#include "core/bounded_file.h"
#include "core/decimal.h"
#include "platform/behaviour.h"
#include "core/log.h"
#include "core/safe_file.h"
#include "platform/player_files.h"
#include "players/text_lines.h"

const char* const HIGH_SCORE_FILE = "Obrix.Scores";

namespace {

// A line keeps its first 2047 bytes.
constexpr std::size_t LINE_BUFFER = 2049;
const char* const HEADER = "# Velmora Tumblor High Score File\n";

}  // namespace

void read_high_scores(std::FILE* in, high_score_table* table) {
    std::string line;
    int i = 0;
    // Comment and empty lines are skipped without using up an entry. Reading stops after ten
    // entries or at the end of the file.
    while (i < HIGH_SCORE_ROWS && read_line(in, line, LINE_BUFFER) != BoundedFile::Line::end) {
        if (line.empty() || line[0] == '#') continue;
        high_score& e = table->entry[i++];
        e.score = leading_number(line.c_str(), INT_MIN, INT_MAX);
        std::size_t first = line.find('|');
        std::size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        // A line with fewer than two bars keeps its new score but the entry's old date and name,
        // and no later line is read.
        if (second == std::string::npos) return;
        // The name is everything after the second bar, bars included.
        e.date = line.substr(first + 1, second - first - 1);
        e.name = line.substr(second + 1);
    }
}

bool write_high_scores(std::FILE* out, const high_score_table& table) {
    bool ok = std::fputs(HEADER, out) >= 0;
    for (const high_score& e : table.entry)
        ok = ok && std::fprintf(out, "%04d|", e.score) >= 0 && put_one_line(out, e.date) &&
             std::fputc('|', out) != EOF && put_one_line(out, e.name) &&
             std::fputc('\n', out) != EOF;
    return ok;
}

void load_high_scores(high_score_table* table) {
    const std::string path = player_file_path(HIGH_SCORE_FILE);
    OpenFault fault;
    std::FILE* in = open_regular_file(path.c_str(), HIGH_SCORE_FILE_LIMIT, &fault);
    if (!in) {
        // A fault is reported only when it marks the table keep_file; either way the table keeps
        // its defaults.
        table->keep_file = refused_but_present(fault);
        if (table->keep_file)
            report_open_fault(__func__, path.c_str(), fault, HIGH_SCORE_FILE_LIMIT);
        return;
    }
    read_high_scores(in, table);
    std::fclose(in);
}

bool save_high_scores(const high_score_table& table) {
    const std::string path = player_file_path(HIGH_SCORE_FILE);
    if (table.keep_file) {
        log_line(__func__, "High Score file [%s] could not be read; it is left as it is.\n",
                 path.c_str());
        return false;
    }
    std::string why;
    bool saved = write_file_safely(
        path, [&table](std::FILE* out) { return write_high_scores(out, table); }, &why);
    if (!saved)
        log_line(__func__, "Unable to write High Score file [%s]: %s\n", path.c_str(), why.c_str());
    return saved;
}

high_score_table& high_scores() {
    static high_score_table table;
    static bool loaded = false;
    if (!loaded) {
        load_high_scores(&table);
        loaded = true;
    }
    return table;
}

int is_high_score(const high_score_table& table, int score) {
    // A marathon that scored nothing is no achievement (the handheld lists it all the same).
    if (Platform.high_scores_need_points && score <= 0) return 0;
    // A score equal to the last entry still qualifies and would push that entry out.
    return score >= table.entry[HIGH_SCORE_ROWS - 1].score ? 1 : 0;
}

int high_score_rank(const high_score_table& table, int score) {
    if (!is_high_score(table, score)) return -1;
    int rank = 0;
    while (table.entry[rank].score > score) ++rank;
    return rank;
}

void insert_high_score(high_score_table* table, int rank, const high_score& entry) {
    // An out-of-range rank, such as -1 from high_score_rank, changes nothing.
    if (rank < 0 || rank >= HIGH_SCORE_ROWS) return;
    for (int i = HIGH_SCORE_ROWS - 1; i > rank; --i) table->entry[i] = table->entry[i - 1];
    table->entry[rank] = entry;
}

std::string high_score_date(long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[256];
    std::strftime(text, sizeof text, "%b %d %H:%M", &local);
    return text;
}
