// The digit row as a child reads it. On layouts whose digit row gives its
// digits only with Shift (French and Belgian AZERTY) the key printed "1"
// types "&": wherever the program reads a single key, a plain press of such a
// key counts as the digit printed on it. Typed lines keep the layout's own
// characters. Plain values only, so that any backend can feed it: SDL's
// scancode and text input, or a browser's KeyboardEvent.code and .key.
#pragma once

// What a single-key read takes for one press. position: the digit printed
// on the digit-row key pressed (0 to 9), or -1 for any other key. plain: the
// press had neither Shift nor AltGr, so typed is the key's unshifted
// character. typed: the character the layout gave (0 when none it could show).
// The result is the digit when the key's unshifted character is no digit,
// otherwise typed unchanged.
int single_key_reading(int position, bool plain, int typed);
