// Playing one voice file by name, to its end, before the program goes on.
#include "speech/voice.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/console/console.h"
#include "platform/options.h"
#include "platform/trace.h"
#include "speech/voc.h"
#include "speech/voice_file.h"

namespace {

char voice_name[16];   // names are at most 15 characters; a longer one is cut

} // namespace

void detect_sound_board()
{
    // One text for both failures: no output found, or one found that would not open.
    if (!audio_open())
        console_printf("No sound board detected");
}

void play_voice(const char* name)
{
    std::snprintf(voice_name, sizeof voice_name, "%s", name ? name : "");
    std::vector<uint8_t> bytes;
    switch (voice_load(voice_name, voice_search_dirs(), bytes)) {
    case voice_load_result::missing:
        console_printf("Can not open %s file.\n", voice_name);
        trace_event("voice %s missing", voice_name);
        return;
    case voice_load_result::rejected:
        trace_event("voice %s rejected", voice_name);
        return;
    case voice_load_result::loaded:
        break;
    }
    if (!audio_available()) {
        trace_event("voice %s silent", voice_name);
        return;
    }
    const voc_sound sound = voc_decode(bytes.data(), bytes.size());
    bytes = {};   // one file in memory at a time
    trace_event("voice %s played", voice_name);
    if (sound.frames() > 0)
        audio_play(sound.samples.data(), sound.frames(), sound.channels, static_cast<int>(std::lround(sound.rate)));
}

int sound_shutdown()
{
    audio_close();
    return 0;
}
