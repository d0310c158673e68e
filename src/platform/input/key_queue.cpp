/*
 * Keeps waiting keys in a fixed ring with the oldest at head: a push writes at head plus count,
 * wrapped, and a pop moves head on and counts the key as taken.
 */
#include "platform/input/key_queue.h"

#include "platform/input/touch.h"

namespace {
queued_key ring[KEY_QUEUE_SIZE];
int head = 0, count = 0;
unsigned long taken = 0;
}  // namespace

bool key_queue_push(int code, int scan, int typed) {
    if (count == KEY_QUEUE_SIZE) return false;
    code &= 0xFF;
    // -1 copies the code, any other negative becomes TYPED_NOTHING, and a character keeps its low
    // byte.
    typed = typed == TYPED_LIKE_CODE ? code : typed < 0 ? TYPED_NOTHING : typed & 0xFF;
    ring[(head + count) % KEY_QUEUE_SIZE] = {code, scan & 0xFF, typed};
    ++count;
    touch_note_key(code, 0);  // its key on the touch controls lights too
    return true;
}

bool key_queue_pop(queued_key* out) {
    if (count == 0) return false;
    *out = ring[head];
    head = (head + 1) % KEY_QUEUE_SIZE;
    --count;
    ++taken;
    return true;
}

bool key_queue_empty() { return count == 0; }

unsigned long key_queue_taken() { return taken; }
