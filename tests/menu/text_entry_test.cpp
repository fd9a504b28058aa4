// Text entry driven by synthetic key presses through the real keyboard layer.
#include <gtest/gtest.h>

#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "display/input.h"
#include "scripted_screen.h"
#include "menu/text_entry.h"
#include "core/utf8.h"
#include "platform/behaviour.h"

namespace {

constexpr int X = 100, Y = 200;

// Joins two event lists so scripts can be built from typing(...) pieces and single keys; the left
// list is taken by value and extended.
std::vector<SDL_Event> operator+(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const SDL_Event RETURN = key_press(SDLK_RETURN);
const SDL_Event BACKSPACE = key_press(SDLK_BACKSPACE);

// Checks every pixel of r for an exact RGB match; a rectangle with zero width or height has no
// pixels and gives false.
bool has_colour_in(SDL_Surface* s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint8 pr, pg, pb;
            rgb_at(s, x, y, &pr, &pg, &pb);
            if (pr == red && pg == green && pb == blue) return true;
        }
    return false;
}

class TextEntry : public ScriptedScreen {
protected:
    // Queues the events, runs the entry at X, Y and checks that every queued event was used, so a
    // case whose Return comes too early, leaving keys unread, fails here.
    std::string enter(const std::vector<SDL_Event>& events, int opaque = 0) {
        script_input(events);
        std::string text = input_string(screen, X, Y, opaque);
        EXPECT_TRUE(script_finished());
        return text;
    }
};

TEST_F(TextEntry, TypingDeletingAndFinishing) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> keys;
        std::string expected;
    } cases[] = {
        {"typed", typing("Ab c!") + std::vector<SDL_Event>{RETURN}, "Ab c!"},
        {"return at once", {RETURN}, ""},
        {"delete with nothing typed", {BACKSPACE, BACKSPACE, RETURN}, ""},
        {"delete the last",
         typing("xy") + std::vector<SDL_Event>{BACKSPACE} + typing("z") +
             std::vector<SDL_Event>{RETURN},
         "xz"},
        {"releases, mouse and untypable characters ignored",
         typing("a") +
             std::vector<SDL_Event>{key_event(SDLK_b, false, KMOD_NONE, 'b'), mouse_press(X, Y),
                                    key_press(SDLK_WORLD_68, KMOD_NONE, 0x85),
                                    key_press(SDLK_WORLD_69, KMOD_NONE, 0xD800),
                                    joy_button('\t', true), joy_button('\n', true),
                                    joy_button('\0', true), joy_button('\x7f', true),
                                    key_press(SDLK_LSHIFT)} +
             typing("b") + std::vector<SDL_Event>{RETURN},
         "ab"},
    };
    // Each case ends its script so the next case starts from an empty queue.
    for (const Case& c : cases) {
        EXPECT_EQ(enter(c.keys), c.expected) << c.name;
        stop_script();
    }
}

TEST_F(TextEntry, FullBufferTakesNoMoreCharacters) {
    // A tiny font keeps re-rendering a thousand characters per key press quick.
    TTF_Font* normal = font;
    // The shared font is swapped for a tiny one here and swapped back at the end; an assertion
    // failure before then leaves the tiny font in place.
    font = TTF_OpenFont("graphics/NewMediumNormal.ttf", 6);
    ASSERT_NE(font, nullptr);
    std::string long_text(1100, 'w');
    std::string got = enter(typing(long_text) + std::vector<SDL_Event>{RETURN});
    // 1100 characters are more than the buffer holds, so typing stops at TEXT_ENTRY_BUFFER - 2
    // bytes and the remaining presses add nothing.
    EXPECT_EQ(got, std::string(TEXT_ENTRY_BUFFER - 2, 'w'));
    // Deleting still works on a full buffer.
    stop_script();
    // Backspace frees one byte, "a" fills it again and "b" is refused, so the result is
    // TEXT_ENTRY_BUFFER - 3 w's followed by "a".
    got = enter(typing(long_text) + std::vector<SDL_Event>{BACKSPACE} + typing("ab") +
                std::vector<SDL_Event>{RETURN});
    EXPECT_EQ(got, std::string(TEXT_ENTRY_BUFFER - 3, 'w') + "a");
    TTF_CloseFont(font);
    font = normal;
}

TEST_F(TextEntry, WindowCloseEndsTheEntryWithWhatWasTyped) {
    EXPECT_EQ(enter(typing("Pa") + std::vector<SDL_Event>{quit_event()}), "Pa");
    // A window close ends the entry with the text so far and leaves a quit request set for the
    // caller.
    EXPECT_TRUE(quit_requested());
}

TEST_F(TextEntry, TextStaysDrawnAndTheCursorBlinks) {
    int w = 0, h = 0, cw = 0, ch = 0;
    // The text is measured with a leading space, and the cursor rectangle starts where that
    // measured text ends.
    TTF_SizeUTF8(font, " ab", &w, &h);
    TTF_SizeUTF8(font, "_", &cw, &ch);
    const SDL_Rect text_rect = make_rect(X, Y, w, h);
    const SDL_Rect cursor_rect = make_rect(X + w, Y, cw, ch);

    // Return after 100 ms: the cursor is in its shown phase.
    std::vector<ScriptedEvent> early = {{10, typing("a")[0]}, {10, typing("b")[0]}, {100, RETURN}};
    // Each scripted event carries a delay before it in milliseconds; Return 100 ms after the last
    // key finds the cursor still shown.
    script_input(early);
    EXPECT_EQ(input_string(screen, X, Y, 0), "ab");
    EXPECT_TRUE(has_colour_in(widget_layer, text_rect, color_blue.r, color_blue.g, color_blue.b));
    EXPECT_TRUE(has_colour_in(screen, cursor_rect, color_purple.r, color_purple.g, color_purple.b));
    // With opaque 0 the field's background on the widget layer stays int_black, so the flame shows
    // through; compare int_solid_black with opaque 1 below.
    EXPECT_EQ(pixel_at(widget_layer, X + w - 1, Y), int_black);  // flame shows through
    stop_script();

    // Return 500 ms after the last key: the cursor has just been hidden.
    clear_screen_to_flame();
    // A 500 ms pause before Return lands just after the cursor is hidden, so no purple is expected
    // in its place.
    std::vector<ScriptedEvent> late = {{10, typing("a")[0]}, {10, typing("b")[0]}, {500, RETURN}};
    script_input(late);
    EXPECT_EQ(input_string(screen, X, Y, 1), "ab");
    EXPECT_TRUE(has_colour_in(screen, text_rect, color_blue.r, color_blue.g, color_blue.b));
    EXPECT_FALSE(
        has_colour_in(screen, cursor_rect, color_purple.r, color_purple.g, color_purple.b));
    EXPECT_EQ(pixel_at(widget_layer, X + w - 1, Y), int_solid_black);  // opaque field
}

TEST_F(TextEntry, NumberPromptReadsTheLeadingNumberWithinItsRange) {
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {{"", 0},          {"abc", 0},
                 {" 3 apples", 3}, {"-9", Platform.digits_only_numbers ? 5 : -5},
                 {"12", 5},        {"99999999999", 0}};
    for (const Case& c : cases) {
        script_input(typing(c.typed) + std::vector<SDL_Event>{RETURN});
        // In the range -5..5: "12" is limited to 5; an overflowing number gives 0, not the limit;
        // " 3 apples" skips the space and ignores the rest; "-9" gives 5 when the sign is dropped,
        // else -5.
        EXPECT_EQ(input_number(screen, "(hint)", "Number:", {-5, 5}), c.expected) << c.typed;
        EXPECT_TRUE(script_finished()) << c.typed;
        stop_script();
    }
    // The other side's prompt: the handheld's takes a sign, a desktop's the digits alone.
    KeepPlatform keep;
    // The platform flag is flipped so the other prompt's rule for "-9" is checked; keep is
    // declared first.
    Platform.digits_only_numbers = !Platform.digits_only_numbers;
    script_input(typing("-9") + std::vector<SDL_Event>{RETURN});
    EXPECT_EQ(input_number(screen, "(hint)", "Number:", {-5, 5}),
              Platform.digits_only_numbers ? 5 : -5);
    stop_script();
    // The prompt stays: the label ends at the centre column, where the typing begins.
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "Number:", &w, &h);
    // The label is drawn in purple with its right edge at SCREEN_W / 2 and its top at SCREEN_H /
    // 2.
    EXPECT_TRUE(has_colour_in(widget_layer, make_rect(SCREEN_W / 2 - w, SCREEN_H / 2, w, h),
                              color_purple.r, color_purple.g, color_purple.b));
}

// Escape is the prompt's Cancel; F1 shows the help and the typing goes on afterwards.
TEST_F(TextEntry, EscapeCancelsBlankAnswersTakeTheirOwnValueAndHelpComesBack) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "the handheld has no Escape or F1 in its prompts";
    const SDL_Event ESCAPE = key_press(SDLK_ESCAPE);
    script_input(typing("ab") + std::vector<SDL_Event>{ESCAPE});
    // Escape gives no answer at all, even with text already typed.
    EXPECT_EQ(ask_string(screen, X, Y, 0), std::nullopt);
    stop_script();
    // The key that closes the help types nothing.
    script_input(typing("a") + std::vector<SDL_Event>{key_press(SDLK_F1)} + typing("xb") +
                 std::vector<SDL_Event>{RETURN});
    EXPECT_EQ(ask_string(screen, X, Y, 0), std::optional<std::string>("ab"));
    stop_script();

    const struct {
        std::vector<SDL_Event> keys;
        std::optional<int> expected;
    } cases[] = {
        {{RETURN}, 7},
        {typing("  ") + std::vector<SDL_Event>{RETURN}, 7},
        {typing("0") + std::vector<SDL_Event>{RETURN}, 1},
        {typing("x") + std::vector<SDL_Event>{RETURN}, 7},  // letters are not taken
        {typing("4") + std::vector<SDL_Event>{ESCAPE}, std::nullopt},
    };
    for (const auto& c : cases) {
        script_input(c.keys);
        // With the range 1..9 and if_blank 7: an empty answer or spaces give 7, "0" is raised to
        // 1, a letter counts as blank, and Escape gives no answer whatever was typed.
        NumberRules rules{1, 9};
        rules.if_blank = 7;
        EXPECT_EQ(input_number(screen, "(hint)", "Number:", rules), c.expected);
        EXPECT_TRUE(script_finished());
        stop_script();
    }
}

// Deleting erases the old text, so no trace of a removed character stays on screen.
TEST_F(TextEntry, DeletedCharactersLeaveNoTrace) {
    int w = 0, h = 0;
    // After four W's and three Backspaces, no pure blue may remain beyond one W, the cursor and a
    // one-pixel margin.
    TTF_SizeUTF8(font, " W", &w, &h);
    std::string got =
        enter(typing("WWWW") + std::vector<SDL_Event>{BACKSPACE, BACKSPACE, BACKSPACE} +
              std::vector<SDL_Event>{RETURN});
    EXPECT_EQ(got, "W");
    int cw = 0, ch = 0;
    TTF_SizeUTF8(font, "_", &cw, &ch);
    SDL_Rect beyond = make_rect(X + w + cw + 1, Y, 200, h);
    EXPECT_FALSE(has_colour_in(widget_layer, beyond, 0, 0, 255));
}

// On a desktop the keyboard's Unicode characters are typed whole, kept as UTF-8, and
// Backspace takes back a whole character; a number prompt takes digits only.
TEST_F(TextEntry, LettersOfEveryScriptAreKeptAsUtf8) {
    if (!Platform.letters_of_any_script) GTEST_SKIP() << "the handheld types its buttons' codes";
    const struct {
        std::u16string typed;
        std::vector<SDL_Event> then;
        std::string expected;
    } cases[] = {
        {u"Zo\u00EB \u00DCnal", {}, "Zo\xC3\xAB \xC3\x9Cnal"},
        {u"\u0141ukasz", {}, "\xC5\x81ukasz"},
        {u"\u5C0F\u660E", {}, "\xE5\xB0\x8F\xE6\x98\x8E"},
        {u"\u5C0F\u660E", {BACKSPACE}, "\xE5\xB0\x8F"},
        {u"\u00EB", {BACKSPACE, BACKSPACE}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(enter(typing(c.typed) + c.then + std::vector<SDL_Event>{RETURN}), c.expected);
        stop_script();
    }
    // The letters and U+0662, a digit outside ASCII, are dropped; only the ASCII digits 4 and 2
    // are read, giving 42.
    script_input(typing(u"Zo\u00EB4\u0662") + typing("2") + std::vector<SDL_Event>{RETURN});
    EXPECT_EQ(input_number(screen, "(hint)", "Number:", {0, 99}), 42) << "digits only";
    stop_script();
}

// A full buffer of three-byte characters ends on a whole character, and so does the room
// on screen.
TEST_F(TextEntry, LimitsNeverCutACharacterInHalf) {
    if (!Platform.letters_of_any_script) GTEST_SKIP() << "the handheld types its buttons' codes";
    TTF_Font* normal = font;
    font = TTF_OpenFont("graphics/NewMediumNormal.ttf", 6);
    ASSERT_NE(font, nullptr);
    const std::u16string many(600, u'\u00EB');
    std::string got = enter(typing(many) + std::vector<SDL_Event>{RETURN});
    // Two-byte characters fill the limit exactly, since the expected size TEXT_ENTRY_BUFFER - 2 is
    // a whole number of them.
    EXPECT_EQ(got.size(), TEXT_ENTRY_BUFFER - 2);  // 511 two-byte characters
    EXPECT_EQ(valid_utf8(got), got);
    stop_script();
    const std::u16string wide(400, u'\u5C0F');
    got = enter(typing(wide) + std::vector<SDL_Event>{RETURN});
    // Three-byte characters stop at the largest multiple of 3 within TEXT_ENTRY_BUFFER - 2, so no
    // partial character is kept; the valid_utf8 check confirms it.
    EXPECT_EQ(got.size(), 3 * ((TEXT_ENTRY_BUFFER - 2) / 3));
    EXPECT_EQ(valid_utf8(got), got);
    stop_script();
    TTF_CloseFont(font);
    font = normal;
    EntryRules narrow;
    // The field may be only 60 pixels wide: the text must fit, yet be wider than 40, so typing
    // stops at the last whole character that fits rather than well short of the limit.
    narrow.max_width = 60;
    script_input(typing(u"\u0141\u0141\u0141\u0141\u0141\u0141\u0141\u0141\u0141\u0141") +
                 std::vector<SDL_Event>{RETURN});
    got = input_string(screen, X, Y, 0, narrow);
    stop_script();
    int w = 0;
    TTF_SizeUTF8(font, got.c_str(), &w, nullptr);
    EXPECT_LE(w, 60);
    EXPECT_GT(w, 40);
    EXPECT_EQ(valid_utf8(got), got);
}

}  // namespace
