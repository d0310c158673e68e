// A WAV file as the microphone: each take hears the file from its start, as
// fast as the program's clock runs, and silence once the file has ended, as
// a microphone in a quiet room would.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "guard/input_file.h"
#include "guard/wav_bounds.h"
#include "platform/audio/audio_capture_source.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"

namespace {

constexpr double longest_seconds = 60;  // more than any take can use

std::vector<int16_t> sound;
int sound_rate = 0;
double start_ms = 0;
size_t delivered = 0;

bool probe(std::string* problem) {
    sound.clear();
    return load_capture_wav(options().capture_file, &sound, &sound_rate, problem);
}

bool start(int* rate, std::string*) {
    start_ms = clock_now_ms();
    delivered = 0;
    *rate = sound_rate;
    return true;
}

size_t read(std::vector<int16_t>& out) {
    const double heard_ms = clock_now_ms() - start_ms;
    const auto due = static_cast<size_t>(std::max(0.0, std::floor(heard_ms * sound_rate / 1000.0)));
    if (due <= delivered) return 0;
    const size_t n = due - delivered;
    for (size_t i = delivered; i < due; ++i) out.push_back(i < sound.size() ? sound[i] : int16_t{0});
    delivered = due;
    return n;
}

void stop() {}

void close() {
    sound.clear();
    sound.shrink_to_fit();
}

const capture_source the_source = {probe, start, read, stop, close};

}  // namespace

const capture_source& file_capture_source() { return the_source; }

bool load_capture_wav(const std::string& path, std::vector<int16_t>* samples, int* rate, std::string* problem) {
    // Read here, not by SDL: what stands at the path now may be a FIFO.
    std::vector<char> bytes;
    if (!read_input_file(path, capture_file_limit, &bytes, problem)) return false;
    return decode_capture_wav(bytes, path, samples, rate, problem);
}

bool decode_capture_wav(const std::vector<char>& file, const std::string& path, std::vector<int16_t>* samples,
                        int* rate, std::string* problem) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // SDL allocates what the sound data chunk claims before reading it: the
    // lengths are first held to what the file holds.
    const std::vector<char> bytes = wav_within_size(file.data(), file.size());
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &data, &length)) {
        *problem = "cannot read " + path + ": " + SDL_GetError();
        return false;
    }
    // Floats first, whatever the file held; the channels are then averaged here,
    // for any number of them.
    SDL_AudioCVT cvt;
    if (spec.channels < 1 || spec.freq <= 0 ||
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
        SDL_FreeWAV(data);
        *problem = "cannot convert the sound of " + path;
        return false;
    }
    if (length == 0) {
        SDL_FreeWAV(data);
        *problem = path + " holds no sound";
        return false;
    }
    const int channels = spec.channels;
    const size_t longest = static_cast<size_t>(longest_seconds * spec.freq) * static_cast<size_t>(channels);
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, work.begin());
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        *problem = "cannot convert the sound of " + path;
        return false;
    }
    const size_t values = std::min(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float), longest);
    if (values < static_cast<size_t>(channels)) {  // not one whole frame
        *problem = path + " holds no sound";
        return false;
    }
    std::vector<float> f(values);
    std::memcpy(f.data(), work.data(), values * sizeof(float));
    samples->clear();
    samples->reserve(values / static_cast<size_t>(channels));
    for (size_t i = 0; i + static_cast<size_t>(channels) <= values; i += static_cast<size_t>(channels)) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += f[i + static_cast<size_t>(c)];
        const float v = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
        samples->push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
    }
    *rate = spec.freq;
    return true;
}
