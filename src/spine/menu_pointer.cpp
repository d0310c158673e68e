// Choosing a menu entry with a click or a tap: the click counts as the key
// of the entry's box, and the main loop goes on as for the key itself.
#include "platform/console/key_click.h"
#include "spine/menu.h"
#include "state/program_state.h"

int menu_entry_at(int x, int y) {
    // On the two-colour screens the boxes overlap, each drawn over the one before.
    for (int i = menu_item_count() - 1; i >= 0; --i) {
        const menu_item& item = menu_items[i];
        if (item.right <= item.x) continue;  // no layout has drawn it
        if (x >= item.x && x <= item.right && y >= item.y && y <= item.bottom) return i;
    }
    return -1;
}

int read_menu_key() {
    if (state.menu_key_waiting >= 0) {
        const int waiting = state.menu_key_waiting;
        state.menu_key_waiting = -1;
        return waiting;
    }
    bool clicks = click_listen(true, true);
    int key;
    for (;;) {
        key_or_click got = key_or_click_read();
        if (!got.click) {
            key = got.key;
            break;
        }
        int entry = menu_entry_at(got.x, got.y);
        if (entry >= 0) {
            key = menu_items[entry].key;
            break;
        }
    }
    if (clicks) click_listen(false);
    return key;
}
