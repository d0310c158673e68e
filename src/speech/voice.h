#pragma once

void detect_sound_board();
void play_voice(const char* name);   // synchronous; keys typed meanwhile stay queued
// As play_voice, but a waiting key cuts the voice off (or keeps it from
// starting) and stays queued; true when that happened.
bool play_voice_until_key(const char* name);
int sound_shutdown();
