/*
 * Looks for the name in every folder but the last, then in the last alone, and speaks up only when
 * just the last has it. One set under a mutex remembers both messages: the bare language when its
 * pack is absent, language/name for a single voice.
 */
#include "speech/voice_language.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/run/options.h"
#include "platform/run/trace.h"
#include "speech/voice_file.h"

void note_english_stand_in(const std::string& name, const std::vector<std::string>& dirs) {
    const std::string& language = voice_language();
    if (language.empty() || dirs.size() < 2) return;
    const std::vector<std::string> own(dirs.begin(), dirs.end() - 1);
    // A name found nowhere gets no message here, since no English voice plays in its place.
    if (!voice_find(name, own).empty() || voice_find(name, {dirs.back()}).empty()) return;
    static std::mutex m;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> lock(m);
    // No pack of the language at all is said once, not for every word.
    if (voice_pack_dir(language).empty()) {
        if (said.insert(language).second)
            std::fprintf(stderr, "voxamelo: no voice pack for %s is installed: the voices are English\n",
                         language.c_str());
        return;
    }
    if (!said.insert(language + "/" + name).second) return;
    std::fprintf(stderr, "voxamelo: voice pack %s: %s missing, English used\n", language.c_str(),
                 trace_escape(name.c_str()).c_str());
}
