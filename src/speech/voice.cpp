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

namespace {

bool key_is_waiting() { return key_ready() != 0; }

// Plays the file; stop, when given, may cut it off (true then).
bool play(const char* name, bool (*stop)())
{
    std::snprintf(voice_name, sizeof voice_name, "%s", name ? name : "");
    std::vector<uint8_t> bytes;
    switch (voice_load(voice_name, voice_search_dirs(), bytes)) {
    case voice_load_result::missing:
        console_printf("Can not open %s file.\n", voice_name);
        trace_event("voice %s missing", voice_name);
        return false;
    case voice_load_result::rejected:
        trace_event("voice %s rejected", voice_name);
        return false;
    case voice_load_result::loaded:
        break;
    }
    if (!audio_available()) {
        trace_event("voice %s silent", voice_name);
        return false;
    }
    const voc_sound sound = voc_decode(bytes.data(), bytes.size());
    bytes = {};   // one file in memory at a time
    if (stop && stop())
        return true;
    trace_event("voice %s played", voice_name);
    if (sound.frames() == 0)
        return false;
    const int rate = static_cast<int>(std::lround(sound.rate));
    if (!stop) {
        audio_play(sound.samples.data(), sound.frames(), sound.channels, rate);
        return false;
    }
    if (!audio_play_until(sound.samples.data(), sound.frames(), sound.channels, rate, stop))
        return false;
    trace_event("voice %s cut", voice_name);
    return true;
}

} // namespace

void play_voice(const char* name)
{
    play(name, nullptr);
}

bool play_voice_until_key(const char* name)
{
    return play(name, key_is_waiting);
}

int sound_shutdown()
{
    audio_close();
    return 0;
}
