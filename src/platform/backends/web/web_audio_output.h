// The page's sound output (audio_output_web.cpp), the web backend's.
#pragma once
#include "platform/audio/audio_output.h"

const audio_output& web_audio_output();
