// The page's sound output (audio_output_web.cpp), the web backend's.
#pragma once

struct audio_output;

const audio_output& web_audio_output();
