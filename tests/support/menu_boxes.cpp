// menu_boxes: where the program's menu draws its entries on EGA (the
// window's layout): one line an entry, "KEY X Y RIGHT BOTTOM" with KEY its
// character code (27 for Esc). The real-window menu test looks for each
// entry's label there, however many rows the table has.
#include <cstdio>

#include "platform/surface/gfx.h"
#include "spine/menu.h"
#include "support/screen_picture.h"

int main() {
    open_screen(GFX_EGA, 1);
    draw_menu_screen();
    for (int i = 0; i < menu_item_count(); ++i) {
        const menu_item& e = menu_items[static_cast<size_t>(i)];
        std::printf("%d %d %d %d %d\n", e.key, e.x, e.y, e.right, e.bottom);
    }
    return 0;
}
