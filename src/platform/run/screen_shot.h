// The screen now as the next numbered picture in --shots (nothing without
// it): taken whenever the program waits for a key, and by the key script's
// shot item.
#pragma once

void take_screen_shot();
