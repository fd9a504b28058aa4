// Writes the game's icon as PNG files for the desktop's icon theme:
//   gen_icon OUT_DIR  ->  OUT_DIR/hicolor/NxN/apps/obrix.png for each size.
// The PNG is written by hand (stored deflate blocks, no compression): the icons are small
// and the build needs no image library.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "window/icon.h"

namespace {

// Each size gets its own hicolor/NxN/apps folder holding one PNG, written in this order.
const int kSizes[] = {16, 32, 48, 64, 128, 256};

// Bitwise CRC-32 as PNG chunks need it: the mask 0u - (crc & 1u) is all ones when the low bit is
// set and zero otherwise, so the polynomial is XORed in only on odd values. Passing an earlier
// result as crc continues the checksum over more data.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends v big-endian, most significant byte first, as PNG and zlib store their 32-bit fields.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers the four type bytes and the data but not the length, which is why type and data
// are first joined in body; type must point to at least four characters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    // Two-byte zlib header, then stored blocks, then the Adler-32 of the raw bytes.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // A do-while, so empty input still yields one final block of length zero. A stored block holds
    // at most 65535 bytes: 70000 raw bytes become a 65535-byte block and a final 4465-byte one.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        // 1 marks the last block; the length follows little-endian, then its one's complement.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 sums modulo 65521, stored big-endian with b in the high half.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

bool write_png(const std::string& path, SDL_Surface* s) {
    std::vector<uint8_t> raw;
    // Each row starts with a filter byte of 0, then four bytes per pixel, so a 256-pixel icon
    // gives 256 * 1025 = 262400 raw bytes, five stored blocks. Rows are read as 32-bit pixels at
    // pitch, so the surface must hold 32 bits per pixel.
    for (int y = 0; y < s->h; ++y) {
        raw.push_back(0);  // no filter
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            raw.insert(raw.end(), {r, g, b, a});
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(s->w));
    put32(header, static_cast<uint32_t>(s->h));
    // Bit depth 8 and colour type 6 (RGBA), then zero compression, filter and interlace methods.
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Fails if the write was short or closing failed; the file is closed either way.
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_icon OUT_DIR\n");
        return 2;
    }
    for (int size : kSizes) {
        const std::string dir = std::string(argv[1]) + "/hicolor/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps";
        std::filesystem::create_directories(dir);
        SDL_Surface* icon = make_icon(size);
        // The first failure stops the run with status 1, and later sizes are not written.
        if (!icon || !write_png(dir + "/obrix.png", icon)) {
            std::fprintf(stderr, "gen_icon: cannot write the %d-pixel icon in %s\n", size,
                         dir.c_str());
            return 1;
        }
        SDL_FreeSurface(icon);
    }
    return 0;
}
