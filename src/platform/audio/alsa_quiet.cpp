#include "platform/audio/alsa_quiet.h"

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace {

// ALSA's error handler type: file, line, function, error, printf format.
using alsa_error_handler = void (*)(const char*, int, const char*, int, const char*, ...);
using set_handler_fn = int (*)(alsa_error_handler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

// /proc/asound/cards lists the cards, or says there are none.
bool no_sound_cards() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string first;
    std::getline(cards, first);
    return first.empty() || first.find("no soundcards") != std::string::npos;
}

}  // namespace

void quiet_alsa_without_cards() {
    if (!no_sound_cards()) return;
    // The library SDL itself loads; kept loaded, so the handler stays set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    auto set_handler = reinterpret_cast<set_handler_fn>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(say_nothing);
}
