#pragma once

// Detects the adapter, applies the VGA and MCGA overrides and opens graphics,
// or ends the program with its message and exit status 1.
void open_display();
// Screen metrics and the exit dialog's save-under buffer.
void set_screen_metrics();
