/*
 * Checks WAV images chunk by chunk and hands out their data chunk's bytes as shared sample
 * vectors. check_wav_header wants one format chunk in the mixer's format before the first data
 * chunk. wav_cache::load looks a file up by device and inode, or else reads it whole within
 * FILE_LIMIT and hands the bytes to samples_of, which checks them, charges them to the running
 * total and copies them. Only load keeps the result.
 */
#include "sound/wav_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/bounded_file.h"
#include "sound/mixer.h"

namespace {

constexpr std::size_t RIFF_HEADER = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t CHUNK_HEADER = 8;  // id, size
constexpr std::size_t PCM_FORMAT_BYTES = 16;
constexpr unsigned PCM = 1;

unsigned little16(const unsigned char* p) { return p[0] | (p[1] << 8u); }

// Little-endian. The top byte is widened first so that shifting it by 24 stays out of int's sign
// bit. Bytes 11 2B 00 00 read as 0x2B11, which is 11025.
unsigned long little32(const unsigned char* p) {
    return p[0] | (p[1] << 8u) | (p[2] << 16u) | (static_cast<unsigned long>(p[3]) << 24u);
}

bool is_id(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// What the format chunk's first 16 bytes say; "" when it is the mixer's own format.
std::string check_format(const unsigned char* fmt) {
    // Offsets within the chunk: tag at 0, channels at 2, rate at 4, block align at 12, bits at 14.
    // The caller has made sure 16 bytes are there.
    if (little16(fmt) != PCM) return "not PCM (format " + std::to_string(little16(fmt)) + ")";
    const unsigned channels = little16(fmt + 2), bits = little16(fmt + 14);
    const unsigned long rate = little32(fmt + 4);
    const unsigned block_align = little16(fmt + 12);
    if (channels != 1 || bits != 8 || rate != MIXER_RATE || block_align != 1)
        return "not 8-bit unsigned mono at 11025 Hz";
    return "";
}

}  // namespace

std::string check_wav_header(const std::vector<unsigned char>& bytes, wav_data* data) {
    const std::size_t size = bytes.size();
    const unsigned char* b = bytes.data();
    if (size < RIFF_HEADER || !is_id(b, "RIFF") || !is_id(b + 8, "WAVE"))
        return "not a RIFF/WAVE file";
    bool have_format = false;
    // An odd last chunk may lack its pad byte: `at` can then pass `size` by one.
    for (std::size_t at = RIFF_HEADER; at + CHUNK_HEADER <= size;) {
        const unsigned char* chunk = b + at;
        const unsigned long length = little32(chunk + 4);
        // Never negative, as the loop keeps at + 8 within size. Weighing the length against what
        // is left, rather than adding it to at, keeps a huge length from wrapping.
        const std::size_t left = size - at - CHUNK_HEADER;
        if (length > left) return "a chunk runs past the end of the file";
        if (is_id(chunk, "fmt ")) {
            if (have_format) return "two format chunks";
            if (length < PCM_FORMAT_BYTES) return "format chunk too short";
            std::string why = check_format(chunk + CHUNK_HEADER);
            if (!why.empty()) return why;
            have_format = true;
        } else if (is_id(chunk, "data")) {
            if (!have_format) return "data before the format chunk";
            if (length == 0) return "no samples";
            if (data) *data = {at + CHUNK_HEADER, length};
            return "";
        }
        // A 5-byte chunk moves at on by 8 + 5 + 1 = 14.
        at += CHUNK_HEADER + length + (length & 1);  // chunks are padded to even sizes
    }
    return have_format ? "no data chunk" : "no format chunk";
}

wav_samples wav_cache::load(const std::string& path, std::string* why) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *why = std::strerror(errno);
        return nullptr;
    }
    // Keyed by file, so two paths to one file share one entry and are counted in the total once.
    auto found = loaded_.find({st.st_dev, st.st_ino});
    if (found != loaded_.end()) return found->second;
    std::vector<unsigned char> bytes;
    OpenFault fault;
    if (!read_whole_file(path.c_str(), FILE_LIMIT, &bytes, &fault)) {
        switch (fault) {
            case OpenFault::not_regular: *why = "not a regular file"; break;
            case OpenFault::too_large:
                *why = "larger than " + std::to_string(FILE_LIMIT) + " bytes";
                break;
            default: *why = std::strerror(errno); break;
        }
        return nullptr;
    }
    wav_samples samples = samples_of(bytes, why);
    // A file that fails is not kept, so asking for it again reads it again.
    if (samples) loaded_[{st.st_dev, st.st_ino}] = samples;
    return samples;
}

wav_samples wav_cache::samples_of(const std::vector<unsigned char>& bytes, std::string* why) {
    wav_data data;
    *why = check_wav_header(bytes, &data);
    if (!why->empty()) return nullptr;
    const long len = static_cast<long>(data.size);
    if (total_ + len > total_limit_) {
        *why = "all sounds together would pass " + std::to_string(total_limit_) + " bytes";
        return nullptr;
    }
    const auto start = bytes.begin() + static_cast<long>(data.at);
    auto samples = std::make_shared<const std::vector<Uint8>>(start, start + len);
    total_ += len;
    return samples;
}
