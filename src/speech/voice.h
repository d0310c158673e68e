#pragma once

void detect_sound_board();
void play_voice(const char* name);   // synchronous; keys typed meanwhile stay queued
int sound_shutdown();
