// The groups follow the program: what the menu says, the digits and the two
// kinds of answer every game uses, then what each screen adds of its own.
#include "studio/studio_catalogue.h"

#include <sstream>

#include "studio_phrase_text.h"

const std::vector<studio_group>& studio_groups() {
    static const std::vector<studio_group> groups = {
        {"MENU", {"welcome.voc", "THANKYOU.voc", "seeya.voc"}},
        {"DIGITS", {"0.voc", "1.voc", "2.voc", "3.voc", "4.voc", "5.voc", "6.voc", "7.voc", "8.voc", "9.voc"}},
        {"PRAISE", {"alright.voc", "waytogo.voc", "great.voc", "thatit.voc", "super.voc", "excell.voc",
                    "correct.voc", "perfect.voc"}},
        {"ENCOURAGEMENT", {"tryagain.voc", "almost.voc", "oops.voc", "nexttime.voc"}},
        {"KEYBOARD BANGER", {"trysay.voc", "5.esp", "9.esp", "10.voc", "clap.voc", "letstry.voc"}},
        {"123 SONG", {"11.voc", "12.voc", "13.voc", "14.voc", "15.voc", "16.voc", "17.voc", "18.voc", "19.voc",
                      "20.voc"}},
        {"PHONE NUMBERS", {"phoneno.voc", "EMERGENC.voc"}},
        {"FIND THE NUMBER", {"find.voc"}},
        {"EASY COUNTING", {"count.voc", "HOWMANY.voc", "thecorr.voc"}},
        {"ADDITION AND SUBTRACTION", {"whatdoes.voc", "plus.voc", "minus.voc", "equal.voc"}},
        {"ADULT CONTROL", {"speech.drv"}},
    };
    return groups;
}

std::string studio_words(const std::string& name) {
    std::istringstream in(studio_phrase_text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(0, tab, name) == 0) return line.substr(tab + 1);
    }
    return {};
}
