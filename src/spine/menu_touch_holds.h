#pragma once

// Tells the touch controls which menu keys a finger must hold (adult control
// and Esc) and how to find an entry's key under a finger.
void hold_menu_exits_by_touch();
