// A browser's key-downs (KeyboardEvent.code and .key) to the PC's codes, by
// the same rules as the desktop's keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/web/web_keys.h"
#include "platform/console/console.h"
#include "platform/input/key_queue.h"
#include "support/platform_probe.h"

namespace {

// One key-down in the argument order of queue_browser_key: the physical key's name, the text the
// layout gives for it, and the modifiers held. Keeping the two strings apart lets a case pair
// Digit1 with "&".
struct press {
    const char* code;
    const char* key;
    browser_modifiers mods;
};

constexpr browser_modifiers none{};
// The flags are positional: shift, ctrl, alt, AltGr. AltGr has a flag of its own, so the altgr
// value below leaves ctrl and alt false.
constexpr browser_modifiers shift{true, false, false, false};
constexpr browser_modifiers ctrl{false, true, false, false};
constexpr browser_modifiers alt{false, false, true, false};
constexpr browser_modifiers altgr{false, false, false, true};

struct BrowserKeys : ::testing::Test {
    void SetUp() override {
        key_queue_clear();
        flush_keys();
    }
    // Emptying the queue again afterwards keeps codes left by a failed check from reaching
    // whatever test runs next in the same process.
    void TearDown() override { SetUp(); }

    static void deliver(const std::vector<press>& presses) {
        for (const press& p : presses) queue_browser_key(p.code, p.key, p.mods);
    }
    // What single-key reads get: each code, extended keys as 0 and the scan code.
    static std::vector<int> single_keys() {
        // Reading until key_ready is false also empties the queue, so a second call without new
        // key-downs returns an empty list. An extended key fills two entries: ArrowUp gives 0,
        // then 72.
        std::vector<int> got;
        while (key_ready()) got.push_back(key_wait());
        return got;
    }
    static std::string typed_line() {
        // Enter goes in behind the keys already delivered, so the line is complete before the read
        // begins. The buffer's 40 bytes are ample for the ten characters of the digit row.
        queue_browser_key("Enter", "Enter", none);
        char line[40];
        read_text_line(line, sizeof line);
        return line;
    }
};

TEST_F(BrowserKeys, KeysThatMakeTheirOwnCodes) {
    // Ctrl with a letter gives its place in the alphabet, so A is 1 and Z is 26. Where two numbers
    // are listed, the leading 0 marks an extended key and the second is its scan code.
    struct {
        press p;
        std::vector<int> codes;
    } cases[] = {
        {{"Escape", "Escape", none}, {27}},
        {{"Enter", "Enter", none}, {13}},
        {{"NumpadEnter", "Enter", none}, {13}},
        {{"Backspace", "Backspace", none}, {8}},
        {{"Tab", "Tab", none}, {9}},
        {{"Tab", "Tab", shift}, {0, 15}},
        // Keypad digits whatever Num Lock says (without it .key is an arrow).
        {{"Numpad7", "Home", none}, {'7'}},
        {{"Numpad0", "0", none}, {'0'}},
        {{"KeyA", "a", ctrl}, {1}},
        {{"KeyZ", "z", ctrl}, {26}},
        {{"ArrowUp", "ArrowUp", none}, {0, 72}},
        {{"ArrowLeft", "ArrowLeft", ctrl}, {0, 115}},
        {{"Delete", "Delete", none}, {0, 83}},
        {{"F1", "F1", none}, {0, 59}},
        {{"F10", "F10", none}, {0, 68}},
        {{"F1", "F1", shift}, {0, 84}},
        {{"F12", "F12", none}, {0, 134}},
        {{"KeyQ", "q", alt}, {0, 16}},
        {{"Digit1", "1", alt}, {0, 120}},
        {{"Digit0", "0", alt}, {0, 129}},
        {{"KeyA", "a", none}, {'a'}},
        {{"KeyA", "A", shift}, {'A'}},
        {{"Space", " ", none}, {' '}},
    };
    for (const auto& c : cases) {
        key_queue_clear();
        EXPECT_EQ(queue_browser_key(c.p.code, c.p.key, c.p.mods), browser_key::queued) << c.p.code;
        EXPECT_EQ(single_keys(), c.codes) << c.p.code << " " << c.p.key;
    }
}

TEST_F(BrowserKeys, ModifiersAloneDeadKeysAndCtrlOfNonLettersMakeNothing) {
    for (const press& p : std::vector<press>{{"ShiftLeft", "Shift", shift},
                                             {"AltRight", "AltGraph", altgr},
                                             {"BracketLeft", "Dead", none},
                                             {"Digit5", "5", ctrl},
                                             {"CapsLock", "CapsLock", none}})
        EXPECT_EQ(queue_browser_key(p.code, p.key, p.mods), browser_key::none) << p.code;
    // Looked at once after all five key-downs, so a code queued by any of them fails here, even if
    // its return value was right.
    EXPECT_TRUE(single_keys().empty());
}

TEST_F(BrowserKeys, AltEnterSwitchesFullScreenAndCtrlPauseBreaks) {
    EXPECT_EQ(queue_browser_key("Enter", "Enter", alt), browser_key::toggle_fullscreen);
    EXPECT_EQ(queue_browser_key("Pause", "Pause", ctrl), browser_key::ctrl_break);
    // Both key-downs are reported only through the return value; a code queued as well would reach
    // the next key read as a stray press.
    EXPECT_TRUE(single_keys().empty());
}

TEST_F(BrowserKeys, FrenchDigitRowIsDigitsForSingleKeysAndTheLayoutsOwnInATypedLine) {
    const std::vector<press> french_row = {
        {"Digit1", "&", none},        {"Digit2", "\xc3\xa9", none}, {"Digit3", "\"", none},       {"Digit4", "'", none},
        {"Digit5", "(", none},        {"Digit6", "-", none},        {"Digit7", "\xc3\xa8", none}, {"Digit8", "_", none},
        {"Digit9", "\xc3\xa7", none}, {"Digit0", "\xc3\xa0", none},
    };
    deliver(french_row);
    EXPECT_EQ(single_keys(), (std::vector<int>{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}));
    // The row has to be delivered again because single_keys took the first one out of the queue.
    deliver(french_row);
    // The accented letters arrive as two UTF-8 bytes and come out as one byte of the PC's
    // character set: \xc3\xa9 becomes \x82.
    EXPECT_EQ(typed_line(), "&\x82\"'(-\x8a_\x87\x85");
}

TEST_F(BrowserKeys, ShiftedDigitsAltGrAndOtherLayoutsStayAsTyped) {
    // French Shift+1 is "1", AltGr+0 "@"; the German digit row gives its
    // digits and Shift its symbols.
    deliver({{"Digit1", "1", shift},
             {"Digit0", "@", altgr},
             {"Digit3", "3", none},
             {"Digit7", "/", shift},
             {"KeyQ", "@", altgr}});
    // The digit printed on the key replaces the layout's character only when no modifier is held:
    // Digit7 with Shift stays '/', and Digit0 with AltGr stays '@'.
    EXPECT_EQ(single_keys(), (std::vector<int>{'1', '@', '3', '/', '@'}));
}

}  // namespace
