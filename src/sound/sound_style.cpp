// Sound styles: the .Sound files of "sounds/" and the WAV files they name. A file that
// cannot be used is reported and skipped; the game goes on with the others.
#include <dirent.h>
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "core/log.h"
#include "core/style_list.h"
#include "sound/mixer.h"
#include "sound/sound.h"

namespace {

constexpr std::size_t LINE_BUFFER = 2048;    // a line of up to 2047 characters with its newline
constexpr long MAX_STYLE_BYTES = 64 * 1024;  // a style is a name and a few lines

void report_unknown_name(const std::string& line, const char* path) {
    std::string names;
    for (const char* name : sound_name) names += std::string(" ") + name;
    log_line("load_sound_style", "unknown sound name [%s] in [%s]\nvalid names:%s\n", line.c_str(),
             path, names.c_str());
}

// Reads one sound line into the style; false (with a message) rejects the style.
bool read_sound_line(const std::string& line, const char* path, sound_style* style,
                     wav_cache* wavs) {
    bool known = false;
    for (int k = 0; k < NUM_SOUNDS; ++k) {
        if (strncasecmp(line.c_str(), sound_name[k], std::strlen(sound_name[k])) != 0) continue;
        known = true;
        std::size_t space = line.find(' ');
        if (space == std::string::npos) {
            log_line("load_sound_style", "malformed input line [%s] in [%s]\n", line.c_str(), path);
            return false;
        }
        const std::string wav = line.substr(space + 1);
        std::string why;
        wav_samples samples = wavs->load(wav, &why);
        if (!samples) {
            log_line("load_sound_style", "Couldn't open %s [%s] in [%s]: %s\n", sound_name[k],
                     wav.c_str(), path, why.c_str());
            return false;
        }
        // A sound named twice keeps the second file.
        sound_entry& entry = style->sound[k];
        entry.audio_buf = samples->data();
        entry.audio_len = static_cast<Uint32>(samples->size());
        entry.samples = std::move(samples);
        entry.tag = path;
    }
    if (!known) report_unknown_name(line, path);
    return known;
}

// Whole styles file names of "sounds/" in directory order; false when there is no folder.
bool list_sound_files(std::vector<std::string>* names) {
    DIR* dir = opendir("sounds");
    if (!dir) return false;
    while (dirent* entry = readdir(dir))
        if (sound_Select(entry->d_name)) names->push_back(entry->d_name);
    closedir(dir);
    return true;
}

sound_style* no_sound_style() {
    sound_style* none = new sound_style;
    none->name = "No Sound";
    return none;
}

sound_styles no_sound_result() {
    sound_styles result;
    result.style.push_back(no_sound_style());
    result.num_style = 1;
    result.choice = 0;
    return result;
}

}  // namespace

bool sound_Select(const char* entry_name) {
    const char* found = std::strstr(entry_name, ".Sound");
    return found && found[std::strlen(".Sound")] == '\0';
}

sound_style* load_sound_style(const char* path, wav_cache* wavs) {
    BoundedFile in(path, MAX_STYLE_BYTES);
    if (!in.is_open()) {
        report_open_fault(__func__, path, in.fault(), MAX_STYLE_BYTES);
        return nullptr;
    }
    return read_sound_style(in, path, wavs);
}

sound_style* read_sound_style(BoundedFile& in, const char* path, wav_cache* wavs) {
    std::unique_ptr<sound_style> style(new sound_style);
    std::string line;
    if (in.read_line(style->name, LINE_BUFFER) != BoundedFile::Line::complete) {
        log_line("load_sound_style", "malformed style name in [%s]\n", path);
        return nullptr;
    }
    for (;;) {
        BoundedFile::Line got = in.read_line(line, LINE_BUFFER);
        if (got == BoundedFile::Line::end) break;  // also drops a last line without newline
        if (got == BoundedFile::Line::too_long) {
            log_line("load_sound_style", "line longer than %d characters in [%s]\n",
                     static_cast<int>(LINE_BUFFER - 1), path);
            return nullptr;
        }
        if (line.empty() || line[0] == '#') continue;
        if (!read_sound_line(line, path, style.get(), wavs)) return nullptr;
    }
    int loaded = 0;
    for (const sound_entry& e : style->sound) loaded += e.samples != nullptr;
    log_line("load_sound_style", "Sound Style [%s] loaded (%d/%d sounds).\n", style->name.c_str(),
             loaded, NUM_SOUNDS);
    return style.release();
}

sound_styles load_sound_styles(int sound_wanted) {
    if (!sound_wanted || !open_mixer()) return no_sound_result();
    std::vector<std::string> names;
    if (!list_sound_files(&names)) {
        log_line(__func__, "Cannot read directory [sounds/]: obrix-sounds not found!\n");
        return no_sound_result();
    }
    sound_styles result;
    wav_cache wavs;  // one copy of each WAV, however many styles name it
    load_style_list(&result, "sounds/", names,
                    [&wavs](const char* path) { return load_sound_style(path, &wavs); });
    result.style.push_back(no_sound_style());
    result.num_style = static_cast<int>(result.style.size());
    start_mixer();
    return result;
}

void release_sound_styles(sound_styles* list) {
    stop_all_playing();  // no channel may go on reading a freed sound
    release_style_list(list, [](sound_style* style) { delete style; });
}
