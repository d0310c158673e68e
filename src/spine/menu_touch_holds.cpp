// By touch, the menu's ways out of a child's reach (adult control and Esc)
// need a held finger: a toddler's taps land anywhere.
#include "spine/menu_touch_holds.h"

#include "platform/input/keys.h"
#include "platform/input/touch_wait.h"
#include "spine/activity_table.h"
#include "spine/menu.h"

namespace {

bool needs_hold(int key) {
    if (key == keys::esc) return true;
    if (key < 0 || key > 0x7f) return false;
    const activity* a = activity_for_key(static_cast<char>(key));
    return a && a->run == adult_control;
}

int key_at(int x, int y) {
    const int entry = menu_entry_at(x, y);
    return entry >= 0 ? menu_items[static_cast<size_t>(entry)].key : -1;
}

}  // namespace

void hold_menu_exits_by_touch() { touch_set_menu_holds(needs_hold, key_at); }
