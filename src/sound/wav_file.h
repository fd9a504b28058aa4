// WAV files as the sound styles name them. SDL's WAV loader trusts the header it reads (a
// zero block size divides by zero, a short format chunk is read past) and steps over no
// pad byte after a chunk of odd size, so the files are read here: each is checked, and its
// samples are its data chunk as it is, which in the mixer's one format they are. A file
// named by many styles is loaded once for all of them.
#pragma once
#include <SDL/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Where a WAV image's samples lie: the data chunk's contents.
struct wav_data {
    std::size_t at = 0, size = 0;
};

// "" when `bytes` hold a RIFF/WAVE image in the one format the mixer plays (PCM, 8 bits,
// mono, 11025 Hz) with its format chunk before a data chunk that lies within the file;
// otherwise why not. `data`, when given, learns where the samples are.
std::string check_wav_header(const std::vector<unsigned char>& bytes, wav_data* data = nullptr);

using wav_samples = std::shared_ptr<const std::vector<Uint8>>;

// The WAV files loaded so far, by file (not by name), and their size in all.
class wav_cache {
public:
    // Every WAV loaded together stays within this many bytes of samples, by default.
    static constexpr long TOTAL_LIMIT = 32L << 20;
    // One WAV: about six minutes of sound; also keeps every lead-in the demonstration
    // adds up in an int.
    static constexpr long FILE_LIMIT = 4L << 20;

    explicit wav_cache(long total_limit = TOTAL_LIMIT) : total_limit_(total_limit) {}

    // The samples of the WAV at `path`, loaded on first use; null with `why` set when the
    // file cannot be read, is not a WAV the mixer plays, or would pass the total limit.
    wav_samples load(const std::string& path, std::string* why);
    // The same for a WAV file's bytes already read (from the file, or from memory), counted
    // in the total but not kept for a later load.
    wav_samples samples_of(const std::vector<unsigned char>& bytes, std::string* why);

private:
    std::map<std::pair<dev_t, ino_t>, wav_samples> loaded_;
    long total_limit_;
    long total_ = 0;
};
