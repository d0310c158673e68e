// The groups follow the program: what the menu says, the digits and the two
// kinds of answer every game uses, then what each screen adds of its own, as
// the table of voice words heads them.
#include "studio/studio_catalogue.h"

#include <string_view>

#include "speech/voice_words.h"

const std::vector<studio_group>& studio_groups() {
    static const std::vector<studio_group> groups = [] {
        std::vector<studio_group> made;
        for (const voice_word& w : voice_words) {
            studio_group* g = nullptr;
            for (studio_group& have : made)
                if (std::string_view(have.title) == w.group) g = &have;
            if (!g) g = &made.emplace_back(studio_group{w.group, {}});
            g->names.push_back(w.name);
        }
        return made;
    }();
    return groups;
}

std::string studio_words(const std::string& name) {
    const voice_word* w = find_voice_word(name);
    return w ? w->words : std::string();
}
