// The console's typed line reads keys as the layout typed them: where a
// single-key read takes an AZERTY digit-row key as its digit, a typed line
// takes the layout's own character.
#pragma once

// As key_wait, with each key as typed; a key that typed nothing is skipped.
int key_wait_typed();
