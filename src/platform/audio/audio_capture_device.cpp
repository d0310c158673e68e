// The system's recording device through SDL's audio capture. The device is
// open only while a take is under way, so the desktop shows the microphone
// in use only then; SDL queues what it hears and each read takes it all.
#include <SDL.h>

#include <string>

#include "platform/audio/alsa_quiet.h"
#include "platform/audio/audio_capture_source.h"

namespace {

constexpr int wanted_rate = 48000;  // what most devices run at: no conversion in SDL

bool audio_up = false;
SDL_AudioDeviceID device = 0;
std::vector<int16_t> chunk;

bool probe(std::string* problem) {
    quiet_alsa_without_cards();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *problem = std::string("no sound system: ") + SDL_GetError();
        return false;
    }
    audio_up = true;
    // A negative count means SDL cannot list the devices, not that there are none.
    if (SDL_GetNumAudioDevices(1) == 0) {
        *problem = "no microphone found";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_up = false;
        return false;
    }
    return true;
}

bool start(int* rate, std::string* problem) {
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued: read with SDL_DequeueAudio
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        *problem = std::string("the microphone cannot be opened: ") + SDL_GetError();
        return false;
    }
    *rate = have.freq;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

size_t read(std::vector<int16_t>& out) {
    if (device == 0) return 0;
    const Uint32 bytes = SDL_GetQueuedAudioSize(device);
    const size_t n = bytes / sizeof(int16_t);
    if (n == 0) return 0;
    chunk.resize(n);
    const Uint32 got = SDL_DequeueAudio(device, chunk.data(), static_cast<Uint32>(n * sizeof(int16_t)));
    const size_t frames = got / sizeof(int16_t);
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames));
    return frames;
}

void stop() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

void close() {
    stop();
    if (audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_up = false;
}

const capture_source the_source = {probe, start, read, stop, close};

}  // namespace

const capture_source& device_capture_source() { return the_source; }
