// The two things a take can come from, behind audio_capture.h: the system's
// recording device, and a WAV file that plays into it on the program's clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct capture_source {
    // Looks for the source once; false with the reason when there is none.
    bool (*probe)(std::string* problem);
    // Begins a take; false with the reason. *rate gets the take's rate.
    bool (*start)(int* rate, std::string* problem);
    size_t (*read)(std::vector<int16_t>& out);
    void (*stop)();
    void (*close)();
};

const capture_source& device_capture_source();
const capture_source& file_capture_source();

// Mono 16-bit samples, at the file's own rate, of any WAV that SDL reads
// (channels mixed down); false with the reason.
bool load_capture_wav(const std::string& path, std::vector<int16_t>* samples, int* rate, std::string* problem);
// The same for a file's bytes; name names it in the reason.
bool decode_capture_wav(const std::vector<char>& bytes, const std::string& name, std::vector<int16_t>* samples,
                        int* rate, std::string* problem);
