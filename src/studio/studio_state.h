// What the studio's screen stands on: the list of voices, the choice under
// the cursor, and what the panel below the list is doing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "studio/studio_files.h"
#include "studio/studio_take.h"

struct studio_row {
    int group = 0;               // index into studio_groups()
    const char* name = nullptr;  // nullptr: the group's heading
    voice_source source = voice_source::shipped;
};

enum class studio_mode { browse, recording, review, confirm_reset };

struct studio_button {
    const char* label = "";
    bool enabled = true;
    int16_t left = 0, top = 0, right = -1, bottom = -1;  // as drawn, in the inner viewport
};

enum class message_kind { info, good, problem };

struct studio {
    std::vector<studio_row> rows;
    int selected = 1;  // a voice's row, never a heading
    int top = 0;       // the first row shown
    int action = 0;    // the button under the cursor
    studio_mode mode = studio_mode::browse;
    std::vector<studio_button> buttons;

    bool sound = false;  // an audio output to play through
    bool microphone = false;
    bool writable = false;  // the data directory may take recordings
    std::string notice;     // what stays true all along (no microphone, ...)
    message_kind notice_kind = message_kind::info;
    std::string message;  // what just happened; the notice shows when empty
    message_kind message_type = message_kind::info;

    studio_take take;        // the take being reviewed
    bool take_full = false;  // it ran to the longest a take may last
};

inline const char* selected_name(const studio& s) { return s.rows[static_cast<size_t>(s.selected)].name; }
