// The one program-wide record: screen metrics, adapter, the two switches and
// the last keys read. Every screen reads it; the activities write their keys.
#pragma once
#include <cstdint>

#include "platform/surface/gfx.h"

struct program_state {
    int16_t graph_driver = 0;
    int16_t graph_mode = 0;
    int16_t max_x = 0, max_y = 0;
    int16_t center_x = 0, center_y = 0;
    int16_t x_shift = 0;  // 40 on Hercules: activity text lines move right
    bool voice_on = true;
    bool kaleidoscope_on = true;
    char menu_key = 'x';
    char activity_key = 0;
    int menu_choice = 0;  // index into menu_items
    unsigned char* save_under = nullptr;
    uint16_t save_under_size = 0;
    // A key an activity read on its way out that is the menu's (-1: none):
    // the menu takes it before any other.
    int menu_key_waiting = -1;
    // Shared by the question games and never reset during a run.
    int16_t right_count = 0;
    int16_t last_pick = 0;
};

extern program_state state;

inline bool voice_is_on() { return state.voice_on; }

// The two black-and-white adapters the screens give colours of their own
// (MCGA runs as CGA).
inline bool on_cga_or_hercules() { return state.graph_driver == GFX_CGA || state.graph_driver == GFX_HERC; }

// Every screen that has only one colour besides black: there a fill and the
// text over it are the same colour.
inline bool on_two_colour_screen() { return on_cga_or_hercules() || state.graph_driver == GFX_EGAMONO; }
