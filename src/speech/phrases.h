#pragma once

// Entry 1 of praise_voices holds two files; the rest one (second is nullptr).
struct voice_entry {
    const char* first;
    const char* second;
};
extern const voice_entry praise_voices[10];
extern const char* const retry_voices[4];

void say_number(char c);
void say_praise();
void say_retry(char key);
