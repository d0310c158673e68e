/*
 * Shows the language in use and steps to the next one, switching it for the run before writing it
 * to the data directory. store_next_language draws nothing, so the row shows the old name until
 * draw_language_setting runs again.
 */
#include "settings/language_line.h"

#include "language/language.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "settings/phone_file.h"
#include "state/program_state.h"

namespace {

constexpr const char* language_key_line = N_("  Press  L  now for another language. ");

int16_t line_x() { return static_cast<int16_t>(state.x_shift + 10); }

}  // namespace

void draw_language_setting() {
    const char* line = tr(language_key_line);
    gfx_set_fill(1, 0);
    // Clears to the right edge, as the line drawn before may have been longer in its own language.
    gfx_bar(line_x(), LANGUAGE_Y, gfx_max_x(), static_cast<int16_t>(LANGUAGE_Y + 7));
    gfx_set_color(15);
    gfx_text_xy(line_x(), LANGUAGE_Y, line);
    gfx_set_color(10);
    gfx_text_xy(static_cast<int16_t>(line_x() + gfx_text_width(line)), LANGUAGE_Y,
                language_name(language_in_use()).c_str());
}

void draw_language_key(int16_t x) {
    gfx_set_color(11);
    gfx_text_xy(x, LANGUAGE_Y, "L");
}

bool store_next_language(std::string* why) {
    const std::string next = language_after(language_in_use());
    use_language(next);
    return write_number_file(options().data_dir, LANGUAGE_FILE, next.c_str(), why);
}
