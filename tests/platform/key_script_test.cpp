// The key script language: what each item types or does, and what is refused.
#include <gtest/gtest.h>

#include "platform/input/key_script.h"
#include "platform/input/pointer.h"

namespace {

// Feeds short scripts to parse_key_script and checks the items that come out. parse_ok serves the
// scripts that must parse: a refusal is recorded as a failure with the parser's message, but the
// items are still returned, so callers assert the count before they index. The test for faulty
// scripts calls the parser itself, because there the error text is the result.
std::vector<script_item> parse_ok(const std::string& text) {
    std::vector<script_item> items;
    std::string error;
    EXPECT_TRUE(parse_key_script(text, &items, &error)) << text << ": " << error;
    return items;
}

TEST(KeyScript, KeysAndTheirCodes) {
    // Plain keys carry a character code and scan 0; extended keys carry code 0 and their scan
    // code. The two UTF-8 bytes of é must come out as one key.
    struct {
        const char* text;
        int code, scan;
    } cases[] = {
        {"a", 'a', 0},      {"Z", 'Z', 0},         {">", '>', 0},         {"<lt>", '<', 0},    {"<Esc>", 27, 0},
        {"<Enter>", 13, 0}, {"<Tab>", 9, 0},       {"<Backspace>", 8, 0}, {"<Space>", ' ', 0}, {"<C-a>", 1, 0},
        {"<C-z>", 26, 0},   {"<Up>", 0, 72},       {"<Down>", 0, 80},     {"<Left>", 0, 75},   {"<Right>", 0, 77},
        {"<Home>", 0, 71},  {"<End>", 0, 79},      {"<PgUp>", 0, 73},     {"<PgDn>", 0, 81},   {"<Ins>", 0, 82},
        {"<Del>", 0, 83},   {"<F1>", 0, 59},       {"<F10>", 0, 68},      {"<F11>", 0, 133},   {"<F12>", 0, 134},
        {"<esc>", 27, 0},   {"\xC3\xA9", 0x82, 0},  // é is CP437 130
    };
    for (const auto& c : cases) {
        auto items = parse_ok(c.text);
        ASSERT_EQ(items.size(), 1u) << c.text;
        EXPECT_EQ(items[0].kind, script_item::key) << c.text;
        EXPECT_EQ(items[0].code, c.code) << c.text;
        EXPECT_EQ(items[0].scan, c.scan) << c.text;
        // -1 marks an item with no <after> in front of it.
        EXPECT_EQ(items[0].after_ms, -1) << c.text;
    }
}

TEST(KeyScript, WhiteSpaceSeparatesAndAfterTimesTheNextItem) {
    auto items = parse_ok(" 1 \n\t<after 250> 2<after 10><after 5>3 <Space>");
    // Blanks, newlines and tabs between items type nothing; the fourth item comes from the written
    // <Space>.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].code, '1');
    EXPECT_EQ(items[0].after_ms, -1);
    EXPECT_EQ(items[1].code, '2');
    EXPECT_EQ(items[1].after_ms, 250);
    EXPECT_EQ(items[2].code, '3');
    // Waits in a row add up, 10 + 5 = 15, and go to the next item alone: the <Space> after it is
    // back at -1.
    EXPECT_EQ(items[2].after_ms, 15);
    EXPECT_EQ(items[3].code, ' ');
    EXPECT_EQ(items[3].after_ms, -1);

    // Long waits added up stay a long wait: they never wrap round to "at once".
    items = parse_ok("<after 999999999><after 999999999><after 999999999>x");
    ASSERT_EQ(items.size(), 1u);
    // The sum, 2999999997, is beyond a 32-bit int and would wrap to -1294967299. Only a lower
    // bound is checked, so the parser may cap the total.
    EXPECT_GE(items[0].after_ms, 999999999);
}

TEST(KeyScript, MouseItemsAndQuit) {
    auto items = parse_ok("<move 100 -5><ldown><lup><rdown><rup><quit>");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, script_item::move);
    EXPECT_EQ(items[0].x, 100);
    // A negative coordinate is kept as written, not clamped to the screen.
    EXPECT_EQ(items[0].y, -5);
    EXPECT_EQ(items[1].kind, script_item::press);
    EXPECT_EQ(items[1].button, POINTER_LEFT);
    EXPECT_TRUE(items[1].down);
    EXPECT_FALSE(items[2].down);
    EXPECT_EQ(items[3].button, POINTER_RIGHT);
    EXPECT_TRUE(items[3].down);
    EXPECT_FALSE(items[4].down);
    EXPECT_EQ(items[5].kind, script_item::quit);
}

TEST(KeyScript, FaultsNameTheItem) {
    struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"ab<Bogus>", "<Bogus>"},
        {"<F13>", "<F13>"},
        {"<C-1>", "<C-1>"},
        {"<after>", "<after>"},
        {"<after x>", "<after x>"},
        {"<after -3>", "<after -3>"},
        {"<move 1>", "<move 1>"},
        {"<Esc", "<Esc"},
        {"<>", "<>"},
        {"\x01", ""},
    };
    for (const auto& c : cases) {
        std::vector<script_item> items;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, &items, &error)) << c.text;
        // The control character's row has an empty name, which is found in any string, so that row
        // tests the refusal alone.
        EXPECT_NE(error.find(c.named), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
