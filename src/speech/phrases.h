/*
 * Declares the calls that speak digits, praise and encouragement.
 */
#pragma once

extern const char* const retry_voices[4];

void say_number(char c);
void say_praise();
void say_retry(char key);
