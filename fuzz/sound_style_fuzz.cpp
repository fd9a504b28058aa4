// A .Sound style file as a player may drop it into "sounds/", read from memory by the real
// reader; the WAV files it may name are fixtures, "a.wav" one the mixer can play, "s.wav"
// one it cannot. Everything after the input's first NUL byte is a WAV file's bytes, read
// from memory by the real WAV reader, so the WAV reading is fuzzed too.
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "fuzz_support.h"
#include "sound/sound.h"
#include "sound/wav_file.h"

namespace {

void put32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; i++) out->push_back(static_cast<char>(v >> (8 * i)));
}
void put16(std::string* out, uint16_t v) {
    out->push_back(static_cast<char>(v));
    out->push_back(static_cast<char>(v >> 8));
}

void save_wav(const char* path, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint32_t samples = 64;
    const uint32_t data_bytes = samples * channels * bits / 8;
    std::string w = "RIFF";
    put32(&w, 36 + data_bytes);
    w += "WAVEfmt ";
    put32(&w, 16);
    put16(&w, 1);
    put16(&w, channels);
    put32(&w, rate);
    put32(&w, rate * channels * bits / 8);
    put16(&w, static_cast<uint16_t>(channels * bits / 8));
    put16(&w, bits);
    w += "data";
    put32(&w, data_bytes);
    w.append(data_bytes, '\x80');
    write_input_file(path, reinterpret_cast<const uint8_t*>(w.data()), w.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    save_wav("a.wav", 1, 11025, 8);
    save_wav("s.wav", 2, 22050, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = std::find(data, data + size, 0);
    wav_cache wavs;
    if (nul != data + size) {
        std::string why;
        wavs.samples_of(std::vector<unsigned char>(nul + 1, data + size), &why);
    }
    BoundedFile file(data, static_cast<size_t>(nul - data));
    sound_style* style = read_sound_style(file, "fuzz.Sound", &wavs);
    if (!style) return 0;
    sound_styles list;
    list.style.push_back(style);
    list.num_style = 1;
    release_sound_styles(&list);
    return 0;
}
