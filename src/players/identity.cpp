/*
 * Reads and writes the players' identity file. Each kept line becomes a person, up to
 * MAX_IDENTITIES in file order; lines past that are carried as raw text, and a save writes them
 * back after the listed players. Saving rewrites the whole file under the fixed header, so comment
 * lines in the file that was read are not kept. A file that is present but refused marks the list
 * keep_file, and save_identity_file then will not overwrite it.
 */
#include "players/identity.h"

#include "core/bounded_file.h"
#include "core/decimal.h"
#include "core/log.h"
#include "core/safe_file.h"
#include "platform/player_files.h"
#include "players/text_lines.h"

const char* const IDENTITY_FILE = "Obrix.Players";

namespace {

// A line keeps its first 2047 bytes.
constexpr std::size_t LINE_BUFFER = 2049;

const char* const HEADER =
    "# Velmora Tumblor Identity File\n"
    "#\n"
    "# Format:\n"
    "#[level] [name] (no space before level, one space after)\n";

// "level name": the name is everything after the first space; a line without one is
// unreadable but still kept, under a name that says so.
person parse_identity(const std::string& line) {
    // The line "12 top player" gives level 12 and name "top player"; the level is held within plus
    // or minus IDENTITY_LEVEL_LIMIT.
    person who;
    who.level = leading_number(line.c_str(), -IDENTITY_LEVEL_LIMIT, IDENTITY_LEVEL_LIMIT);
    std::size_t space = line.find(' ');
    who.name = space == std::string::npos ? "-garbled-" : line.substr(space + 1);
    return who;
}

}  // namespace

identity_list read_identities(std::FILE* in) {
    identity_list list;
    std::string line;
    while (read_line(in, line, LINE_BUFFER) != BoundedFile::Line::end) {
        if (line.empty() || line[0] == '#') continue;
        // Past the limit the line is kept unparsed, so its exact text survives a save.
        if (list.num_person() < MAX_IDENTITIES)
            list.p.push_back(parse_identity(line));
        else
            list.unlisted.push_back(line);
    }
    return list;
}

bool write_identities(std::FILE* out, const identity_list& list) {
    bool ok = std::fputs(HEADER, out) >= 0;
    for (const person& who : list.p)
        ok = ok && std::fprintf(out, "%d ", who.level) >= 0 && put_one_line(out, who.name) &&
             std::fputc('\n', out) != EOF;
    // Unlisted lines go after the listed players, which keeps the file's order because every one
    // of them came later.
    for (const std::string& line : list.unlisted)
        ok = ok && put_one_line(out, line) && std::fputc('\n', out) != EOF;
    return ok;
}

identity_list load_identity_file() {
    const std::string path = player_file_path(IDENTITY_FILE);
    OpenFault fault;
    std::FILE* in = open_regular_file(path.c_str(), IDENTITY_FILE_LIMIT, &fault);
    if (!in) {
        identity_list none;
        none.keep_file = refused_but_present(fault);
        report_open_fault(__func__, path.c_str(), fault, IDENTITY_FILE_LIMIT);
        // This line is logged on every open failure, whatever the fault.
        log_line(__func__, "Cannot open Identity File.\n");
        return none;
    }
    identity_list list = read_identities(in);
    std::fclose(in);
    log_line(__func__, "Identity File [%s] loaded (%d players).\n", path.c_str(),
             list.num_person());
    if (!list.unlisted.empty())
        log_line(__func__,
                 "Only the first %d players can be chosen; %d more are kept in the file.\n",
                 MAX_IDENTITIES, static_cast<int>(list.unlisted.size()));
    return list;
}

bool save_identity_file(const identity_list& list) {
    const std::string path = player_file_path(IDENTITY_FILE);
    if (list.keep_file) {
        log_line(__func__, "Identity File [%s] could not be read; it is left as it is.\n",
                 path.c_str());
        return false;
    }
    bool saved = write_file_safely(path.c_str(),
                                   [&list](std::FILE* out) { return write_identities(out, list); });
    // Unlike the high-score save, this call asks write_file_safely for no reason text.
    if (!saved) log_line(__func__, "fopen(%s): cannot write Identity File.\n", path.c_str());
    return saved;
}
