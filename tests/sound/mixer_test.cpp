// The mixer driven the way the audio thread drives it: fill_audio called on 512-byte
// buffers of silence, with the device open but paused so only the test mixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound.h"
#include "support.h"

namespace {

// The unsigned 8-bit midpoint; each sound byte is read as its distance from this value.
constexpr Uint8 SILENCE = 128;

// A style whose sounds are built in memory; every byte of sound k differs from silence
// and tells its position, so the output shows where each sound landed.
struct TestStyle {
    // The style handed to the mixer. Its sound entries point into data below, so a TestStyle must
    // outlive any playing of its sounds.
    sound_style style;
    std::vector<Uint8> data[NUM_SOUNDS];

    // Lengths not given are padded with 0, which leaves that sound empty and its tag unset.
    // audio_buf is taken only after data[k] is filled. Tests that change bytes use std::fill,
    // which keeps the size, so the pointer stays valid.
    TestStyle(const std::string& name, const std::string& tag, std::vector<Uint32> lengths) {
        style.name = name;
        lengths.resize(NUM_SOUNDS, 0);
        for (int k = 0; k < NUM_SOUNDS; ++k) {
            for (Uint32 i = 0; i < lengths[k]; ++i) data[k].push_back(byte_of(i));
            style.sound[k].audio_buf = data[k].data();
            style.sound[k].audio_len = lengths[k];
            if (lengths[k]) style.sound[k].tag = tag;
        }
    }
    // Bytes run 130, 131, ... 229 and then repeat every 100. None equals silence, so a misplaced
    // offset shows up as a wrong byte.
    static Uint8 byte_of(Uint32 i) { return static_cast<Uint8>(130 + i % 100); }
};

// Output of `buffers` callbacks, one after the other.
std::vector<Uint8> render(int buffers) {
    std::vector<Uint8> out;
    for (int b = 0; b < buffers; ++b) {
        Uint8 buf[MIXER_SAMPLES];
        // Each buffer starts as silence, the way the audio thread hands it over.
        std::fill(buf, buf + MIXER_SAMPLES, SILENCE);
        // Called directly with null userdata in place of the paused device's audio thread; each
        // call mixes the next MIXER_SAMPLES bytes.
        fill_audio(nullptr, buf, MIXER_SAMPLES);
        out.insert(out.end(), buf, buf + MIXER_SAMPLES);
    }
    return out;
}

// Channels still playing on; one fading out has been stopped.
int channels_in_use() {
    int n = 0;
    for (const mixer_channel& ch : mixer_channels().sample) n += ch.in_use != 0 && ch.fade == 0;
    return n;
}

class Mixer : public ::testing::Test {
protected:
    // The device is opened once for the whole suite and closed in TearDownTestSuite.
    static void SetUpTestSuite() { ASSERT_TRUE(open_mixer()); }
    static void TearDownTestSuite() {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Clearing every channel here keeps sounds left by one test out of the next test's counts.
    void SetUp() override { stop_all_playing(); }
};

TEST_F(Mixer, SoundStartsAfterItsLeadInAndFreesItsChannelWhenDone) {
    struct Case {
        int lead_in;
        Uint32 len;
    } cases[] = {
        {700, 600},             // nothing in buffer 1; bytes 0..323 at offset 188 of buffer 2
        {0, 512},               // exactly one buffer, channel free after it
        {0, 1},      {511, 2},  // straddles a buffer boundary
        {512, 600},             // a lead-in of exactly one buffer
        {1100, 300},
    };
    for (const Case& c : cases) {
        TestStyle t("Test", "sounds/Test.Sound", {c.len});
        play_sound(&t.style, SOUND_THUD, c.lead_in);
        std::vector<Uint8> out;
        for (int b = 1; b <= 4; ++b) {
            std::vector<Uint8> buf = render(1);
            out.insert(out.end(), buf.begin(), buf.end());
            // A channel stays busy until the buffer end passes lead-in + length. For {700, 600}
            // the sound ends at byte 1300. After buffer 2 (1024) one channel is busy, and after
            // buffer 3 (1536) none is. For {512, 600}, it is still busy after buffer 1.
            const bool more_to_play = b * MIXER_SAMPLES < c.lead_in + static_cast<int>(c.len);
            EXPECT_EQ(channels_in_use(), more_to_play ? 1 : 0) << c.lead_in << " buffer " << b;
        }
        // Over the four buffers, every byte must be either byte_of its offset from the lead-in or
        // silence. Early, late or cut-short playback therefore fails here.
        for (int i = 0; i < static_cast<int>(out.size()); ++i) {
            const int pos = i - c.lead_in;
            const Uint8 want = pos >= 0 && pos < static_cast<int>(c.len)
                                   ? TestStyle::byte_of(static_cast<Uint32>(pos))
                                   : SILENCE;
            ASSERT_EQ(out[i], want) << "lead-in " << c.lead_in << " byte " << i;
        }
    }
}

TEST_F(Mixer, OverlappingSoundsAddUp) {
    TestStyle t("Test", "sounds/Test.Sound", {512, 512});
    std::fill(t.data[0].begin(), t.data[0].end(), 138);
    std::fill(t.data[1].begin(), t.data[1].end(), 148);
    play_sound(&t.style, SOUND_THUD, 0);
    play_sound(&t.style, SOUND_CLEAR1, 256);
    std::vector<Uint8> out = render(1);
    EXPECT_EQ(out[0], 138);
    // 138 and 148 lie 10 and 20 above silence. From byte 256, where both play, the output is
    // silence plus both distances: 158.
    EXPECT_EQ(out[256], 128 + 10 + 20);
}

TEST_F(Mixer, The33rdSoundFindsNoRoom) {
    TestStyle t("Test", "sounds/Test.Sound", {100, 100, 100});
    testing::internal::CaptureStdout();
    // Lead-ins 0, 1, 2, ... with 100-byte sounds take every channel in turn without any message.
    for (int i = 0; i < MIXER_CHANNELS; ++i) play_sound(&t.style, SOUND_THUD, i);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(channels_in_use(), MIXER_CHANNELS);
    testing::internal::CaptureStdout();
    // "sound 2" is SOUND_CLEAR4, third in the order of sound names.
    play_sound(&t.style, SOUND_CLEAR4, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "play_sound    | No room in the mixer for sound 2\n");
    // Once a channel is free again there is room.
    render(1);
    // The render above has played the short sounds through and freed their channels, so this retry
    // prints nothing.
    testing::internal::CaptureStdout();
    play_sound(&t.style, SOUND_CLEAR4, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Mixer, MissingSoundsAreReportedExceptOnNoSound) {
    TestStyle t("Without Clock", "sounds/Test.Sound", {100});
    TestStyle none("No Sound", "", {});
    // Only thud has a sample. Asking for clock or levelup prints a line prefixed with the caller's
    // name cut to 14 characters. Stopping the absent clock prints nothing, and the tagless "No
    // Sound" style stays silent for every sound.
    play_sound(&t.style, SOUND_THUD, 0);
    testing::internal::CaptureStdout();
    play_sound(&t.style, SOUND_CLOCK, 0);
    play_sound_unless_already_playing(&t.style, SOUND_LEVELUP, 0);
    stop_playing_sound(&t.style, SOUND_CLOCK);
    for (int k = 0; k < NUM_SOUNDS; ++k) play_sound(&none.style, k, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "play_sound    | No [clock] sound in Sound Style [Without Clock]\n"
              "play_sound_unl| No [levelup] sound in Sound Style [Without Clock]\n");
    // Stopping a sound the style lacks silenced nothing.
    EXPECT_EQ(channels_in_use(), 1);
}

TEST_F(Mixer, SoundsOfOneStyleFileShareTheirTag) {
    TestStyle a("A", "sounds/A.Sound", {300, 300, 300, 300, 300, 300, 300});
    TestStyle same_file("A again", "sounds/A.Sound", {300, 300, 300, 300, 300, 300, 300});
    TestStyle b("B", "sounds/B.Sound", {300, 300, 300, 300, 300, 300, 300});
    play_sound(&a.style, SOUND_THUD, 0);
    play_sound(&b.style, SOUND_THUD, 0);

    // While A's thud plays under tag sounds/A.Sound, neither clock call starts a channel, whether
    // made through a or through same_file. The count stays at the two thuds.
    play_sound_unless_already_playing(&a.style, SOUND_CLOCK, 0);
    play_sound_unless_already_playing(&same_file.style, SOUND_CLOCK, 0);
    EXPECT_EQ(channels_in_use(), 2);

    // After stopping A's clock only one channel is counted, B's thud on channel 1; A's thud on
    // channel 0 no longer counts.
    stop_playing_sound(&a.style, SOUND_CLOCK);
    EXPECT_EQ(channels_in_use(), 1);
    EXPECT_STREQ(mixer_channels().sample[1].tag, "sounds/B.Sound");

    // With no A sound left playing, the clock now starts.
    play_sound_unless_already_playing(&a.style, SOUND_CLOCK, 0);
    EXPECT_EQ(channels_in_use(), 2);
}

TEST_F(Mixer, AStoppedSoundFadesOutInsteadOfClicking) {
    TestStyle t("Test", "sounds/Test.Sound", {5000, 5000});
    std::fill(t.data[0].begin(), t.data[0].end(), 228);  // a steady +100
    play_sound(&t.style, SOUND_THUD, 0);
    // A lead-in of 100000 bytes keeps this sound unheard through every render in the test.
    play_sound(&t.style, SOUND_CLEAR1, 100000);  // not heard yet
    // Render one buffer first, so that the thud is in mid-sound when it is stopped.
    render(1);
    stop_playing_sound(&t.style, SOUND_THUD);
    // The sound stopped was THUD, yet CLEAR1 on channel 1, not yet heard, is freed at once rather
    // than faded.
    EXPECT_FALSE(mixer_channels().sample[1].in_use) << "a sound not yet heard just goes";
    std::vector<Uint8> out = render(1);
    EXPECT_EQ(out[0], 228) << "no jump to silence";
    // Halfway through the fade, the +100 has dropped to about +50, which is 178.
    EXPECT_NEAR(out[MIXER_FADE_BYTES / 2], 178, 2);
    for (unsigned int i = 1; i < MIXER_FADE_BYTES; ++i) ASSERT_LE(out[i], out[i - 1]) << i;
    EXPECT_EQ(out[MIXER_FADE_BYTES], SILENCE);
    EXPECT_FALSE(mixer_channels().sample[0].in_use);
}

TEST_F(Mixer, FadingOutAllButSomeSoundsKeepsThosePlaying) {
    TestStyle t("Test", "sounds/Test.Sound", {3000, 3000, 3000, 3000, 3000});
    // Each 3000-byte sound outlasts one buffer, so thud's channel comes free after it only through
    // the fade.
    for (int k : {SOUND_THUD, SOUND_LEVELUP, SOUND_LEVELDOWN}) play_sound(&t.style, k, 0);
    fade_out_all_but({SOUND_LEVELUP, SOUND_LEVELDOWN});
    render(1);
    EXPECT_EQ(channels_in_use(), 2);
    EXPECT_FALSE(mixer_channels().sample[0].in_use);
}

TEST_F(Mixer, DemonstrationPlaysSoundsOneAfterTheOther) {
    TestStyle t("Demo", "sounds/Demo.Sound", {1000, 2000, 500, 500, 800, 900, 100});
    play_all_sounds(&t.style);
    // Each start is the previous start plus the previous sound's length plus 6144 bytes: 0 + 1000
    // + 6144 = 7144, then 7144 + 2000 + 6144 = 15288, and so on for the first six sounds.
    const int starts[] = {0, 7144, 15288, 21932, 28576, 35520};
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(mixer_channels().sample[k].in_use);
        EXPECT_EQ(mixer_channels().sample[k].delay, starts[k]) << sound_name[k];
        EXPECT_EQ(mixer_channels().sample[k].len, t.style.sound[k].audio_len);
    }
    EXPECT_EQ(channels_in_use(), 6) << "the clock is not part of the demonstration";
}

TEST(MixerFault, NegativeLeadInStopsTheProgram) {
    // The child must not inherit an open device: closing it would wait for an audio
    // thread that only exists in the parent.
    ASSERT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    TestStyle t("Test", "sounds/Test.Sound", {100});
    std::string output;
    // The child plays with a lead-in of -5 and renders. The mixer's assertion ends it with status
    // 1, and its printed message is collected in output.
    int status = run_in_child(
        [&]() {
            play_sound(&t.style, SOUND_THUD, -5);
            render(1);
        },
        &output);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("Failed assertion \"current.sample[i].delay == 0\""), std::string::npos)
        << output;
}

}  // namespace
