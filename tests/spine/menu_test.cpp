// The menu layouts drawn in-process: which layout each adapter gets, where the
// entries go, the state left for the activities, and the pressed entry.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"
#include "spine/nine_rows.h"
#include "state/program_state.h"
#include "support/screen_picture.h"

namespace {

// Every test here measures the layouts of nine entries.
class Menu : public nine_row_menu_test {};

// Draws the menu on an in-process surface and checks what is left there and in the shared state. A
// drawing test opens a screen for an adapter and mode, calls draw_menu_screen, which fills in the
// positions in menu_items, and then reads pixels back. Tests of a pressed entry also set
// state.menu_choice, an index into menu_items, before highlight_menu_item. That order matters,
// because the expected places come from state and menu_items. An entry_grid holds a layout's
// expected positions: entry i stands at x, y0 + i * step.
struct entry_grid {
    int x, y0, step;
};
// The Hercules and EGA grids differ only in x, 26 against 21, so x alone tells those two layouts
// apart. On the CGA grid the tenth entry stands at 35 + 9 * 14 = 161, on the other two at 48 + 9 *
// 28 = 300.
constexpr entry_grid cga_grid{20, 35, 14}, hercules_grid{26, 48, 28}, ega_grid{21, 48, 28};

// Marks the entries up to the null label with -1, so that positions left by an earlier drawing
// cannot pass for new ones.
void forget_entry_positions() {
    for (int i = 0; menu_items[i].label; ++i) menu_items[i].x = menu_items[i].y = -1;
}

void expect_entries_at(const entry_grid& g) {
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu_items[i].x, g.x);
        EXPECT_EQ(menu_items[i].y, g.y0 + i * g.step);
    }
}

TEST_F(Menu, TenEntriesOfTwentyFourCharactersThenTheEndMarker) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(menu_items[i].label, nullptr);
        EXPECT_EQ(std::strlen(menu_items[i].label), 24u) << i;
    }
    EXPECT_EQ(menu_items[10].label, nullptr);
    EXPECT_STREQ(menu_items[9].label, " Esc - EXIT to DOS      ");
}

// The program's own table: an entry for each row, in its order and with its
// key, then Esc, then the end marker.
TEST(MenuTable, AnEntryForEachRowThenEscThenTheEndMarker) {
    const int rows = static_cast<int>(std::size(program_activities));
    ASSERT_EQ(menu_item_count(), rows + 1);
    for (int i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(menu_items[i].label, nullptr);
        EXPECT_EQ(std::strlen(menu_items[i].label), 24u);
        EXPECT_EQ(menu_items[i].key, program_activities[i].key);
        const std::string shown = std::string(" ") + program_activities[i].key + " - " + program_activities[i].label;
        EXPECT_EQ(std::string(menu_items[i].label).rfind(shown, 0), 0u) << menu_items[i].label;
    }
    EXPECT_STREQ(menu_items[rows].label, " Esc - EXIT to DOS      ");
    EXPECT_EQ(menu_items[rows + 1].label, nullptr);
}

TEST_F(Menu, EachAdapterAndModeGetsItsLayout) {
    struct {
        int16_t driver, mode;
        const entry_grid* grid;
    } cases[] = {
        {GFX_CGA, 4, &cga_grid},
        {GFX_EGA64, 0, &cga_grid},
        {GFX_EGA64, 1, &ega_grid},
        {GFX_EGA, 1, &ega_grid},
        {GFX_EGAMONO, 3, &hercules_grid},
        {GFX_HERC, 0, &hercules_grid},
        {GFX_EGAMONO, 0, nullptr},
        {GFX_EGA, 0, nullptr},
        {GFX_VGA, 0, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.driver) + ":" + std::to_string(c.mode));
        open_screen(GFX_EGA, 1);
        gfx_set_fill(1, 2);
        gfx_bar(0, 0, state.max_x, state.max_y);
        picture before = picture_now();
        state.graph_driver = c.driver;
        state.graph_mode = c.mode;
        forget_entry_positions();
        draw_menu_screen();
        if (c.grid) {
            expect_entries_at(*c.grid);
        } else {
            EXPECT_EQ(menu_items[0].x, -1);
            EXPECT_EQ(compare_pictures(before, picture_now()), "");
        }
    }
}

TEST_F(Menu, PanelLinesFitInsideTheirBoxes) {
    // The text starts 10 or 15 pixels inside a 191-pixel box whose bevel takes 3.
    for (auto* lines : {about_panel_lines, adult_note_lines, package_panel_lines}) {
        size_t count = lines == about_panel_lines ? 6 : 8;
        for (size_t i = 0; i < count; ++i) EXPECT_LE(std::strlen(lines[i]), 22u) << lines[i];
    }
}

TEST_F(Menu, EgaTextStaysInItsPanels) {
    open_screen(GFX_EGA, 1);
    draw_menu_screen();
    const int left = state.max_x - 210, right = state.max_x - 20;
    // Colour 10 is the first panel's text and nothing else; 14 the second's.
    extent about = screen_extent_of_colour(10), note = screen_extent_of_colour(14);
    EXPECT_GE(about.left, left + 3);
    EXPECT_LE(about.right, right - 3);
    EXPECT_GE(about.top, 40 + 3);
    EXPECT_LE(about.bottom, 120 - 3);
    EXPECT_GE(note.left, left + 3);
    EXPECT_LE(note.right, right - 3);
    EXPECT_GE(note.top, 235 + 3);
    EXPECT_LE(note.bottom, 335 - 3);
}

// The stored value of a colour: two-colour screens keep 1 for every colour but 0.
int ink(int colour) {
    // Reads the driver from state, so it is right only once the case's screen is open. Colour 8,
    // for example, is stored as 8 on EGA but as 1 on Hercules.
    bool two_colour =
        state.graph_driver == GFX_HERC || state.graph_driver == GFX_CGA || state.graph_driver == GFX_EGAMONO;
    return two_colour ? colour != 0 : colour;
}

TEST_F(Menu, TitleIsCentredByItsMeasuredWidth) {
    struct {
        int16_t driver, mode;
        int title_colour;
    } cases[] = {{GFX_EGA, 1, 1}, {GFX_HERC, 0, 15}, {GFX_CGA, 4, 15}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.driver);
        open_screen(c.driver, c.mode);
        draw_menu_screen();
        const int top = c.driver == GFX_CGA ? 10 : 12;
        const int x = (state.max_x - gfx_text_width(menu_title)) / 2;
        extent title = extent_of(
            [&](int px, int py) {
                return py >= top && py < top + 8 && px >= 10 && px < state.max_x - 10 &&
                       pixel(px, py) == ink(c.title_colour);
            },
            state.max_x + 1, top + 8);
        // "V" is the first glyph: its ink starts in the first cell.
        EXPECT_GE(title.left, x);
        EXPECT_LT(title.left, x + 8);
    }
}

// The drawing state expected once an entry has been pressed. The colours are the program's numbers
// and go through ink before they are compared with pixels.
struct left_state {
    int16_t driver, mode;
    bool viewport_short;  // the viewport ends at max_x - 1
    int line_colour, fill_colour;
};

TEST_F(Menu, PressedEntryLeavesTheDrawingStateTheActivitiesStartWith) {
    const left_state cases[] = {
        {GFX_EGA, 1, false, 4, 8},
        {GFX_CGA, 4, true, 0, 15},
        {GFX_HERC, 0, true, 0, 15},
        {GFX_EGAMONO, 3, true, 0, 15},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.driver);
        open_screen(c.driver, c.mode);
        gfx_set_background(3);
        draw_menu_screen();
        state.menu_choice = 2;
        highlight_menu_item();

        text_settings ts;
        gfx_get_text_settings(&ts);
        EXPECT_EQ(ts.font, 0);
        EXPECT_EQ(ts.direction, 0);
        EXPECT_EQ(ts.size, 1);
        EXPECT_EQ(ts.horiz, 0);
        EXPECT_EQ(ts.vert, 2);
        if (c.driver == GFX_EGA) {
            EXPECT_EQ(surface_current().palette[0], 0u);
        }

        // A bar reaching past the screen shows the fill and where the viewport ends.
        gfx_bar(int16_t(state.max_x - 3), 0, int16_t(state.max_x + 50), 1);
        EXPECT_EQ(pixel(state.max_x - 3, 0), ink(c.fill_colour));
        EXPECT_EQ(pixel(state.max_x, 0), c.viewport_short ? 0 : ink(c.fill_colour));
        gfx_set_fill(1, 7);
        gfx_bar(100, 200 - 50, 120, 200 - 40);
        gfx_line(100, 200 - 45, 120, 200 - 45);
        EXPECT_EQ(pixel(110, 200 - 45), ink(c.line_colour));
    }
}

TEST_F(Menu, PressedEntryCoversTheEgaEntryExactly) {
    open_screen(GFX_EGA, 1);
    draw_menu_screen();
    picture before = picture_now();
    state.menu_choice = 3;
    highlight_menu_item();
    const int x = 21, y = 48 + 3 * 28;
    picture after = picture_now();
    extent changed = extent_of([&](int px, int py) { return after.at(px, py) != before.at(px, py); }, state.max_x + 1,
                               state.max_y + 1);
    EXPECT_GE(changed.left, x);
    EXPECT_GE(changed.top, y);
    EXPECT_LE(changed.right, x + 394);
    EXPECT_LE(changed.bottom, y + 26);
    EXPECT_EQ(pixel(x + 3, y + 13), 8);     // dark grey face
    EXPECT_EQ(pixel(x, y), 0);              // light edge in black: sunken
    EXPECT_EQ(pixel(x + 394, y + 26), 15);  // shade edge in white
}

// Lit pixels among the rows and columns of a label drawn at the given text size.
struct lit_share {
    int lit = 0, all = 0;
};
// Counts over the label's 24 character cells, starting margin + 2 pixels inside the entry's
// corner. At size 1 that is 192 by 8, or 1536 pixels; at size 2 it is 384 by 16, or 6144. The
// entry must have been drawn, as its position is read from it.
lit_share label_pixels(const menu_item& e, int size, int margin) {
    lit_share s;
    const int x0 = e.x + margin + 2, y0 = e.y + margin + 2;
    for (int y = y0; y < y0 + 8 * size; ++y)
        for (int x = x0; x < x0 + 24 * 8 * size; ++x) {
            ++s.all;
            s.lit += pixel(x, y) != 0;
        }
    return s;
}

TEST_F(Menu, EgaMonochromeMenuIsBlackAndWhiteNotWhiteOnWhite) {
    open_screen(GFX_EGAMONO, 3);
    draw_menu_screen();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        lit_share s = label_pixels(menu_items[i], 1, 4);  // lit letters on a dark face
        EXPECT_GT(s.lit, s.all / 20);
        EXPECT_LT(s.lit, s.all / 2);
    }
    state.menu_choice = 1;
    highlight_menu_item();
    lit_share pressed = label_pixels(menu_items[1], 2, 4);  // dark letters on a lit face
    EXPECT_GT(pressed.lit, pressed.all / 2);
    EXPECT_LT(pressed.lit, pressed.all * 19 / 20);
}

TEST_F(Menu, PressedEntryGolden) {
    struct {
        int16_t driver, mode;
        int choice;
        const char* golden;
    } cases[] = {
        {GFX_EGA, 1, 3, "menu_pressed_ega.png"},
        {GFX_CGA, 4, 1, "menu_pressed_cga.png"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.golden);
        open_screen(c.driver, c.mode);
        draw_menu_screen();
        state.menu_choice = c.choice;
        highlight_menu_item();
        expect_screen_matches_golden(c.golden);
    }
}

}  // namespace
