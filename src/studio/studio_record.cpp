// The meter shows the loudest of the last few hundredths of a second, redrawn
// as the sound comes in; keys are looked at in between.
#include "studio/studio_record.h"

#include <algorithm>

#include "platform/audio/audio_capture.h"
#include "speech/voc.h"
#include "speech/voice_file.h"
#include "studio/studio_files.h"
#include "studio/studio_input.h"
#include "studio/studio_screen.h"

namespace {

constexpr double meter_every_seconds = 0.04;

}  // namespace

record_outcome record_take(studio& s) {
    s.take = {};
    s.take_full = false;
    if (!capture_start()) return record_outcome::failed;
    const int rate = capture_rate();
    const auto longest = static_cast<size_t>(rate) * studio_longest_take_seconds;
    // The samples between two redraws, and also the stretch the meter measures: at 8000 samples a
    // second, 320. At least 1, so that a redraw always waits for new sound.
    const auto meter_every = std::max<size_t>(1, static_cast<size_t>(meter_every_seconds * rate));
    std::vector<int16_t> raw;
    raw.reserve(longest);
    size_t metered = 0;
    record_outcome outcome = record_outcome::stopped;
    for (bool going = true; going;) {
        capture_read(raw);
        // One read may run past the limit, so the surplus is cut; take_full tells the caller that
        // the limit, not a key, ended the take.
        if (raw.size() >= longest) {
            raw.resize(longest);
            s.take_full = true;
            going = false;
        }
        if (raw.size() >= metered + meter_every || !going) {
            const size_t from = raw.size() > meter_every ? raw.size() - meter_every : 0;
            draw_studio_meter(meter_level(raw.data() + from, raw.size() - from),
                              static_cast<double>(raw.size()) / rate);
            metered = raw.size();
        }
        studio_input in;
        // Once the take is full no input is polled here, so a waiting key is left for the next
        // reader.
        if (!going || !studio_poll_input(&in)) continue;
        if (in.click) {
            // Button 0 is taken for STOP, so the recording mode's buttons must begin with it.
            if (studio_button_at(s, in.x, in.y) == 0) going = false;
        } else if (in.key == KEY_SPACE || in.key == KEY_ENTER) {
            going = false;
        } else if (in.key == KEY_ESC) {
            outcome = record_outcome::cancelled;
            going = false;
        }
    }
    // Fetches the sound that came in after the loop's last read; it may pass the limit again,
    // hence the second cut.
    capture_read(raw);
    capture_stop();
    if (raw.size() > longest) raw.resize(longest);
    if (outcome == record_outcome::stopped) s.take = finish_take(raw, rate);
    return outcome;
}

bool save_take(const char* name, const studio_take& take, std::string* why) {
    // The encoded bytes are decoded again in memory first, so a take that fails the check never
    // replaces a recording already kept.
    const std::vector<uint8_t> bytes = voc_encode(take.samples.data(), take.samples.size(), studio_voice_rate);
    const voc_sound check = voc_decode(bytes.data(), bytes.size());
    if (voc_check_header(bytes.data(), bytes.size()) != voc_check::ok || !check.complete ||
        check.frames() != take.samples.size()) {
        *why = "the take does not make a voice file";
        return false;
    }
    if (!save_own_voice(name, bytes, why)) return false;
    // Read back as the games will read it.
    std::vector<uint8_t> again;
    if (voice_load(name, {studio_data_dir()}, again) != voice_load_result::loaded || again != bytes) {
        *why = "the file written does not read back";
        return false;
    }
    return true;
}
