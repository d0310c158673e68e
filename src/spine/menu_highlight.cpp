// The chosen entry shown pressed before its activity starts.
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "spine/menu.h"
#include "state/program_state.h"

void highlight_menu_item() {
    gfx_set_text_style(0, 0, 2);
    const int choice = state.menu_choice;
    if (choice >= 0 && choice < menu_item_count()) {
        const menu_item& item = menu_items[choice];
        draw_label_box(item.x, item.y, item.label, 8, 4, 15, 0);
        // Grey on red means nothing on a two-colour screen: draw it white on black.
        if (on_two_colour_screen()) draw_label_box(item.x, item.y, item.label, 15, 0, 15, 15);
        if (voice_is_on() && item.key != keys::esc) play_voice(voices::thankyou);
    }
    gfx_set_text_style(0, 0, 1);
}
