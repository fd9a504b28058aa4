// Writes the controls as the README and the man page show them, from the one table of
// default bindings, so a key is named in one place. Each document keeps its generated part
// between two marker lines; the rest is its own.
//
// Usage: gen_controls_doc readme|man <in> <out>   <in> with its part made anew, into <out>
//        gen_controls_doc check <README.md> <obrix.6>   status 1 when either has drifted
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/bindings.h"

namespace {

// ---- what the table says ----------------------------------------------------------------

// Where the program waits, as the documents name it.
const char* const kContextNames[kInputContextCount] = {
    "in a game", "menus", "the main menu", "notices", "typing", "waiting for a peer",
};

// The default triggers of one kind for the actions, in the table's order, each once,
// with where it is read when that is not everywhere the others are: "h (the main menu)".
std::vector<std::string> defaults(std::initializer_list<Action> actions, Trigger::Kind kind) {
    std::vector<Trigger> triggers;
    std::vector<unsigned> read;  // by trigger
    for (const Binding& b : default_bindings()) {
        bool wanted = false;
        for (Action a : actions) wanted = wanted || a == b.action;
        if (!wanted || b.trigger.kind != kind) continue;
        std::size_t i = 0;
        while (i < triggers.size() && triggers[i] != b.trigger) ++i;
        if (i == triggers.size()) {
            triggers.push_back(b.trigger);
            read.push_back(0);
        }
        read[i] |= b.contexts;
    }
    unsigned everywhere = 0;
    for (unsigned r : read) everywhere |= r;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        std::string where;
        for (int c = 0; c < kInputContextCount && read[i] != everywhere; ++c)
            if (read[i] & context_bit(static_cast<InputContext>(c)))
                where += (where.empty() ? "" : ", ") + std::string(kContextNames[c]);
        const std::string name = trigger_name(triggers[i]);
        names.push_back(where.empty() ? name : name + " (" + where + ")");
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "-" : text;
}

std::string keys(std::initializer_list<Action> actions) {
    return joined(defaults(actions, Trigger::Kind::Key));
}
std::string pads(std::initializer_list<Action> actions) {
    return joined(defaults(actions, Trigger::Kind::Pad));
}

// The players' moves: alone, one person has both players' keys.
struct Move {
    const char* name;
    Action p1, p2;
};
constexpr Move kMoves[] = {
    {"Left", Action::P1Left, Action::P2Left},
    {"Right", Action::P1Right, Action::P2Right},
    {"Rotate", Action::P1Rotate, Action::P2Rotate},
    {"Drop", Action::P1Drop, Action::P2Drop},
};

using Row = std::vector<std::string>;
struct Table {
    Row head;
    std::vector<Row> rows;
};

Table moves_table() {
    Table t{{"Action", "Alone", "Player 1 of 2", "Player 2 of 2", "Gamepad"}, {}};
    for (const Move& m : kMoves)
        t.rows.push_back(
            {m.name, keys({m.p1, m.p2}), keys({m.p1}), keys({m.p2}), pads({m.p1, m.p2})});
    return t;
}

// Everything but the players' moves, one action a row.
Table other_table() {
    Table t{{"Action", "Keys", "Gamepad"}, {}};
    for (ActionGroup g : {ActionGroup::Program, ActionGroup::Menus, ActionGroup::TextEntry})
        for (Action a : actions_of(g)) t.rows.push_back({action_label(a), keys({a}), pads({a})});
    return t;
}

// ---- the documents ----------------------------------------------------------------------

struct Document {
    const char* begin;  // the marker lines, whole
    const char* end;
    std::string (*body)();
};

std::string markdown_table(const Table& t) {
    auto line = [](const Row& r) {
        std::string s = "|";
        for (const std::string& cell : r) s += " " + cell + " |";
        return s + "\n";
    };
    std::string s = line(t.head) + "|";
    for (std::size_t i = 0; i < t.head.size(); ++i) s += "---|";
    s += "\n";
    for (const Row& r : t.rows) s += line(r);
    return s;
}

// Blank lines round the tables keep them apart from the marker comments.
std::string readme_body() {
    return "\n" + markdown_table(moves_table()) + "\n" + markdown_table(other_table()) + "\n";
}

// Text as troff reads it: a backslash and a hyphen escaped.
std::string troff(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == '\\')
            s += "\\e";
        else if (c == '-')
            s += "\\-";
        else
            s += c;
    }
    return s;
}

std::string tbl_table(const Table& t) {
    std::string s = ".TS\n";
    for (std::size_t i = 0; i < t.head.size(); ++i) s += i ? " l" : "l";
    s += ".\n";
    auto line = [](const Row& r) {
        std::string l;
        for (std::size_t i = 0; i < r.size(); ++i) l += (i ? "\t" : "") + troff(r[i]);
        return l + "\n";
    };
    s += line(t.head);
    for (const Row& r : t.rows) s += line(r);
    return s + ".TE\n";
}

std::string man_body() { return tbl_table(moves_table()) + ".PP\n" + tbl_table(other_table()); }

const Document kReadme = {
    "<!-- Made by tools/gen_controls_doc from the default bindings (src/controls/): edit\n"
    "     those, then build the target controls_docs. -->",
    "<!-- End of the generated controls. -->", readme_body};
const Document kManPage = {
    ".\\\" Made by tools/gen_controls_doc from the default bindings (src/controls/): edit\n"
    ".\\\" those, then build the target controls_docs.",
    ".\\\" End of the generated controls.", man_body};

bool read_file(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// `text` with its part between the markers made anew; false when a marker is missing.
bool remade(const std::string& text, const Document& doc, std::string* out) {
    const std::string begin = std::string(doc.begin) + "\n", end = std::string(doc.end) + "\n";
    const std::size_t from = text.find(begin);
    if (from == std::string::npos) return false;
    const std::size_t to = text.find(end, from + begin.size());
    if (to == std::string::npos) return false;
    *out = text.substr(0, from + begin.size()) + doc.body() + text.substr(to);
    return true;
}

int write(const Document& doc, const char* in_path, const char* out_path) {
    std::string text, out;
    if (!read_file(in_path, &text)) {
        std::fprintf(stderr, "gen_controls_doc: cannot read %s\n", in_path);
        return 1;
    }
    if (!remade(text, doc, &out)) {
        std::fprintf(stderr, "gen_controls_doc: %s lacks the marker lines\n%s\n%s\n", in_path,
                     doc.begin, doc.end);
        return 1;
    }
    if (out == text && std::string(in_path) == out_path) return 0;  // leave its time alone
    std::ofstream file(out_path, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
        std::fprintf(stderr, "gen_controls_doc: cannot write %s\n", out_path);
        return 1;
    }
    return 0;
}

// 0 when the file's part is what the table makes.
int check(const Document& doc, const char* path) {
    std::string text, out;
    if (!read_file(path, &text) || !remade(text, doc, &out)) {
        std::fprintf(stderr, "%s: unreadable, or lacks the marker lines\n", path);
        return 1;
    }
    if (out == text) return 0;
    std::fprintf(stderr,
                 "%s: its controls differ from the default bindings; build the target "
                 "controls_docs and commit the result\n",
                 path);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "readme") return write(kReadme, argv[2], argv[3]);
    if (mode == "man") return write(kManPage, argv[2], argv[3]);
    if (mode == "check") return check(kReadme, argv[2]) | check(kManPage, argv[3]);
    std::fprintf(stderr,
                 "usage: gen_controls_doc readme|man <in> <out>\n"
                 "       gen_controls_doc check <README.md> <obrix.6>\n");
    return 2;
}
