// Speech must start at once: decoding a 2-second voice file and handing it to
// the output, converted to the device's rate, should take well under 5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio_mixer.h"
#include "speech/voc.h"

namespace {

std::vector<uint8_t> two_second_voice() {
    std::vector<int16_t> samples(2 * 22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 22050));
    return voc_encode(samples.data(), samples.size(), 22050);
}

void decode_only(benchmark::State& state) {
    const std::vector<uint8_t> file = two_second_voice();
    for (auto _ : state) {
        voc_sound s = voc_decode(file.data(), file.size());
        benchmark::DoNotOptimize(s.samples.data());
    }
}
BENCHMARK(decode_only)->Unit(benchmark::kMillisecond);

// What play_voice does before the first sample can sound: decode, convert
// to 48 kHz stereo and queue.
void decode_and_queue(benchmark::State& state) {
    const std::vector<uint8_t> file = two_second_voice();
    audio_mixer mixer;
    mixer.rate = 48000;
    mixer.channels = 2;
    for (auto _ : state) {
        voc_sound s = voc_decode(file.data(), file.size());
        size_t padding = 0;
        mixer_voice* stream =
            mixer_make_voice(mixer, s.samples.data(), s.frames(), s.channels, static_cast<int>(s.rate), &padding);
        benchmark::DoNotOptimize(stream);
        mixer_free_voice(stream);
    }
}
BENCHMARK(decode_and_queue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
