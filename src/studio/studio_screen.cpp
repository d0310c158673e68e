// The studio's screen: the program's frame, the list of voices by group with
// what each says and which file plays now, and a panel below with the chosen
// voice's words, the buttons, a line of news and the keys. The two-colour
// screens get white on black with the cursor as an inverse bar.
#include "studio/studio_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "language/language.h"
#include "platform/surface/font_text.h"
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"
#include "studio/studio_catalogue.h"

namespace {

// Drawing and the stored button boxes count from this corner, while clicks arrive in whole-screen
// pixels. The three hit tests at the end subtract these two values, so they must stay equal to the
// corner set in inner_viewport.
constexpr int16_t INNER_LEFT = 15, INNER_TOP = 26;  // where the frame puts its inner viewport

const char* const title = N_("  VOXAMELO VOICE STUDIO                                PRESS  Esc  TO EXIT");

// Both tables below fill these fields by position, 30 values each. A field added or moved here
// needs the same change in both, since a table that is too short still compiles and leaves its
// last fields 0.
struct colours {
    int16_t background, rule, shade, light, title;
    int16_t header, heading, heading_line, name, words;
    int16_t cursor_bar, cursor_text;
    int16_t shipped, own, broken;
    int16_t button, button_text, button_on, button_on_text, button_off, button_off_text;
    int16_t info, good, problem, help, said;
    int16_t meter_low, meter_mid, meter_high, meter_unlit;
};

constexpr colours ega_colours = {1, 14, 8,  15, 14, 7, 14, 9,  11, 15, 14, 1,  7,  10, 12,
                                 7, 0,  14, 0,  8,  7, 14, 10, 12, 7,  15, 10, 14, 12, 8};
// The cursor bar is 1 with text 0, the reverse of an ordinary row, and the selected button swaps
// its pair in the same way.
constexpr colours mono_colours = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1,
                                  0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const colours& palette() { return on_two_colour_screen() ? mono_colours : ega_colours; }

int16_t s16(int v) { return static_cast<int16_t>(v); }

void text_at(int x, int y, int16_t colour, const std::string& text) {
    gfx_set_color(colour);
    gfx_text_xy(s16(x), s16(y), text.c_str());
}

// Leaves the fill set to colour 0, so a caller that draws a bar afterwards has to set its own fill
// first.
void clear_area(int l, int t, int r, int b) {
    gfx_set_fill(1, 0);
    gfx_bar(s16(l), s16(t), s16(r), s16(b));
}

// The first n glyphs of program text (an extra letter is two bytes).
std::string first_glyphs(const std::string& text, size_t n) {
    // font_next_glyph moves p past a whole glyph, so the cut never splits a two-byte letter. Text
    // shorter than n glyphs stops at its end and comes back whole.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    for (size_t k = 0; k < n && *p; ++k) font_next_glyph(p);
    return text.substr(0, static_cast<size_t>(reinterpret_cast<const char*>(p) - text.c_str()));
}

// Cut to fit max_chars, marked as cut.
std::string fit(const std::string& text, size_t max_chars) {
    // Lengths are glyphs, not bytes. With max_chars 10, a longer text keeps 7 glyphs and gains
    // three dots; with 3 or less there is no room for dots and it is simply cut.
    if (font_glyph_count(text.c_str()) <= max_chars) return text;
    return max_chars > 3 ? first_glyphs(text, max_chars - 3) + "..." : first_glyphs(text, max_chars);
}

// What a pack's phrases.tsv says a voice says (UTF-8), as program text.
std::string words_of(const std::string& name) { return font_text_from_utf8(studio_words(name)); }

const char* source_text(voice_source v) {
    switch (v) {
    case voice_source::shipped: return tr("SHIPPED");
    case voice_source::own: return tr("YOURS");
    case voice_source::own_broken: return tr("CANNOT PLAY");
    case voice_source::missing: return tr("MISSING");
    }
    return "";
}

int16_t source_colour(voice_source v) {
    const colours& c = palette();
    switch (v) {
    case voice_source::shipped: return c.shipped;
    case voice_source::own: return c.own;
    // A recording that cannot be played and a voice found nowhere share the broken colour; only
    // source_text tells them apart.
    default: return c.broken;
    }
}

int16_t message_colour(message_kind k) {
    const colours& c = palette();
    return k == message_kind::good ? c.good : k == message_kind::problem ? c.problem : c.info;
}

const char* help_text(studio_mode m) {
    switch (m) {
    case studio_mode::browse: return tr("Up/Down: WORD  Left/Right: BUTTON  Enter: DO IT  Space: PLAY  R: RECORD");
    case studio_mode::recording: return tr("Space or Enter: STOP        Esc: CANCEL");
    case studio_mode::review: return tr("Left/Right: BUTTON  Enter: DO IT  Space: LISTEN  R: AGAIN  Esc: DISCARD");
    case studio_mode::confirm_reset: return tr("Left/Right: BUTTON  Enter: DO IT  Y: YES  N or Esc: NO");
    }
    return "";
}

// Each drawing function calls this itself, so a single row, the panel or the meter can be redrawn
// alone whatever viewport or text style was set before.
void inner_viewport() {
    gfx_set_viewport(INNER_LEFT, INNER_TOP, s16(state.max_x - 15), s16(state.max_y - 10), 1);
    gfx_set_text_style(0, 0, 1);
    gfx_set_text_justify(0, 2);
}

}  // namespace

studio_layout studio_layout_now() {
    studio_layout l;
    const bool big = state.max_y >= 300;
    // The inner viewport's size in pixels, both edges counted: from 15 to max_x - 15 is max_x - 29
    // pixels, so a max_x of 639 gives 610. A change to inner_viewport must be matched here.
    l.width = s16(state.max_x - 29);
    l.height = s16(state.max_y - 35);
    l.row_height = big ? 10 : 9;
    const int16_t panel_height = big ? 76 : 60;
    l.panel_top = s16(l.height - panel_height);
    l.list_top = big ? 15 : 12;
    // Whole rows between the column headers and the panel. With max_y 349 that is (238 - 3 - 15) /
    // 10 = 22 rows, with max_y 199 it is (104 - 3 - 12) / 9 = 9. At least one row is always
    // reported.
    l.rows_shown = std::max(1, (l.panel_top - 3 - l.list_top) / l.row_height);
    l.words_y = s16(l.panel_top + (big ? 6 : 4));
    l.buttons_y = s16(l.panel_top + (big ? 18 : 14));
    l.message_y = s16(l.buttons_y + (big ? 26 : 23));
    l.help_y = s16(l.message_y + (big ? 13 : 10));
    l.name_x = 8;
    l.words_x = 112;
    l.status_x = s16(l.width - 120);
    l.arrow_x = s16(l.width - 16);
    l.meter_left = 0;  // placed beside the stop button when that is drawn
    l.meter_right = s16(l.width - 80);
    return l;
}

void draw_studio(studio& s) {
    const colours& c = palette();
    // The frame is drawn in whole-screen coordinates, so the viewport has to be opened fully
    // before it and narrowed again after.
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    draw_activity_frame(title, c.background, c.rule, c.shade, c.light, c.title, nullptr);
    inner_viewport();
    const studio_layout l = studio_layout_now();
    const int16_t header_y = state.max_y >= 300 ? 3 : 2;
    text_at(l.name_x, header_y, c.header, tr("VOICE FILE"));
    text_at(l.words_x, header_y, c.header, tr("WHAT IT SAYS"));
    text_at(l.status_x, header_y, c.header, tr("PLAYS NOW"));
    draw_studio_list(s);
    draw_studio_panel(s);
}

void draw_studio_list(const studio& s) {
    const studio_layout l = studio_layout_now();
    inner_viewport();
    // Wipes the full list area, arrow column included, so a list that ends early or an arrow no
    // longer due leaves nothing behind.
    clear_area(0, l.list_top, l.width - 1, l.list_top + l.rows_shown * l.row_height - 1);
    const int last = std::min(static_cast<int>(s.rows.size()), s.top + l.rows_shown);
    for (int r = s.top; r < last; ++r) draw_studio_row(s, r);
    const colours& c = palette();
    // An arrow appears only while rows are hidden on its side. The arrow column lies outside the
    // bar draw_studio_row paints, so redrawing one row leaves the arrows standing.
    if (s.top > 0) text_at(l.arrow_x, l.list_top + 1, c.heading, "\x1E");
    if (last < static_cast<int>(s.rows.size()))
        text_at(l.arrow_x, l.list_top + (l.rows_shown - 1) * l.row_height + 1, c.heading, "\x1F");
}

void draw_studio_row(const studio& s, int row) {
    const studio_layout l = studio_layout_now();
    // A row scrolled out of view or past the end is ignored, so a caller may ask for any row
    // without checking first.
    if (row < s.top || row >= s.top + l.rows_shown || row >= static_cast<int>(s.rows.size())) return;
    inner_viewport();
    const colours& c = palette();
    const studio_row& r = s.rows[static_cast<size_t>(row)];
    const int y = l.list_top + (row - s.top) * l.row_height;
    const bool chosen = row == s.selected;
    // The bar is painted for unselected rows too; that is what erases the cursor from a row it has
    // just left.
    gfx_set_fill(1, chosen ? c.cursor_bar : 0);
    gfx_bar(0, s16(y), s16(l.arrow_x - 4), s16(y + l.row_height - 1));
    // A row without a name is a group's heading, and r.group picks its title.
    if (!r.name) {
        const std::string heading = studio_groups()[static_cast<size_t>(r.group)].title;
        text_at(0, y + 1, c.heading, heading);
        // Starts the line one blank character after the title: 10 characters give 8 * 10 + 8 = 88.
        const int line_from = 8 * static_cast<int>(heading.size()) + 8;
        gfx_set_color(c.heading_line);
        gfx_line(s16(line_from), s16(y + 4), s16(l.arrow_x - 8), s16(y + 4));
        return;
    }
    // Characters that fit before the status column, with one left blank. At width 610 this is (490
    // - 112 - 8) / 8 = 46. The difference must not be negative, as the cast would make it a huge
    // count.
    const size_t words_room = static_cast<size_t>((l.status_x - l.words_x - 8) / 8);
    text_at(l.name_x, y + 1, chosen ? c.cursor_text : c.name, r.name);
    text_at(l.words_x, y + 1, chosen ? c.cursor_text : c.words, fit(words_of(r.name), words_room));
    text_at(l.status_x, y + 1, chosen ? c.cursor_text : source_colour(r.source), source_text(r.source));
}

// Takes s as non-const because it lays out the buttons as it draws them and stores each one's box
// in s; studio_button_at relies on those boxes, so the panel must be drawn before clicks are
// tested.
void draw_studio_panel(studio& s) {
    const studio_layout l = studio_layout_now();
    const colours& c = palette();
    inner_viewport();
    clear_area(0, l.panel_top, l.width - 1, l.height - 1);
    gfx_set_color(c.rule);
    gfx_rectangle(0, l.panel_top, s16(l.width - 1), s16(l.panel_top + 1));

    const char* name = selected_name(s);
    // Appended rather than "\"" + words: GCC 12 at -O3 misreports an overlap in that form.
    const std::string said = std::string(1, '"').append(words_of(name)).append(1, '"');
    // Text starts at x 8, so one character is taken off: at width 610 the room is 75, ending at 8
    // + 75 * 8 = 608.
    const size_t room = static_cast<size_t>(l.width / 8 - 1);
    if (s.mode == studio_mode::recording)
        text_at(8, l.words_y, c.heading, fit(tr("SAY NOW: ") + said, room));
    else
        text_at(8, l.words_y, c.said, fit(std::string(name) + ":  " + said, room));

    int x = 8;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        studio_button& b = s.buttons[i];
        const bool on = static_cast<int>(i) == s.action;
        // Being disabled outranks being selected, so a disabled button under the cursor keeps its
        // off colours.
        const int16_t fill = !b.enabled ? c.button_off : on ? c.button_on : c.button;
        const int16_t ink = !b.enabled ? c.button_off_text : on ? c.button_on_text : c.button_text;
        draw_label_box(s16(x), l.buttons_y, tr(b.label), fill, ink, c.shade, c.light);
        b.left = s16(x);
        b.top = l.buttons_y;
        // The box is the label's width plus 10, measured on the translated label so that the
        // clickable area follows the language.
        b.right = s16(x + gfx_text_width(tr(b.label)) + 10);
        b.bottom = s16(l.buttons_y + gfx_text_height(tr(b.label)) + 10);
        if (on && on_two_colour_screen()) {  // the cursor must show where fills cannot
            gfx_set_color(1);
            gfx_rectangle(s16(b.left - 2), s16(b.top - 2), s16(b.right + 2), s16(b.bottom + 2));
        }
        x = b.right + 14;
    }

    // A message hides the notice, and the notice shows again once the message is empty. Text and
    // kind are picked by the same test so that the colour belongs to the words shown.
    const std::string& news = s.message.empty() ? s.notice : s.message;
    const message_kind kind = s.message.empty() ? s.notice_kind : s.message_type;
    text_at(8, l.message_y, message_colour(kind), fit(news, room));
    text_at(8, l.help_y, c.help, fit(help_text(s.mode), room));
    // Clearing the panel wiped the meter as well, so an empty one is put back until the next level
    // comes.
    if (s.mode == studio_mode::recording) draw_studio_meter(0, 0);
}

void draw_studio_meter(double level, double seconds) {
    const studio_layout l = studio_layout_now();
    const colours& c = palette();
    inner_viewport();
    // Repeats the button arithmetic above: a STOP button at x 8 ends at 8 + its label + 10, and
    // the meter begins 16 further on. It holds only while STOP is the first button drawn.
    const int left = 8 + gfx_text_width(tr("STOP")) + 10 + 16;
    const int top = l.buttons_y + 4, bottom = l.buttons_y + 14;
    // Each segment takes 10 pixels, 8 drawn and 2 of gap. At width 610 with a 32-pixel label, (530
    // - 66 + 1) / 10 = 46 segments, and a level of 0.5 lights 23.
    const int segments = std::max(1, (l.meter_right - left + 1) / 10);
    const int lit = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * segments));
    for (int i = 0; i < segments; ++i) {
        const int sl = left + i * 10, sr = sl + 7;
        // The colour depends on the segment's place, not on the level: of 46 segments, 1 to 36 are
        // low, 37 to 43 middle and 44 to 46 high.
        const double at = (i + 1.0) / segments;  // -12 dBFS and -3 dBFS on the meter's 60 dB
        const int16_t colour = at <= 0.8 ? c.meter_low : at <= 0.95 ? c.meter_mid : c.meter_high;
        // On a two-colour screen an unlit segment is only an outline, so the old fill has to be
        // cleared first.
        clear_area(sl, top, sr, bottom);
        if (i < lit) {
            gfx_set_fill(1, colour);
            gfx_bar(s16(sl), s16(top), s16(sr), s16(bottom));
        } else if (on_two_colour_screen()) {
            gfx_set_color(c.meter_unlit);
            gfx_rectangle(s16(sl), s16(top), s16(sr), s16(bottom));
        } else {
            gfx_set_fill(1, c.meter_unlit);
            gfx_bar(s16(sl), s16(top), s16(sr), s16(bottom));
        }
    }
    char time_text[16];
    // Padding to four characters keeps the text equally long up to 99.9 seconds, so the figures do
    // not shift as the take passes ten.
    std::snprintf(time_text, sizeof time_text, "%4.1f s", seconds);
    clear_area(l.meter_right + 8, top, l.width - 1, bottom);
    text_at(l.meter_right + 12, top + 1, c.said, time_text);
}

int studio_row_at(const studio& s, int x, int y) {
    const studio_layout l = studio_layout_now();
    x -= INNER_LEFT;
    y -= INNER_TOP;
    // The test for y above the list must come before the division, which rounds towards zero: 5
    // pixels too high would otherwise count as slot 0.
    if (x < 0 || x >= l.arrow_x - 3 || y < l.list_top) return -1;
    const int row = s.top + (y - l.list_top) / l.row_height;
    // Rejects clicks below the last visible slot and on blank slots after a short list. Headings
    // do count as rows, so the caller has to check for a name.
    if ((y - l.list_top) / l.row_height >= l.rows_shown || row >= static_cast<int>(s.rows.size())) return -1;
    return row;
}

int studio_button_at(const studio& s, int x, int y) {
    x -= INNER_LEFT;
    y -= INNER_TOP;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const studio_button& b = s.buttons[i];
        // Edges are inclusive, and disabled buttons match too; whether the button may act is left
        // to the caller.
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return static_cast<int>(i);
    }
    return -1;
}

int studio_arrow_at(const studio& s, int x, int y) {
    const studio_layout l = studio_layout_now();
    x -= INNER_LEFT;
    y -= INNER_TOP;
    // The arrow column begins at the very pixel where studio_row_at stops, so a click never counts
    // as both a row and an arrow.
    if (x < l.arrow_x - 3 || x >= l.width || y < l.list_top) return 0;
    const int slot = (y - l.list_top) / l.row_height;
    // The whole upper half of the column scrolls up and the rest down: with 9 rows, slots 0 to 3
    // give -1 and 4 to 8 give 1. The result is 0 when no rows are hidden on that side.
    if (slot < l.rows_shown / 2) return s.top > 0 ? -1 : 0;
    if (slot < l.rows_shown) return s.top + l.rows_shown < static_cast<int>(s.rows.size()) ? 1 : 0;
    return 0;
}
