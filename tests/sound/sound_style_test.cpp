// .Sound files and the WAV files they name, good and damaged, and the list of styles the
// game starts with. Runs in the data directory, whose generated sounds serve as good WAVs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

// Resolved once, at start-up, against the data directory the tests run in. They are absolute so
// they still name the files after SoundStyleList changes directory, and from style files written
// in temporary folders.
const std::string kGoodWav = fs::absolute("sounds/default/thud.wav");
const std::string kOtherWav = fs::absolute("sounds/default/clock.wav");

std::vector<char> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The sound in a plain WAV file as SDL reads it.
std::vector<Uint8> sdl_samples(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // An unreadable file gives an empty vector. Otherwise SDL's buffer is copied and freed, so
    // callers hold plain bytes.
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return {};
    std::vector<Uint8> samples(buf, buf + len);
    SDL_FreeWAV(buf);
    return samples;
}

// The byte count of the samples SDL reads, to compare against a loaded sound's audio_len; it is 0
// when SDL cannot read the file.
Uint32 wav_len(const std::string& path) { return static_cast<Uint32>(sdl_samples(path).size()); }

void write_bytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// Loads `text` as a style file; returns the style (or null) and what the loader printed.
sound_style* load_text(const TempDir& dir, const std::string& text, std::string* printed) {
    // Every call writes the same Test.Sound, replacing the previous case's text.
    const std::string path = write_text_file(dir.file("Test.Sound"), text);
    testing::internal::CaptureStdout();
    // A fresh cache per call, so no WAV is shared with an earlier load.
    wav_cache wavs;
    sound_style* style = load_sound_style(path.c_str(), &wavs);
    *printed = testing::internal::GetCapturedStdout();
    return style;
}

void release(sound_style* style) {
    // release_sound_styles takes a list, so the single style is wrapped in one.
    sound_styles list;
    list.style.push_back(style);
    release_sound_styles(&list);
}

TEST(SoundStyleFile, LoadsSoundLinesInAnyOrderAndCase) {
    TempDir dir;
    fs::copy_file(kGoodWav, dir.file("my thud.wav"));
    std::string printed;
    // Sound names match in any case, and comment and blank lines are skipped. The final levelup
    // line is dropped for lacking a newline, which leaves 2 of 7 sounds.
    sound_style* style = load_text(dir,
                                   "Mixed Bag\n"
                                   "# comment\n"
                                   "\n"
                                   "CLOCK " +
                                       kOtherWav +
                                       "\n"
                                       "Thud " +
                                       dir.file("my thud.wav") +
                                       "\n"
                                       "levelup " +
                                       kOtherWav,  // no newline: ignored
                                   &printed);
    ASSERT_NE(style, nullptr) << printed;
    EXPECT_EQ(printed, "load_sound_sty| Sound Style [Mixed Bag] loaded (2/7 sounds).\n");
    EXPECT_EQ(style->name, "Mixed Bag");
    const std::string path = dir.file("Test.Sound");
    for (int k = 0; k < NUM_SOUNDS; ++k) {
        const bool present = k == SOUND_THUD || k == SOUND_CLOCK;
        EXPECT_EQ(style->sound[k].audio_len != 0, present) << sound_name[k];
        // Each loaded sound is tagged with the style file's path; absent sounds keep an empty tag.
        EXPECT_EQ(style->sound[k].tag, present ? path : "") << sound_name[k];
    }
    EXPECT_EQ(style->sound[SOUND_THUD].audio_len, wav_len(kGoodWav));
    // Releasing a style silences it: the audio thread must not read freed samples.
    play_sound(style, SOUND_THUD, 0);
    release(style);
    for (const mixer_channel& ch : mixer_channels().sample) EXPECT_FALSE(ch.in_use);
}

TEST(SoundStyleFile, ASoundNamedTwiceKeepsTheSecondFile) {
    TempDir dir;
    std::string printed;
    sound_style* style =
        load_text(dir, "Twice\nthud " + kGoodWav + "\nthud " + kOtherWav + "\n", &printed);
    ASSERT_NE(style, nullptr) << printed;
    // The two WAVs differ in length, which is how the test tells which file thud ended up with.
    EXPECT_NE(wav_len(kGoodWav), wav_len(kOtherWav));
    EXPECT_EQ(style->sound[SOUND_THUD].audio_len, wav_len(kOtherWav));
    // Naming thud twice still counts as one sound.
    EXPECT_NE(printed.find("(1/7 sounds)"), std::string::npos) << printed;
    release(style);
}

TEST(SoundStyleFile, DamagedStylesAreRejectedWithAMessage) {
    TempDir dir;
    const std::string style_path = dir.file("Test.Sound");
    std::vector<char> wrong_format = bytes_of(kGoodWav);
    wrong_format[34] = 16;  // bits per sample: 16-bit sound would play as noise
    write_bytes(dir.file("16bit.wav"), wrong_format);
    write_text_file(dir.file("text.wav"), "not a sound\n");
    // A plain open of a FIFO with no writer would block. The link to /dev/zero resolves to a
    // device. Both must be refused as not regular files.
    mkfifo(dir.file("fifo.wav").c_str(), 0600);
    symlink("/dev/zero", dir.file("zero.wav").c_str());
    // 5 MiB, above the 4194304-byte limit named in the message below.
    std::string big(5 * 1024 * 1024, 'x');
    write_text_file(dir.file("big.wav"), big);

    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "malformed style name in [" + style_path + "]"},
        {"No newline", "malformed style name in [" + style_path + "]"},
        {"Bad\nthud\n", "malformed input line [thud] in [" + style_path + "]"},
        {"Bad\nthud " + kGoodWav + "\nboom x.wav\n",
         "unknown sound name [boom x.wav] in [" + style_path +
             "]\nvalid names: thud clear1 clear4 levelup leveldown garbage1 clock\n"},
        {"Bad\nthud " + kGoodWav + "\nclock nowhere.wav\n",
         "Couldn't open clock [nowhere.wav] in [" + style_path + "]: "},
        {"Bad\nthud " + dir.file("16bit.wav") + "\n",
         "Couldn't open thud [" + dir.file("16bit.wav") + "] in [" + style_path +
             "]: not 8-bit unsigned mono at 11025 Hz"},
        {"Bad\nthud " + dir.file("text.wav") + "\n", "Couldn't open thud ["},
        {"Bad\nthud " + dir.file("fifo.wav") + "\n", "]: not a regular file"},
        {"Bad\nthud " + dir.file("zero.wav") + "\n", "]: not a regular file"},
        {"Bad\nthud " + dir.file("big.wav") + "\n", "]: larger than 4194304 bytes"},
        {"Bad\n# " + std::string(3000, 'x') + "\n",
         "line longer than 2047 characters in [" + style_path + "]"},
    };
    // Each text must load no style and print the given part of its message. Where the reason comes
    // from the system or from SDL, only a fixed prefix or suffix is checked. The 3000-character
    // comment shows the line limit applies to comment lines too.
    for (const Case& c : cases) {
        std::string printed;
        sound_style* style = load_text(dir, c.text, &printed);
        EXPECT_EQ(style, nullptr) << c.text.substr(0, 60);
        EXPECT_NE(printed.find(c.message), std::string::npos)
            << "expected: " << c.message << "\nprinted: " << printed;
        // Released only when a style came back, so an unexpected success does not leak it.
        if (style) release(style);
    }
}

// Headers SDL's loader would trust: each is refused, with the reason, before SDL sees it.
TEST(SoundStyleFile, CraftedWavHeadersAreRefusedBeforeLoading) {
    const std::vector<char> good = bytes_of(kGoodWav);
    ASSERT_GT(good.size(), 44u);
    ASSERT_EQ(std::string(good.data() + 36, 4), "data");  // the plain 44-byte layout
    // Copies the good file, cut to size when one is given, and overwrites single bytes. Offsets
    // follow the plain layout: chunk ids at 12 and 36, sizes at 16 and 40, format at 20, channels
    // at 22, rate at 24, block size at 32, bits at 34.
    auto with = [&good](std::vector<std::pair<std::size_t, unsigned char>> changes,
                        std::size_t size = 0) {
        std::vector<char> bytes = good;
        if (size) bytes.resize(size);
        for (auto [at, value] : changes) bytes[at] = static_cast<char>(value);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<char> bytes;
        std::string reason;
    } cases[] = {
        {"MS ADPCM, block size 0", with({{20, 2}, {32, 0}, {33, 0}}), "not PCM (format 2)"},
        {"IMA ADPCM, block size 0", with({{20, 0x11}, {32, 0}, {33, 0}}), "not PCM (format 17)"},
        {"short format chunk", with({{16, 14}}), "format chunk too short"},
        {"stereo", with({{22, 2}}), "not 8-bit unsigned mono at 11025 Hz"},
        {"16 bits", with({{34, 16}}), "not 8-bit unsigned mono at 11025 Hz"},
        {"22050 Hz", with({{24, 0x22}, {25, 0x56}}), "not 8-bit unsigned mono at 11025 Hz"},
        {"data past the end", with({{43, 0x7f}}), "a chunk runs past the end of the file"},
        {"format past the end", with({{19, 0x7f}}), "a chunk runs past the end of the file"},
        {"header only", with({}, 12), "no format chunk"},
        {"cut in the format", with({}, 30), "a chunk runs past the end of the file"},
        {"no data chunk", with({}, 36), "no data chunk"},
        {"data first", with({{12, 'd'}, {13, 'a'}, {14, 't'}, {15, 'a'}}),
         "data before the format chunk"},
        {"odd last chunk without its pad byte",
         with({{12, 'j'}, {13, 'u'}, {14, 'n'}, {15, 'k'}, {16, 3}, {17, 0}, {18, 0}, {19, 0}}, 23),
         "no format chunk"},
        {"not RIFF", with({{0, 'X'}}), "not a RIFF/WAVE file"},
        {"empty", {}, "not a RIFF/WAVE file"},
    };
    // 0x22, 0x56 at 24 and 25 read little-endian as 0x5622, which is 22050. 0x7f at 19 or 43 is
    // the top byte of a chunk size, making that chunk far longer than the file. In the odd-chunk
    // case, a 3-byte junk chunk at 12 ends at 23, where the file ends without its pad byte. The
    // scan stops there and reports the missing format chunk, not an overrun.
    TempDir dir;
    for (const Case& c : cases) {
        write_bytes(dir.file("crafted.wav"), c.bytes);
        std::string printed;
        wav_cache wavs;
        std::string why;
        // wav_cache::load gives the reason directly; the style loader must then print that same
        // reason after "]: ".
        EXPECT_EQ(wavs.load(dir.file("crafted.wav"), &why), nullptr) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
        sound_style* style =
            load_text(dir, "Crafted\nthud " + dir.file("crafted.wav") + "\n", &printed);
        EXPECT_EQ(style, nullptr) << c.what;
        EXPECT_NE(printed.find("]: " + c.reason), std::string::npos) << c.what << ": " << printed;
    }
}

// The check that runs before SDL's decoder sees a file: 11025 Hz only, whatever lies on
// either side of it.
TEST(WavHeader, EveryRateButTheMixersIsRefused) {
    const std::vector<char> good = bytes_of(kGoodWav);
    for (unsigned long rate : {11025ul, 11024ul, 11026ul, 0ul, 8000ul, 22050ul, 44100ul,
                               11025ul + 0x10000ul, 11025ul + 0x80000000ul}) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        // The rate is written little-endian into bytes 24 to 27. The last two rates match 11025 in
        // their low 16 bits, or in all but the top bit, so a check of only part of the field would
        // pass them.
        for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<unsigned char>(rate >> (8 * i));
        EXPECT_EQ(check_wav_header(bytes),
                  rate == 11025 ? "" : "not 8-bit unsigned mono at 11025 Hz")
            << rate << " Hz";
    }
}

// A chunk of odd size is followed by a pad byte: the next chunk starts after it, and the
// samples are the same as without the chunk.
TEST(WavHeader, ChunksOfOddSizeAreSteppedOverWithTheirPad) {
    const std::vector<char> good = bytes_of(kGoodWav);
    const std::vector<Uint8> plain = sdl_samples(kGoodWav);
    ASSERT_FALSE(plain.empty());
    std::string why;
    // A chunk named note: size 3, body abc, then the pad byte, 12 bytes in all.
    const std::vector<char> note = {'n', 'o', 't', 'e', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    for (std::size_t at : {12u, 36u}) {  // before the format chunk, before the data chunk
        std::vector<char> bytes = good;
        bytes.insert(bytes.begin() + static_cast<long>(at), note.begin(), note.end());
        EXPECT_EQ(check_wav_header({bytes.begin(), bytes.end()}), "") << "a chunk at " << at;
        TempDir dir;
        write_bytes(dir.file("noted.wav"), bytes);
        // The loaded samples must equal what SDL reads from the file without the note chunk.
        const wav_samples samples = wav_cache().load(dir.file("noted.wav"), &why);
        ASSERT_TRUE(samples) << "a chunk at " << at << ": " << why;
        EXPECT_TRUE(*samples == plain) << "a chunk at " << at;
    }
}

// A WAV named by many sounds and styles, under any name, is read once and shared; all
// WAVs together stay within the total, and a style that would pass it is refused.
TEST(SoundStyleFile, EachWavIsLoadedOnceAndAllWithinATotal) {
    TempDir dir;
    // alias.wav is a second name for the good WAV, under which the cache must still find the same
    // samples.
    ASSERT_EQ(symlink(kGoodWav.c_str(), dir.file("alias.wav").c_str()), 0);
    const std::string first = write_text_file(
        dir.file("A.Sound"), "A\nthud " + kGoodWav + "\nclear1 " + dir.file("alias.wav") + "\n");
    const std::string second = write_text_file(dir.file("B.Sound"), "B\nclear4 " + kGoodWav + "\n");
    const std::string third = write_text_file(dir.file("C.Sound"), "C\nclock " + kOtherWav + "\n");
    // A total equal to the two distinct WAVs fits only if the good one, named three times, is
    // counted once. One byte less refuses the third style, the first to bring in kOtherWav.
    const long both = static_cast<long>(wav_len(kGoodWav) + wav_len(kOtherWav));
    for (long total : {both, both - 1}) {
        wav_cache wavs(total);
        testing::internal::CaptureStdout();
        sound_style* a = load_sound_style(first.c_str(), &wavs);
        sound_style* b = load_sound_style(second.c_str(), &wavs);
        sound_style* c = load_sound_style(third.c_str(), &wavs);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_NE(a, nullptr) << printed;
        ASSERT_NE(b, nullptr) << printed;
        // Equal pointers show one buffer shared across sounds and styles.
        EXPECT_EQ(a->sound[SOUND_THUD].audio_buf, a->sound[SOUND_CLEAR1].audio_buf);
        EXPECT_EQ(a->sound[SOUND_THUD].audio_buf, b->sound[SOUND_CLEAR4].audio_buf);
        EXPECT_EQ(a->sound[SOUND_THUD].audio_len, wav_len(kGoodWav));
        EXPECT_EQ(c != nullptr, total == both) << printed;
        if (total != both) {
            EXPECT_NE(printed.find("Couldn't open clock [" + kOtherWav + "] in [" + third +
                                   "]: all sounds together would pass"),
                      std::string::npos)
                << printed;
        }
        // Styles share the samples: releasing one leaves the other's intact.
        const Uint8 first_byte = b->sound[SOUND_CLEAR4].audio_buf[0];
        release(a);
        EXPECT_EQ(b->sound[SOUND_CLEAR4].audio_buf[0], first_byte);
        release(b);
        if (c) release(c);
    }
}

TEST(SoundStyleFile, SpecialFilesAreNotOpened) {
    TempDir dir;
    const std::string fifo = dir.file("Fifo.Sound");
    // fopen on a FIFO with no writer would block, so the loader must refuse it before opening.
    mkfifo(fifo.c_str(), 0600);
    testing::internal::CaptureStdout();
    wav_cache wavs;
    EXPECT_EQ(load_sound_style(fifo.c_str(), &wavs), nullptr);
    EXPECT_EQ(load_sound_style(dir.file("Missing.Sound").c_str(), &wavs), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "load_sound_sty| [" + fifo + "] is not a regular file\n" + "load_sound_sty| fopen(" +
                  dir.file("Missing.Sound") + ")\n");
}

TEST(SoundStyleFile, OnlyNamesEndingInDotSoundAreStyles) {
    const std::pair<const char*, bool> cases[] = {
        {"Default.Sound", true},   {".Sound", true},
        {"Default.Sound~", false}, {"Default.sound", false},
        {"Default.Color", false},  {"a.Sound.Sound", false},  // only the first ".Sound" counts
    };
    // Only a name ending in exactly ".Sound" counts. A different case, trailing characters or
    // another suffix are refused.
    for (auto [name, expected] : cases) EXPECT_EQ(sound_Select(name), expected) << name;
}

// Runs the list loader in `dir` as the game's folder.
class SoundStyleList : public ::testing::Test {
protected:
    // Loading with sound wanted opens the audio device, which is closed after each test.
    void TearDown() override {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // load_sound_styles reads sounds/ relative to the working directory, so the directory is
    // switched to dir for the call and restored afterwards.
    sound_styles load_in(const std::string& dir, int sound_wanted, std::string* printed) {
        const fs::path home = fs::current_path();
        fs::current_path(dir);
        testing::internal::CaptureStdout();
        sound_styles list = load_sound_styles(sound_wanted);
        *printed = testing::internal::GetCapturedStdout();
        fs::current_path(home);
        return list;
    }
    // Names in list order, so the position of the No Sound entry can be checked.
    static std::vector<std::string> names(const sound_styles& list) {
        std::vector<std::string> out;
        for (const sound_style* s : list.style) out.push_back(s->name);
        return out;
    }
};

TEST_F(SoundStyleList, BadStylesAreSkippedAndDefaultIsChosen) {
    TempDir dir;
    fs::create_directory(dir.file("sounds"));
    write_text_file(dir.file("sounds/A.Sound"), "Plain\nthud " + kGoodWav + "\n");
    write_text_file(dir.file("sounds/B.Sound"), "My Default\nclock " + kOtherWav + "\n");
    write_text_file(dir.file("sounds/C.Sound"), "Broken\nthud missing.wav\n");
    write_text_file(dir.file("sounds/D.Sound.old"), "Old\nthud " + kGoodWav + "\n");
    std::string printed;
    sound_styles list = load_in(dir.path(), 1, &printed);
    std::vector<std::string> got = names(list);
    // Three styles: the two good ones plus No Sound. C is skipped for its missing WAV, and
    // D.Sound.old for its name.
    ASSERT_EQ(list.num_style, 3) << printed;
    EXPECT_EQ(got.back(), "No Sound");
    // Only No Sound has a fixed place, last; the others are sorted because the test fixes no order
    // for them.
    std::sort(got.begin(), got.end() - 1);
    EXPECT_EQ(got, (std::vector<std::string>{"My Default", "Plain", "No Sound"}));
    // The choice lands on My Default, the only loaded name holding "Default".
    EXPECT_EQ(list.style[list.choice]->name, "My Default");
    EXPECT_NE(printed.find("Couldn't open thud [missing.wav] in [sounds/C.Sound]"),
              std::string::npos)
        << printed;
    // With sound wanted and styles found, the device is open and playing once loading ends.
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    release_sound_styles(&list);
}

TEST_F(SoundStyleList, NoSoundWhenSwitchedOffOrWithoutSoundsFolder) {
    TempDir dir;
    std::string printed;
    // With sound switched off there is only No Sound and nothing is printed; playing any of its
    // sounds prints nothing either.
    sound_styles off = load_in(dir.path(), 0, &printed);
    EXPECT_EQ(names(off), std::vector<std::string>{"No Sound"});
    EXPECT_EQ(off.choice, 0);
    EXPECT_EQ(printed, "");
    testing::internal::CaptureStdout();
    for (int k = 0; k < NUM_SOUNDS; ++k) play_sound(off.style[0], k, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    release_sound_styles(&off);

    // With sound wanted but no sounds folder there is still only No Sound, plus the message below.
    sound_styles missing = load_in(dir.path(), 1, &printed);
    EXPECT_EQ(names(missing), std::vector<std::string>{"No Sound"});
    EXPECT_EQ(printed,
              "load_sound_sty| Cannot read directory [sounds/]: obrix-sounds not found!\n");
    release_sound_styles(&missing);
}

// The styles that come with the game: complete, click-free and with room to mix.
TEST_F(SoundStyleList, InstalledStylesAreCompleteAndLeaveHeadroom) {
    std::string printed;
    sound_styles list = load_in(".", 1, &printed);
    ASSERT_GE(list.num_style, 3) << printed;
    EXPECT_NE(list.style[list.choice]->name.find("Default"), std::string::npos);
    std::vector<int> peaks;
    // The last style, No Sound, is left out; every other installed style must have all its sounds.
    for (int i = 0; i + 1 < list.num_style; ++i) {
        const sound_style* s = list.style[i];
        for (int k = 0; k < NUM_SOUNDS; ++k) {
            const sound_entry& e = s->sound[k];
            ASSERT_GT(e.audio_len, 0u) << s->name << " " << sound_name[k];
            // Starting and ending on silence is what keeps a sound from clicking.
            EXPECT_EQ(e.audio_buf[0], 128) << s->name << " " << sound_name[k];
            EXPECT_EQ(e.audio_buf[e.audio_len - 1], 128) << s->name << " " << sound_name[k];
            int peak = 0;
            for (Uint32 j = 0; j < e.audio_len; ++j)
                peak = std::max(peak, std::abs(e.audio_buf[j] - 128));
            // A peak of 16 or less counts as too quiet.
            EXPECT_GT(peak, 16) << s->name << " " << sound_name[k] << " is too quiet";
            peaks.push_back(peak);
        }
    }
    // Any three sounds at their loudest together stay within full scale.
    std::sort(peaks.rbegin(), peaks.rend());
    EXPECT_LE(peaks[0] + peaks[1] + peaks[2], 127);
    release_sound_styles(&list);
}

}  // namespace
