// The number song as a child hears it, in two real outputs: SDL's disk
// driver (a device writing what it is given, in real time) and a private
// sound server's null sink, recorded from its monitor by parec. The
// recording is taken apart here with methods of its own: each number's word
// is found in it by correlation with its file and taken away; what is left
// are the ticks, found by their onsets. Each word's vowel onset is then
// found in the recording (the ticks cut out) by this file's own finder:
// short spectra, the 100-900 Hz band's energy and periodicity, the second
// formant's band. Printed: the 20 offsets of each vowel from the nearest
// tick, how many lie within 30 ms, and how far the ticks stand under the
// voice (the loudest 25 ms of each, BS.1770 weighting, medians).
// Each with the shipped pack, and with a parent's recording (a slow, noisy
// "thirteen" from tests/speech/words) in place of "3". VOX_BENCH_BASELINE
// names another build's program to measure instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "speech/voc.h"

namespace {

namespace fs = std::filesystem;

constexpr int RATE = 48000;  // what the program asks of the device; the disk driver gives it
constexpr double WITHIN_MS = 30;
constexpr int NUMBERS = 20;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the program's sound goes: SDL's disk driver, or a private sound
// server's null sink, whose monitor parec records.
enum class output { disk, sound_server };

// Starts a process with stdout to out (or /dev/null) and stderr to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& out = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (out_fd >= 0) dup2(out_fd, 1);
        if (null_fd >= 0) dup2(null_fd, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The song played by the program through the output; the recording, mono
// (the left channel of the disk driver's file), empty when the run failed.
std::vector<float> record_song(const std::string& data_dir, output to, std::string& problem) {
    char pattern[] = "/tmp/voxamelo-song-beat-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem = "no temporary directory";
        return {};
    }
    const std::string work = pattern, raw = work + "/out.raw", socket = work + "/native";
    std::vector<std::pair<std::string, std::string>> env = {{"SDL_VIDEODRIVER", "dummy"}};
    pid_t server = -1, recorder = -1;
    if (to == output::disk) {
        env.insert(env.end(), {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
    } else {
        std::ofstream(work + "/server.pa")
            << "load-module module-null-sink sink_name=bench_sink rate=48000 channels=2\n"
            << "set-default-sink bench_sink\n"
            << "load-module module-native-protocol-unix socket=" << socket << " auth-anonymous=1\n";
        server = spawn({"pulseaudio", "-n", "-F", work + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                        "--use-pid-file=no", "--system=false"},
                       {{"HOME", work}, {"PULSE_RUNTIME_PATH", work}, {"PULSE_STATE_PATH", work}});
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) usleep(50000);
        if (!fs::exists(socket)) problem = "the sound server did not start";
        recorder = spawn({"parec", "--server=unix:" + socket, "-d", "bench_sink.monitor", "--format=s16le",
                          "--rate=48000", "--channels=1", "--latency-msec=20", "--raw"},
                         {}, raw);
        env.insert(env.end(), {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:" + socket}});
    }
    int status = -1;
    if (problem.empty()) {
        // The song, then the chart's key, then the exit question answered.
        // VOX_BENCH_BASELINE: an earlier build's program, to compare with.
        const char* binary = getenv("VOX_BENCH_BASELINE") ? getenv("VOX_BENCH_BASELINE") : VOX_BINARY;
        const pid_t pid = spawn({binary, "--window", "--data-dir", data_dir, "--trace", work + "/trace", "--keys",
                                 "<after 1000>2<after 34000>x<after 500><Esc>y"},
                                env);
        waitpid(pid, &status, 0);
    }
    stop(recorder);
    stop(server);
    const std::string trace = read_all(work + "/trace"), bytes = read_all(raw);
    fs::remove_all(work);
    if (problem.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) problem = "the program did not end well";
    if (problem.empty() && trace.find("voice 20.voc played") == std::string::npos)
        problem = "the song did not reach 20";
    if (problem.empty() && trace.find("No sound board") != std::string::npos) problem = "the program found no sound";
    if (!problem.empty()) return {};
    const size_t step = to == output::disk ? 4 : 2;
    std::vector<float> heard(bytes.size() / step);
    for (size_t i = 0; i < heard.size(); ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + step * i, 2);
        heard[i] = v / 32768.0f;
    }
    return heard;
}

// An in-place radix-2 transform; size a power of two.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    if (inverse)
        for (auto& v : a) v /= static_cast<double>(n);
}

size_t power_of_two_above(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// A voice file as the output plays it: mono at the device's rate.
std::vector<float> word_as_heard(const std::string& path) {
    const std::string bytes = read_all(path);
    const voc_sound s = voc_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::vector<float> mono(s.frames());
    for (size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < s.channels; ++c)
            sum += s.samples[f * static_cast<size_t>(s.channels) + static_cast<size_t>(c)];
        mono[f] = sum / static_cast<float>(s.channels) / 32768.0f;
    }
    return voc_resample(mono, 1, s.rate, RATE);
}

struct located {
    size_t at = 0;
    double gain = 0, match = 0;
};

// Where the word lies in the recording, from `from` on: the best normalised
// correlation.
located locate(const std::vector<std::complex<double>>& recording_spectrum, const std::vector<double>& energy_prefix,
               const std::vector<float>& word, size_t from) {
    const size_t n = recording_spectrum.size();
    std::vector<std::complex<double>> w(n);
    double word_energy = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        w[i] = word[i];
        word_energy += static_cast<double>(word[i]) * word[i];
    }
    fft(w, false);
    for (size_t i = 0; i < n; ++i) w[i] = recording_spectrum[i] * std::conj(w[i]);
    fft(w, true);
    located best;
    const size_t last = energy_prefix.size() - 1;
    for (size_t p = from; p + word.size() <= last; ++p) {
        const double e = energy_prefix[p + word.size()] - energy_prefix[p];
        if (e <= 0 || word_energy <= 0) continue;
        const double m = w[p].real() / std::sqrt(e * word_energy);
        if (m > best.match) best = {p, w[p].real() / word_energy, m};
    }
    return best;
}

// BS.1770's weighting at 48 kHz, its published coefficients.
std::vector<double> weighted(const float* s, size_t n) {
    const double b1[3] = {1.53512485958697, -2.69169618940638, 1.19839281085285};
    const double a1[3] = {1, -1.69065929318241, 0.73248077421585};
    const double b2[3] = {1, -2, 1};
    const double a2[3] = {1, -1.99004745483398, 0.99007225036621};
    std::vector<double> y(n);
    double x1 = 0, x2 = 0, u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = s[i];
        const double u = b1[0] * x + b1[1] * x1 + b1[2] * x2 - a1[1] * u1 - a1[2] * u2;
        const double v = b2[0] * u + b2[1] * u1 + b2[2] * u2 - a2[1] * v1 - a2[2] * v2;
        x2 = x1, x1 = x, u2 = u1, u1 = u, v2 = v1, v1 = v;
        y[i] = v;
    }
    return y;
}

// The loudest 25 ms, weighted, as an RMS.
double loudest_25ms(const float* s, size_t n) {
    const std::vector<double> y = weighted(s, n);
    const size_t window = RATE / 40;
    double sum = 0, best = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += y[i] * y[i];
        if (i >= window) sum -= y[i - window] * y[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / static_cast<double>(window));
}

// The ticks: onsets in what is left once the words are taken away, where
// its 1 ms envelope first rises above a quarter of its loudest after 200 ms
// below it.
std::vector<double> tick_onsets_ms(const std::vector<float>& rest) {
    const size_t hop = RATE / 1000;
    std::vector<double> env;
    for (size_t at = 0; at + hop <= rest.size(); at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + hop; ++i) sum += static_cast<double>(rest[i]) * rest[i];
        env.push_back(std::sqrt(sum / static_cast<double>(hop)));
    }
    const double loudest = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
    std::vector<double> onsets;
    size_t quiet = 1000;
    for (size_t k = 0; k < env.size(); ++k) {
        if (env[k] >= loudest / 4) {
            if (quiet >= 200) {
                // To the sample: the first one past a tenth of the envelope's threshold.
                size_t i = k * hop;
                while (i < (k + 1) * hop && std::fabs(rest[i]) < loudest / 10) ++i;
                onsets.push_back(static_cast<double>(i) * 1000.0 / RATE);
            }
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

// This file's vowel finder: 30 ms Hann spectra every 2 ms. A frame is of a
// vowel when its 100-900 Hz band is periodic at a speaking pitch (its
// autocorrelation, from the band's power spectrum and corrected for the
// window's own, peaks at 0.5 or more between 2 and 10 ms), within 10 dB of
// the word's strongest such frame, and its 1-3.5 kHz band within 20 dB of
// the strongest; the onset is the middle of the first of five such frames in
// a row, taken back over the voiced frames just before it that rise into it
// (within 25 dB in both bands).
double vowel_onset_ms(const float* s, size_t n) {
    const size_t window = RATE * 3 / 100, hop = RATE / 500, size = 2048;
    const size_t shortest = RATE / 500, longest = RATE / 100;
    const double bin_hz = static_cast<double>(RATE) / size;
    std::vector<double> hann(window), window_acf(longest + 2);
    for (size_t i = 0; i < window; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(window));
    for (size_t lag = 0; lag < window_acf.size(); ++lag)
        for (size_t i = 0; i + lag < window; ++i) window_acf[lag] += hann[i] * hann[i + lag];
    for (size_t lag = window_acf.size(); lag-- > 0;) window_acf[lag] /= window_acf[0];
    struct frame {
        double low, formant;
        bool voiced;
    };
    std::vector<frame> frames;
    for (size_t at = 0; at + window <= n; at += hop) {
        std::vector<std::complex<double>> x(size);
        for (size_t i = 0; i < window; ++i) x[i] = s[at + i] * hann[i];
        fft(x, false);
        frame f{0, 0, false};
        std::vector<std::complex<double>> power(size);
        for (size_t b = 0; b <= size / 2; ++b) {
            const double hz = static_cast<double>(b) * bin_hz, p = std::norm(x[b]);
            if (hz >= 100 && hz <= 900) {
                f.low += p;
                power[b] = p;
                if (b > 0) power[size - b] = p;
            }
            if (hz >= 1000 && hz <= 3500) f.formant += p;
        }
        fft(power, true);
        const double r0 = power[0].real();
        auto r = [&](size_t lag) { return power[lag].real() / r0 / window_acf[lag]; };
        for (size_t lag = shortest; lag <= longest && r0 > 0; ++lag)
            if (r(lag) >= 0.5 && r(lag) >= r(lag - 1) && r(lag) >= r(lag + 1)) f.voiced = true;
        frames.push_back(f);
    }
    double formant_ref = 0, low_ref = 0;
    for (const frame& f : frames)
        if (f.voiced) formant_ref = std::max(formant_ref, f.formant);
    for (const frame& f : frames)
        if (f.voiced && f.formant >= formant_ref / 100) low_ref = std::max(low_ref, f.low);
    int run = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        const frame& f = frames[k];
        run = f.voiced && f.low >= low_ref / 10 && f.formant >= formant_ref / 100 ? run + 1 : 0;
        if (run < 5) continue;
        size_t first = k - 4;
        while (first > 0 && frames[first - 1].voiced && frames[first - 1].low >= low_ref / 316 &&
               frames[first - 1].formant >= formant_ref / 316)
            --first;
        // The frame's middle: where the vowel has come to fill half of it.
        return (static_cast<double>(first * hop) + window / 2.0) * 1000.0 / RATE;
    }
    return NAN;
}

struct song_measure {
    std::vector<double> offsets_ms;  // each number's vowel from the nearest tick
    std::vector<double> ticks_ms;
    double tick_under_voice_db = NAN;
    double worst_match = 1;
};

song_measure measure(const std::vector<float>& recording, const std::vector<std::string>& word_files) {
    song_measure m;
    const size_t n = power_of_two_above(recording.size() + RATE * 2);
    std::vector<std::complex<double>> spectrum(n);
    std::vector<double> prefix(recording.size() + 1, 0);
    for (size_t i = 0; i < recording.size(); ++i) {
        spectrum[i] = recording[i];
        prefix[i + 1] = prefix[i] + static_cast<double>(recording[i]) * recording[i];
    }
    fft(spectrum, false);

    std::vector<std::vector<float>> words;
    std::vector<located> where;
    std::vector<float> rest = recording;
    size_t from = 0;
    for (const std::string& file : word_files) {
        words.push_back(word_as_heard(file));
        const located l = locate(spectrum, prefix, words.back(), from);
        where.push_back(l);
        m.worst_match = std::min(m.worst_match, l.match);
        for (size_t i = 0; i < words.back().size() && l.at + i < rest.size(); ++i)
            rest[l.at + i] -= static_cast<float>(l.gain * words.back()[i]);
        from = l.at + RATE / 5;
    }
    // The ticks are looked for where the song is: the greeting and the
    // thanks before it were not taken away.
    const size_t song_from = where.front().at > RATE ? where.front().at - RATE : 0;
    const size_t song_to = std::min(rest.size(), where.back().at + words.back().size() + RATE);
    m.ticks_ms = tick_onsets_ms(
        std::vector<float>(rest.begin() + static_cast<long>(song_from), rest.begin() + static_cast<long>(song_to)));
    for (double& t : m.ticks_ms) t += static_cast<double>(song_from) * 1000.0 / RATE;

    // The recording with the ticks cut out: the voice as heard.
    std::vector<float> voice = recording;
    for (double t : m.ticks_ms) {
        const auto at = static_cast<size_t>(t * RATE / 1000);
        for (size_t i = at; i < std::min(voice.size(), at + RATE * 40 / 1000); ++i) voice[i] -= rest[i];
    }
    std::vector<double> voice_levels;
    for (size_t w = 0; w < words.size(); ++w) {
        const size_t at = where[w].at, len = std::min(words[w].size(), voice.size() - at);
        const double onset = vowel_onset_ms(voice.data() + at, len);
        voice_levels.push_back(loudest_25ms(voice.data() + at, len));
        const double heard = static_cast<double>(at) * 1000.0 / RATE + onset;
        double nearest = NAN;
        for (double t : m.ticks_ms)
            if (std::isnan(nearest) || std::fabs(heard - t) < std::fabs(heard - nearest)) nearest = t;
        m.offsets_ms.push_back(heard - nearest);
    }
    // The ticks no word sounds over.
    std::vector<double> tick_levels;
    for (double t : m.ticks_ms) {
        const auto at = static_cast<size_t>(t * RATE / 1000);
        bool alone = true;
        for (size_t w = 0; w < words.size(); ++w) {
            const size_t a = where[w].at;
            alone = alone && (at + RATE / 20 < a || at > a + words[w].size() + RATE / 50);
        }
        if (alone && at + RATE / 20 < rest.size()) tick_levels.push_back(loudest_25ms(rest.data() + at, RATE / 20));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? NAN : v[v.size() / 2];
    };
    m.tick_under_voice_db = 20 * std::log10(median(voice_levels) / median(tick_levels));
    return m;
}

void report(benchmark::State& state, const char* what, const song_measure& m) {
    int within = 0;
    double worst = 0;
    std::fprintf(stderr, "%s: vowel from the nearest tick, ms:", what);
    for (double o : m.offsets_ms) {
        std::fprintf(stderr, " %+.1f", o);
        within += std::fabs(o) <= WITHIN_MS ? 1 : 0;
        worst = std::max(worst, std::isnan(o) ? 1e9 : std::fabs(o));
    }
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < m.ticks_ms.size(); ++i) {
        shortest = std::min(shortest, m.ticks_ms[i] - m.ticks_ms[i - 1]);
        longest = std::max(longest, m.ticks_ms[i] - m.ticks_ms[i - 1]);
    }
    std::fprintf(stderr,
                 "\n%s: %d of %d within %.0f ms, worst %.1f ms; %zu ticks %.1f-%.1f ms apart; tick %.1f dB under the "
                 "voice; words found with correlation >= %.3f\n",
                 what, within, NUMBERS, WITHIN_MS, worst, m.ticks_ms.size(), shortest, longest, m.tick_under_voice_db,
                 m.worst_match);
    state.counters["within_30ms"] = within;
    state.counters["worst_ms"] = worst;
    state.counters["ticks"] = static_cast<double>(m.ticks_ms.size());
    state.counters["tick_under_voice_db"] = m.tick_under_voice_db;
    state.counters["word_match"] = m.worst_match;
    if (within < NUMBERS) state.SkipWithError("a vowel more than 30 ms from its tick");
}

void song_run(benchmark::State& state, output to, bool parents_three) {
    const std::string pack = VOX_SOURCE_DIR "/voices/";
    const std::string recording = VOX_SOURCE_DIR "/tests/speech/words/parent-thirteen.voc";
    for (auto _ : state) {
        char pattern[] = "/tmp/voxamelo-song-data-XXXXXX";
        if (!mkdtemp(pattern)) {
            state.SkipWithError("no data directory");
            return;
        }
        const std::string data = pattern;
        if (parents_three) fs::copy_file(recording, data + "/3.voc");
        std::string problem;
        const std::vector<float> heard = record_song(data, to, problem);
        fs::remove_all(data);
        if (heard.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        std::vector<std::string> files;
        for (int i = 1; i <= NUMBERS; ++i)
            files.push_back(parents_three && i == 3 ? recording : pack + std::to_string(i) + ".voc");
        const std::string what = std::string(to == output::disk ? "disk driver" : "sound server") + ", " +
                                 (parents_three ? "a parent's 3" : "the pack");
        report(state, what.c_str(), measure(heard, files));
    }
}

void pack_on_disk(benchmark::State& state) { song_run(state, output::disk, false); }
void parents_on_disk(benchmark::State& state) { song_run(state, output::disk, true); }
void pack_through_server(benchmark::State& state) { song_run(state, output::sound_server, false); }
void parents_through_server(benchmark::State& state) { song_run(state, output::sound_server, true); }

}  // namespace

BENCHMARK(pack_on_disk)->Name("SongBeat/disk/pack")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(parents_on_disk)
    ->Name("SongBeat/disk/parents_recording")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(pack_through_server)
    ->Name("SongBeat/sound_server/pack")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(parents_through_server)
    ->Name("SongBeat/sound_server/parents_recording")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_MAIN();
