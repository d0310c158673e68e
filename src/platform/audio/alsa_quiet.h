// Keeps ALSA's own complaints off standard error on a machine without a
// sound card, where the program's one line says all there is to say.
#pragma once

// Call before SDL's audio starts; does nothing where a card exists, so real
// trouble with a real card is still reported.
void quiet_alsa_without_cards();
