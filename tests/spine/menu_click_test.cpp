// Choosing from the menu with a click or a tap: a click on an entry's box acts
// as its key, in each layout's own boxes; the exit question takes no click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spine/menu.h"
#include "spine/nine_rows.h"
#include "state/program_state.h"
#include "support/run_program.h"
#include "support/screen_picture.h"

namespace {

struct layout_case {
    const char* adapter;
    int16_t driver, mode;
    int x, y0, step;    // the entries' grid
    int width, height;  // one box as drawn
    int max_x;
};

// CGA boxes are 19 high at a step of 14: each overlaps the one before by 5.
constexpr layout_case layouts[] = {
    {"ega", GFX_EGA, 1, 21, 48, 28, 395, 27, 639},
    {"cga", GFX_CGA, 4, 20, 35, 14, 203, 19, 639},
    {"herc", GFX_HERC, 0, 26, 48, 28, 203, 19, 719},
};

class MenuClick : public menu_table_test {};

// The exact boxes, measured with nine entries.
TEST_F(MenuClick, EachLayoutsBoxesAreWhereItDrewThem) {
    set_menu_activities(nine_rows);
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.adapter);
        open_screen(l.driver, l.mode);
        draw_menu_screen();
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const int left = l.x, top = l.y0 + i * l.step;
            const int right = left + l.width - 1, bottom = top + l.height - 1;
            const int middle = top + 6;
            EXPECT_EQ(menu_entry_at(left, top), i);
            EXPECT_EQ(menu_entry_at(right, middle), i);
            EXPECT_EQ(menu_entry_at(left - 1, middle), -1);
            EXPECT_EQ(menu_entry_at(right + 1, middle), -1);
            // Where boxes overlap the one drawn last, on top, is hit.
            EXPECT_EQ(menu_entry_at(left + 50, bottom), i == 9 || l.step >= l.height ? i : i + 1);
        }
        EXPECT_EQ(menu_entry_at(l.x + 50, l.y0 - 1), -1);
        EXPECT_EQ(menu_entry_at(l.x + 50, l.y0 + 9 * l.step + l.height), -1);
        EXPECT_EQ(menu_entry_at(l.max_x - 100, 60), -1);  // a publisher panel
    }
    // The box's far corner is its shade ring, just as the entry was drawn.
    open_screen(GFX_EGA, 1);
    draw_menu_screen();
    EXPECT_EQ(pixel(menu_items[3].right, menu_items[3].bottom), 8);
    EXPECT_EQ(pixel(menu_items[3].right + 1, menu_items[3].bottom), 7);
}

// The program's own menu as the layout draws it: each entry's box and key.
std::vector<menu_item> program_boxes(const layout_case& l) {
    set_menu_activities(program_activities);
    open_screen(l.driver, l.mode);
    draw_menu_screen();
    return {menu_items.begin(), menu_items.begin() + menu_item_count()};
}

program_run run(const layout_case& l, const std::string& keys) {
    return run_program({.keys = keys, .extra = {"--adapter", l.adapter, "--seed", "5"}});
}

std::string click(int x, int y) { return "<move " + std::to_string(x) + " " + std::to_string(y) + "><ldown><lup>"; }

// The trace of a run, each click line in place of the key the click stood for.
std::vector<std::string> clicks_as(const program_run& r, const std::string& key_line) {
    std::vector<std::string> lines = r.trace;
    for (auto& line : lines)
        if (line.rfind("click ", 0) == 0) line = key_line;
    return lines;
}

TEST_F(MenuClick, AClickOnEachBoxDoesWhatItsKeyDoes) {
    for (const layout_case& l : layouts) {
        const std::vector<menu_item> boxes = program_boxes(l);
        ASSERT_EQ(boxes.size(), std::size(program_activities) + 1);
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(std::string(l.adapter) + " entry " + std::to_string(i));
            const bool esc = i + 1 == boxes.size();
            ASSERT_EQ(boxes[i].key, esc ? 27 : program_activities[i].key);
            // Inside the box, clear of where the next one overlaps it.
            const int x = boxes[i].x + 100, y = boxes[i].y + 9;
            const std::string key = esc ? "<Esc>" : std::string(1, static_cast<char>(boxes[i].key));
            const std::string key_line = "key " + std::to_string(boxes[i].key);
            // The same move before the key: the only difference is the click.
            program_run by_key = run(l, "<move " + std::to_string(x) + " " + std::to_string(y) + ">" + key + "<lup>");
            program_run by_click = run(l, click(x, y));
            ASSERT_EQ(trace_lines(by_click, "click ").size(), 1u);
            EXPECT_EQ(clicks_as(by_click, key_line), by_key.trace);
            EXPECT_EQ(by_click.times, by_key.times);
            if (!esc) {
                EXPECT_FALSE(trace_lines(by_click, "voice THANKYOU.voc").empty());
            }
        }
    }
}

TEST_F(MenuClick, AClickBesideTheBoxesDoesNothing) {
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.adapter);
        // The title, the gap right of the boxes, a publisher panel.
        program_run r = run(l, click(320, 14) + click(l.x + l.width + 2, l.y0 + 9) + click(l.max_x - 100, 60) + "4");
        program_run by_key = run(l, "4");
        EXPECT_EQ(trace_lines(r, "click ").size(), 3u);
        std::vector<std::string> rest;
        std::vector<long> times;
        for (size_t i = 0; i < r.trace.size(); ++i) {
            if (r.trace[i].rfind("click ", 0) == 0) continue;
            rest.push_back(r.trace[i]);
            times.push_back(r.times[i]);
        }
        EXPECT_EQ(rest, by_key.trace);
        EXPECT_EQ(times, by_key.times);
    }
}

TEST_F(MenuClick, WithoutALayoutOrAMouseAClickIsNothing) {
    // An adapter in mode 0 (other than EGA with 64 KiB) draws no menu at all.
    for (std::vector<std::string> extra : {std::vector<std::string>{"--adapter", "ega:0"}, {"--no-mouse"}}) {
        SCOPED_TRACE(extra[0]);
        program_run r = run_program({.keys = click(200, 61) + "4", .extra = extra});
        std::vector<std::string> voices = trace_lines(r, "voice THANKYOU.voc");
        EXPECT_EQ(voices.size(), 1u);
        EXPECT_EQ(trace_lines(r, "voice find.voc").size(), 1u);  // the 4, not entry 1
        EXPECT_TRUE(trace_lines(r, "voice trysay.voc").empty());
    }
}

TEST_F(MenuClick, TheExitQuestionTakesNoClick) {
    struct where {
        int x, y;
    };
    // Inside the dialog, over an entry's box under it; then the centre.
    const where over_box[] = {{185, 175}, {185, 100}, {224, 174}};
    for (size_t k = 0; k < 3; ++k) {
        const layout_case& l = layouts[k];
        SCOPED_TRACE(l.adapter);
        const menu_item esc = program_boxes(l).back();
        const int esc_y = esc.y + 9;
        program_run r = run(l, click(esc.x + 100, esc_y) + click(over_box[k].x, over_box[k].y) +
                                   click(l.max_x / 2, over_box[k].y) + "y");
        EXPECT_EQ(trace_lines(r, "click ").size(), 1u);  // the Esc box's alone
        EXPECT_TRUE(trace_lines(r, "voice THANKYOU.voc").empty());
        EXPECT_EQ(trace_lines(r, "key "), std::vector<std::string>{"key 121"});
        EXPECT_EQ(trace_lines(r, "voice seeya.voc").size(), 1u);
        EXPECT_EQ(r.exit_status, 0);
    }
}

}  // namespace
