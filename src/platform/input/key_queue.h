// The type-ahead buffer between the backends (or a key script) and key_wait.
// Like the PC's it holds 15 keys; an extended key takes one place for its
// two codes, and a key that finds it full is lost.
#pragma once

constexpr int KEY_QUEUE_SIZE = 15;
constexpr int TYPED_LIKE_CODE = -1;  // a typed line reads the key as key_wait does
constexpr int TYPED_NOTHING = -2;    // a typed line skips the key

struct queued_key {
    int code;   // 1..255, or 0 for an extended key
    int scan;   // the scan code of an extended key
    int typed;  // what a typed line reads: a character, or one of the two above
};

// false when full (the key is dropped). A key read one way by single-key
// reads and another by typed lines (a digit-row key on AZERTY) gives both.
bool key_queue_push(int code, int scan = 0, int typed = TYPED_LIKE_CODE);
bool key_queue_pop(queued_key* out);
bool key_queue_empty();
// How many keys the program has taken since the start.
unsigned long key_queue_taken();
