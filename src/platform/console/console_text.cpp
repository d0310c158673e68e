// Text written and typed at the console cursor, drawn over the picture on
// the 80 x 25 grid as the PC's teletype output did in graphics mode.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/key_reads.h"
#include "platform/input/touch.h"
#include "platform/run/trace.h"
#include "platform/surface/surface.h"

namespace {

constexpr int COLUMNS = 80, ROWS = 25;
constexpr int TEXT_COLOUR = 15;

int cursor_col = 0, cursor_row = 0;  // 0-based

struct cell_size {
    int w, h;
};

// A grid cell of the screen in force: 8 x 14 on 350 lines, 8 x 8 on 200,
// 9 x 14 on Hercules' 720 x 348.
cell_size cell() {
    surface_view v = surface_current();
    int w = v.width / COLUMNS;
    int h = (v.height + ROWS / 2) / ROWS;
    return {w < 8 ? 8 : w, h < 8 ? 8 : h};
}

bool screen_open() { return surface_current().width > 0; }

void draw_at_cursor(unsigned char ch) {
    if (!screen_open()) return;
    text_grid g = console_text_grid();
    surface_console_glyph(cursor_col * g.cell_width + g.glyph_x, cursor_row * g.cell_height + g.glyph_y, ch,
                          TEXT_COLOUR);
}

void new_line() {
    cursor_col = 0;
    if (cursor_row < ROWS - 1) ++cursor_row;  // the picture is never scrolled away
}

void advance() {
    if (++cursor_col >= COLUMNS) new_line();
}

void put_char(unsigned char ch) {
    switch (ch) {
    case '\n': new_line(); break;
    case '\r': cursor_col = 0; break;
    case '\b':
        if (cursor_col > 0) --cursor_col;
        break;
    case '\t':
        do advance();
        while (cursor_col % 8 != 0 && cursor_col != 0);
        break;
    case 7: break;  // the bell: no sound of its own here
    default: draw_at_cursor(ch); advance();
    }
}

}  // namespace

text_grid console_text_grid() {
    cell_size c = cell();
    return {c.w, c.h, (c.w - 8) / 2, (c.h - 8) / 2};
}

void set_text_cursor(int column, int row) {
    cursor_col = column < 1 ? 0 : column > COLUMNS ? COLUMNS - 1 : column - 1;
    cursor_row = row < 1 ? 0 : row > ROWS ? ROWS - 1 : row - 1;
}

namespace {

std::vector<char> formatted(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return text;
}

// Standard output is the picture: the text is drawn at the cursor.
void show(const std::vector<char>& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) put_char(static_cast<unsigned char>(text[i]));
    trace_event("stdout %s", trace_escape(text.data()).c_str());
}

}  // namespace

void console_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::vector<char> text = formatted(format, args);
    va_end(args);
    // A full screen hides the terminal: the person who started the program
    // reads the message on standard error as well, once, as a whole line.
    const size_t n = text.size() - 1;
    if (n > 0) {
        std::fwrite(text.data(), 1, n, stderr);
        if (text[n - 1] != '\n') std::fputc('\n', stderr);
    }
    show(text);
}

void console_show(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::vector<char> text = formatted(format, args);
    va_end(args);
    show(text);
}

void console_report(const char* text) { std::fprintf(stderr, "voxamelo: %s\n", text); }

namespace {

// Takes back the last echoed character.
void erase_one() {
    if (cursor_col > 0) {
        --cursor_col;
    } else if (cursor_row > 0) {  // back over a wrapped line's end
        --cursor_row;
        cursor_col = COLUMNS - 1;
    }
    draw_at_cursor(' ');
}

}  // namespace

// The editing of the system's line input: Backspace takes back a character,
// Esc the whole line; extended keys edit nothing.
void read_text_line(char* buffer, int capacity) { read_text_line(buffer, capacity, nullptr); }

void read_text_line(char* buffer, int capacity, void (*when_full)()) {
    if (buffer == nullptr || capacity <= 0) return;
    touch_wait_scope typing(touch_wait::line);
    int len = 0;
    for (;;) {
        int c = key_wait_typed();
        if (c == 0) {
            key_wait_typed();
            continue;
        }
        if (c == '\r' || c == '\n') break;
        if (c == '\b' || c == 27) {
            for (int n = c == 27 ? len : 1; n > 0 && len > 0; --n, --len) erase_one();
            continue;
        }
        if (c < 32 || c == 127) continue;
        if (len >= capacity - 1) {  // full: refused, neither stored nor shown
            if (when_full != nullptr) when_full();
            continue;
        }
        buffer[len++] = static_cast<char>(c);
        put_char(static_cast<unsigned char>(c));
    }
    buffer[len] = '\0';
    new_line();
}
