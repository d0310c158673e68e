// The sound outputs the platform's sound part makes, for the backends to
// hand out (backends/audio_output.h).
#pragma once
#include "platform/backends/audio_output.h"

// No device: each sound lets its time pass on the program's clock.
const audio_output& virtual_audio_output();
// The desktop's sound device through SDL (not in the browser build).
const audio_output& sdl_audio_output();
