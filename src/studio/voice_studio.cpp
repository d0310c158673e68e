// The voice studio: a parent goes down the list of every word the games say,
// listens to it, records it anew, listens back and keeps it (or not), and can
// always go back to the shipped voice. Keys alone do everything; a click on
// a row or a button does what the keys would.
#include "studio/voice_studio.h"

#include <algorithm>

#include "language/language.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_capture.h"
#include "platform/console/console.h"
#include "platform/run/trace.h"
#include "platform/surface/gfx.h"
#include "screen/display.h"
#include "speech/voice.h"
#include "state/program_state.h"
#include "studio/studio_catalogue.h"
#include "studio/studio_input.h"
#include "studio/studio_record.h"
#include "studio/studio_screen.h"

namespace {

// The values of these three enums are positions in the button lists set_buttons builds for browse,
// review and confirm_reset. do_action compares s.action with them, so a button added or moved
// there needs the same change here: ACT_KEEP is 1 because KEEP is the second button of the review
// list.
enum browse_action { ACT_PLAY, ACT_RECORD, ACT_RESET };
enum review_action { ACT_LISTEN, ACT_KEEP, ACT_AGAIN, ACT_DISCARD };
enum confirm_action { ACT_NO, ACT_YES };

int keep_going() { return 1; }

// Only stores the text; it reaches the screen with the next show_panel. An empty text brings the
// notice back.
void say(studio& s, message_kind kind, const std::string& text) {
    s.message = text;
    s.message_type = kind;
}

void build_rows(studio& s) {
    const auto& groups = studio_groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        s.rows.push_back({static_cast<int>(g), nullptr, voice_source::shipped});
        for (const char* name : groups[g].names)
            s.rows.push_back({static_cast<int>(g), name, studio_voice_source(name)});
    }
}

// Compares pointers, not text, so name must be the very pointer a row holds, as selected_name
// returns it. Headings hold nullptr and never match. Nothing is drawn here; callers redraw the
// row.
void refresh_source(studio& s, const char* name) {
    for (studio_row& r : s.rows)
        if (r.name == name) r.source = studio_voice_source(name);
}

void set_buttons(studio& s) {
    s.buttons.clear();
    const studio_row& r = s.rows[static_cast<size_t>(s.selected)];
    const bool own = r.source == voice_source::own || r.source == voice_source::own_broken;
    switch (s.mode) {
    case studio_mode::browse:
        // The enabled flag does not stop an action: do_action runs whatever the cursor is on, and
        // play_current, start_recording and start_reset each test their own conditions and explain
        // a refusal.
        s.buttons = {{N_("PLAY"), r.source == voice_source::own || r.source == voice_source::shipped},
                     {N_("RECORD"), s.microphone && s.writable},
                     {N_("SHIPPED VOICE"), own && s.writable}};
        break;
    case studio_mode::recording: s.buttons = {{N_("STOP"), true}}; break;
    case studio_mode::review:
        s.buttons = {{N_("LISTEN"), true}, {N_("KEEP"), true}, {N_("AGAIN"), true}, {N_("DISCARD"), true}};
        break;
    case studio_mode::confirm_reset: s.buttons = {{N_("NO, KEEP MINE"), true}, {N_("YES, PUT IT BACK"), true}}; break;
    }
    // The modes have one to four buttons, so a cursor left from a longer list could point past the
    // end: 3 with three buttons becomes 2.
    s.action = std::clamp(s.action, 0, static_cast<int>(s.buttons.size()) - 1);
}

// The two calls belong together: set_buttons replaces the list and with it the places noted at the
// last drawing, and studio_button_at can only find buttons once draw_studio_panel has noted them
// again.
void show_panel(studio& s) {
    set_buttons(s);
    draw_studio_panel(s);
}

// The cursor on row, the list scrolled so that it shows (with its group's
// heading when that is just above).
void select_row(studio& s, int row) {
    const int count = static_cast<int>(s.rows.size());
    row = std::clamp(row, 0, count - 1);
    // A heading cannot be selected, so the cursor goes to the row below it, or to the one above if
    // the heading is the last row. Home asks for row 0 and lands on row 1 this way.
    if (!s.rows[static_cast<size_t>(row)].name) row = row + 1 < count ? row + 1 : row - 1;
    const int before = s.selected, old_top = s.top;
    s.selected = row;
    const int shown = studio_layout_now().rows_shown;
    // Scrolling up aims at the heading if it is directly above. With row 5 under a heading at 4
    // and top at 8, top becomes 4, not 5.
    const int want_top = row > 0 && !s.rows[static_cast<size_t>(row - 1)].name ? row - 1 : row;
    if (want_top < s.top) s.top = want_top;
    // Scrolling down moves just far enough to make row the last one shown: with 10 rows shown and
    // top 0, row 12 gives top 3, so rows 3 to 12 are visible.
    if (row >= s.top + shown) s.top = row - shown + 1;
    s.top = std::clamp(s.top, 0, std::max(0, count - shown));
    // After a scroll every line shows another row, so the whole list is drawn; otherwise only the
    // rows the cursor left and entered. The panel is left to the caller.
    if (s.top != old_top) {
        draw_studio_list(s);
    } else if (before != row) {
        draw_studio_row(s, before);
        draw_studio_row(s, row);
    }
}

// A step of n voices (negative: up), skipping headings.
void move_cursor(studio& s, int n) {
    int row = s.selected;
    const int count = static_cast<int>(s.rows.size());
    const int step = n < 0 ? -1 : 1;
    for (int left = std::abs(n); left > 0;) {
        int next = row + step;
        while (next >= 0 && next < count && !s.rows[static_cast<size_t>(next)].name) next += step;
        if (next < 0 || next >= count) break;
        row = next;
        --left;
    }
    select_row(s, row);
}

// Scrolls the view and takes the cursor along only if it would fall outside, unlike the page keys,
// which move the cursor itself.
void page(studio& s, int direction) {
    const int shown = studio_layout_now().rows_shown;
    const int count = static_cast<int>(s.rows.size());
    // One row of the old page stays in view: with 10 rows shown, paging down from top 0 gives top
    // 9, and the row that was last is now first.
    s.top = std::clamp(s.top + direction * (shown - 1), 0, std::max(0, count - shown));
    int row = std::clamp(s.selected, s.top, s.top + shown - 1);
    if (!s.rows[static_cast<size_t>(row)].name) row += row + 1 < count ? 1 : -1;
    s.selected = row;
    draw_studio_list(s);
}

// Missing and broken recordings are refused with a reason before play_voice is reached; the other
// two sources are played.
void play_current(studio& s) {
    const char* name = selected_name(s);
    const studio_row& r = s.rows[static_cast<size_t>(s.selected)];
    if (r.source == voice_source::missing) {
        say(s, message_kind::problem, std::string(name) + " IS NOT IN THE VOICE PACK, AND NOT YOURS EITHER");
    } else if (r.source == voice_source::own_broken) {
        say(s, message_kind::problem, "YOUR " + std::string(name) + " CANNOT BE PLAYED: RECORD IT AGAIN OR PUT BACK");
    } else {
        say(s, message_kind::info,
            std::string("PLAYING ") + (r.source == voice_source::own ? "YOUR " : "THE SHIPPED ") + name);
        // Drawn before play_voice so that the message is on screen during playback; the text set
        // after it returns replaces it.
        show_panel(s);
        play_voice(name);
        if (s.sound)
            say(s, message_kind::info, "");
        else
            say(s, message_kind::problem, "NO SOUND OUTPUT: NOTHING CAN BE HEARD");
    }
    show_panel(s);
}

// Removes nothing yet: it asks first, with the cursor on NO, so a second Enter keeps the
// recording. Without a recording of the parent's own, or in the pack's folder, the mode stays
// browse.
void start_reset(studio& s) {
    const studio_row& r = s.rows[static_cast<size_t>(s.selected)];
    if (!s.writable) {
        say(s, message_kind::problem, "THIS FOLDER HOLDS THE SHIPPED VOICES: NOTHING IS REMOVED HERE");
    } else if (r.source != voice_source::own && r.source != voice_source::own_broken) {
        say(s, message_kind::info, std::string(selected_name(s)) + " IS THE SHIPPED VOICE ALREADY");
    } else {
        s.mode = studio_mode::confirm_reset;
        s.action = ACT_NO;
        say(s, message_kind::info, "PUT BACK THE SHIPPED VOICE? YOUR RECORDING WILL BE REMOVED.");
    }
    show_panel(s);
}

void finish_reset(studio& s, bool yes) {
    const char* name = selected_name(s);
    s.mode = studio_mode::browse;
    s.action = ACT_RESET;
    if (yes) {
        std::string why;
        if (remove_own_voice(name, &why)) {
            trace_event("studio reset %s", name);
            say(s, message_kind::good, std::string("THE GAMES SAY ") + name + " IN THE SHIPPED VOICE AGAIN");
        } else {
            say(s, message_kind::problem, "NOT REMOVED: " + why);
        }
        // Done after a failed removal too, so the row shows what studio_voice_source finds now. It
        // comes before show_panel because the buttons depend on the source.
        refresh_source(s, name);
        draw_studio_row(s, s.selected);
    } else {
        say(s, message_kind::info, "YOUR RECORDING STAYS");
    }
    show_panel(s);
}

// Serves both RECORD and AGAIN. Once a recording is tried, the mode on return is review if a voice
// was heard and browse otherwise, never recording. AGAIN that fails, is cancelled or stays silent
// therefore ends in browse too, where the earlier take can no longer be kept.
void start_recording(studio& s) {
    if (!s.writable) {
        say(s, message_kind::problem, "THIS FOLDER HOLDS THE SHIPPED VOICES: START THE STUDIO WITHOUT --data-dir");
        show_panel(s);
        return;
    }
    if (!s.microphone) {
        say(s, message_kind::problem, "NO MICROPHONE: " + capture_problem());
        show_panel(s);
        return;
    }
    const char* name = selected_name(s);
    for (;;) {
        s.mode = studio_mode::recording;
        s.action = 0;
        say(s, message_kind::info, "RECORDING - AT MOST 10 SECONDS");
        // The STOP button and the message have to be drawn before record_take, which returns only
        // with the outcome.
        show_panel(s);
        const record_outcome got = record_take(s);
        if (got == record_outcome::failed) {
            s.mode = studio_mode::browse;
            say(s, message_kind::problem, "THE MICROPHONE CANNOT BE OPENED: " + capture_problem());
            trace_event("studio take %s failed", name);
            break;
        }
        if (got == record_outcome::cancelled) {
            s.mode = studio_mode::browse;
            say(s, message_kind::info, "RECORDING CANCELLED");
            trace_event("studio take %s cancelled", name);
            break;
        }
        if (!s.take.heard) {
            s.mode = studio_mode::browse;
            say(s, message_kind::problem, "NOTHING WAS HEARD: CHECK THE MICROPHONE AND TRY AGAIN");
            trace_event("studio take %s silent", name);
            break;
        }
        // Multiplying first keeps the milliseconds: 33075 samples give 1500, while dividing first
        // would give 1000.
        const auto ms = static_cast<long>(s.take.samples.size() * 1000 / studio_voice_rate);
        trace_event("studio take %s %ld ms", name, ms);
        s.mode = studio_mode::review;
        s.action = ACT_LISTEN;
        // Only one message fits, and overdriven sound comes first: a take that is both too loud
        // and ten seconds long gets the advice to move away.
        if (s.take.clipped)
            say(s, message_kind::problem, "TOO LOUD IN PLACES: TRY AGAIN A LITTLE FURTHER AWAY");
        else if (s.take_full)
            say(s, message_kind::info, "TEN SECONDS ARE UP: LISTEN, THEN KEEP IT OR NOT");
        else
            say(s, message_kind::good, "LISTEN TO YOUR TAKE, THEN KEEP IT OR NOT");
        break;
    }
    // Back in browse the cursor waits on RECORD, so Enter tries again.
    if (s.mode == studio_mode::browse) s.action = ACT_RECORD;
    show_panel(s);
}

void listen_back(studio& s) {
    trace_event("studio listen %s", selected_name(s));
    if (!s.sound) {
        say(s, message_kind::problem, "NO SOUND OUTPUT: NOTHING CAN BE HEARD");
    } else {
        say(s, message_kind::info, "PLAYING YOUR TAKE");
        show_panel(s);
        audio_play(s.take.samples.data(), s.take.samples.size(), 1, studio_voice_rate);
        say(s, message_kind::info, "");
    }
    show_panel(s);
}

// The take is cleared only after it is saved. On failure the mode stays review with the samples
// intact, so KEEP can be tried again.
void keep_take(studio& s) {
    const char* name = selected_name(s);
    std::string why;
    if (!save_take(name, s.take, &why)) {
        say(s, message_kind::problem, "NOT KEPT: " + why);
        show_panel(s);
        return;
    }
    trace_event("studio kept %s", name);
    s.take = {};
    s.mode = studio_mode::browse;
    s.action = ACT_PLAY;
    refresh_source(s, name);
    draw_studio_row(s, s.selected);
    say(s, message_kind::good, std::string("KEPT: THE GAMES SAY ") + name + " IN YOUR VOICE NOW");
    show_panel(s);
}

void discard_take(studio& s) {
    trace_event("studio discarded %s", selected_name(s));
    s.take = {};
    s.mode = studio_mode::browse;
    s.action = ACT_RECORD;
    say(s, message_kind::info, "YOUR TAKE WAS NOT KEPT");
    show_panel(s);
}

// Reads s.action by the current mode, as the same number means different buttons. Recording has no
// branch: its STOP is not handled here, since start_recording leaves that mode before control
// comes back to the input loop.
void do_action(studio& s) {
    if (s.mode == studio_mode::browse) {
        if (s.action == ACT_PLAY)
            play_current(s);
        else if (s.action == ACT_RECORD)
            start_recording(s);
        else
            start_reset(s);
    } else if (s.mode == studio_mode::review) {
        if (s.action == ACT_LISTEN)
            listen_back(s);
        else if (s.action == ACT_KEEP)
            keep_take(s);
        else if (s.action == ACT_AGAIN)
            start_recording(s);
        else
            discard_take(s);
    } else if (s.mode == studio_mode::confirm_reset) {
        finish_reset(s, s.action == ACT_YES);
    }
}

// Stops at both ends instead of wrapping round, and also rests on disabled buttons.
void choose_button(studio& s, int delta) {
    const int last = static_cast<int>(s.buttons.size()) - 1;
    const int next = std::clamp(s.action + delta, 0, last);
    if (next == s.action) return;
    s.action = next;
    show_panel(s);
}

void clear_message(studio& s) {
    if (s.message.empty()) return;
    s.message.clear();
    show_panel(s);
}

// Returns false when the studio is to close.
bool handle_key(studio& s, const studio_input& in) {
    if (s.mode == studio_mode::browse) {
        const int before = s.selected;
        switch (in.key) {
        case KEY_ESC: return false;
        case KEY_UP: move_cursor(s, -1); break;
        case KEY_DOWN: move_cursor(s, 1); break;
        // A page is one voice less than the rows shown, and headings are not counted: with 10 rows
        // shown the cursor moves 9 voices.
        case KEY_PGUP: move_cursor(s, -(studio_layout_now().rows_shown - 1)); break;
        case KEY_PGDN: move_cursor(s, studio_layout_now().rows_shown - 1); break;
        case KEY_HOME: select_row(s, 0); break;
        case KEY_END: select_row(s, static_cast<int>(s.rows.size()) - 1); break;
        case KEY_LEFT: choose_button(s, -1); return true;
        case KEY_RIGHT: choose_button(s, 1); return true;
        case KEY_ENTER: do_action(s); return true;
        case KEY_SPACE: play_current(s); return true;
        case 'r':
        case 'R':
            s.action = ACT_RECORD;
            start_recording(s);
            return true;
        case KEY_DEL:
            s.action = ACT_RESET;
            start_reset(s);
            return true;
        default: return true;
        }
        // Only the keys that move through the list get here; the others have returned. At the end
        // of the list the selection does not change, so the message and the button cursor stay.
        if (s.selected != before) {
            // A new word: Enter hears it first.
            s.action = ACT_PLAY;
            s.message.clear();
            show_panel(s);
        }
        return true;
    }
    if (s.mode == studio_mode::review) {
        switch (in.key) {
        case KEY_ESC: discard_take(s); break;
        case KEY_SPACE:
            s.action = ACT_LISTEN;
            listen_back(s);
            break;
        case 'r':
        case 'R':
            s.action = ACT_AGAIN;
            start_recording(s);
            break;
        case KEY_LEFT: choose_button(s, -1); break;
        case KEY_RIGHT: choose_button(s, 1); break;
        case KEY_ENTER: do_action(s); break;
        default: break;
        }
        return true;
    }
    if (s.mode == studio_mode::confirm_reset) {
        switch (in.key) {
        case KEY_ESC:
        case 'n':
        case 'N': finish_reset(s, false); break;
        case 'y':
        case 'Y': finish_reset(s, true); break;
        case KEY_LEFT: choose_button(s, -1); break;
        case KEY_RIGHT: choose_button(s, 1); break;
        case KEY_ENTER: do_action(s); break;
        default: break;
        }
    }
    return true;
}

void handle_click(studio& s, const studio_input& in) {
    const int button = studio_button_at(s, in.x, in.y);
    if (button >= 0) {
        s.action = button;
        do_action(s);  // a button that cannot act says why
        return;
    }
    // In review and at the reset question the list ignores clicks, so the selected word cannot
    // change under a take or a question that belongs to it.
    if (s.mode != studio_mode::browse) return;
    if (const int arrow = studio_arrow_at(s, in.x, in.y)) {
        page(s, arrow);
        clear_message(s);
        // Needed even when clear_message had nothing to clear and drew nothing: paging may have
        // selected another row, and the buttons depend on its source.
        show_panel(s);
        return;
    }
    const int row = studio_row_at(s, in.x, in.y);
    if (row < 0) return;
    // The first click on a row selects it, a click on the selected row plays it.
    if (row == s.selected) {
        play_current(s);
        return;
    }
    select_row(s, row);
    s.action = ACT_PLAY;
    s.message.clear();
    show_panel(s);
}

// Run once the three flags are set. The order of the tests matters: a folder that cannot be
// written outweighs the rest, and both devices missing must be tested before either one alone, or
// that case would never be reached.
void set_notice(studio& s) {
    if (!s.writable) {
        s.notice = "THIS FOLDER HOLDS THE SHIPPED VOICES: START THE STUDIO WITHOUT --data-dir";
        s.notice_kind = message_kind::problem;
    } else if (!s.microphone && !s.sound) {
        s.notice = "NO MICROPHONE AND NO SOUND OUTPUT: YOU CAN STILL PUT BACK SHIPPED VOICES";
        s.notice_kind = message_kind::problem;
    } else if (!s.microphone) {
        s.notice = "NO MICROPHONE: YOU CAN STILL PLAY VOICES AND PUT BACK THE SHIPPED ONES";
        s.notice_kind = message_kind::problem;
    } else if (!s.sound) {
        s.notice = "NO SOUND OUTPUT: YOU CAN RECORD, BUT NOTHING CAN BE HEARD";
        s.notice_kind = message_kind::problem;
    } else {
        s.notice = "CHOOSE A WORD AND RECORD IT: THE GAMES THEN SAY IT IN YOUR VOICE";
        s.notice_kind = message_kind::info;
    }
}

}  // namespace

// Sets up the display, fills the state, then handles one input at a time until handle_key returns
// false. A click never closes the studio. The result is that of sound_shutdown, or 1 if the
// graphics drivers cannot be registered, which is tested before anything is opened.
int voice_studio() {
    if (gfx_register_builtins() < 0) return 1;
    on_ctrl_break(keep_going);
    open_display();
    set_screen_metrics();
    state.x_shift = state.graph_driver == GFX_HERC ? 40 : 0;
    flush_keys();

    studio s;
    // The rows come first because set_buttons reads the selected one, and the three flags come
    // before set_notice and set_buttons, which both depend on them.
    build_rows(s);
    s.sound = audio_open();
    s.microphone = capture_available();
    s.writable = !studio_dir_is_pack();
    trace_event("studio microphone %s", s.microphone ? "yes" : "no");
    set_notice(s);
    set_buttons(s);
    draw_studio(s);
    const bool mouse = studio_mouse_start();

    for (;;) {
        const studio_input in = studio_next_input();
        if (in.click)
            handle_click(s, in);
        else if (!handle_key(s, in))
            break;
    }

    if (mouse) studio_mouse_stop();
    capture_close();
    gfx_close();
    flush_keys();
    return sound_shutdown();
}
