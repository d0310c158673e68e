// Every screen in every language: a tour of all the screens, run in each
// language on each adapter, with every text drawn traced with the frame it
// may draw in (--trace-text). Each line must lie inside its frame, and the
// lines the catalogue translates must be drawn translated, none in English.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/mo_catalogue.h"
#include "platform/run/trace.h"
#include "platform/surface/font_text.h"
#include "support/run_program.h"

namespace {

// Every activity, the exit question, the adult page, its lock prompt and
// the progress page; the 'x' and digits answer what each screen asks.
const std::string tour =
    "1<after 3000>7<after 3000><Esc><after 2000>y<after 2000>"   // keyboard banger, its exit question
    "2<after 40000>x<after 3000>"                                // the song
    "3<after 15000>x<after 15000><Esc><after 6000>"              // phone, emergency
    "4<after 6000>1<after 6000>2<after 6000><Esc><after 4000>"   // find the number
    "5<after 20000>3<after 8000>x<after 4000><Esc><after 3000>"  // easy counting
    "6<after 8000>3<after 6000>x<after 4000><Esc><after 3000>"   // addition
    "7<after 8000>3<after 6000>x<after 4000><Esc><after 3000>"   // subtraction
    "8<after 5000><Esc><after 3000>"                             // drawing board
    "9<after 3000>R<after 3000>x<after 3000>9<after 2000>G<after 2000><Esc><after 3000>"  // adult, progress, lock
    // The lock prompt takes an Esc of its own on some screens: the exit
    // question is asked until it is answered.
    "<Esc><after 2000>y<after 3000><Esc><after 2000>y";

const char* const languages[] = {"en", "de", "es", "fr", "it", "nl", "pl", "pt"};
const char* const adapters[] = {"vga", "ega", "cga", "herc"};

struct drawn {
    int left, top, right, bottom, clip_left, clip_top, clip_right, clip_bottom;
    std::string text;  // as traced (escaped program text)
};

std::vector<drawn> texts_drawn(const program_run& run) {
    std::vector<drawn> out;
    for (const std::string& line : trace_lines(run, "text ")) {
        std::istringstream in(line.substr(5));
        drawn d{};
        std::string word;
        int font = 0, size = 0;
        in >> d.left >> d.top >> d.right >> d.bottom >> word >> d.clip_left >> d.clip_top >> d.clip_right >>
            d.clip_bottom >> font >> size;
        in.get();
        std::getline(in, d.text);
        out.push_back(d);
    }
    return out;
}

program_run tour_in(const std::string& language, const std::string& adapter, const std::string& data_dir = {}) {
    return run_program({.keys = tour,
                        .extra = {"--language", language, "--adapter", adapter, "--seed", "3", "--trace-text"},
                        .data_dir = data_dir});
}

mo_catalogue catalogue_of(const std::string& language) {
    mo_catalogue c;
    std::string why;
    EXPECT_TRUE(c.load_file(std::string(VOX_BUILD_DIR) + "/locale/" + language + "/LC_MESSAGES/voxamelo.mo", &why))
        << language << ": " << why;
    return c;
}

std::string traced(const std::string& english_or_utf8) {
    return trace_escape(font_text_from_utf8(english_or_utf8).c_str());
}

bool outside_its_frame(const drawn& d) {
    return d.left < d.clip_left || d.right > d.clip_right || d.top < d.clip_top || d.bottom > d.clip_bottom;
}

class ScreensInLanguage : public testing::TestWithParam<const char*> {};

TEST_P(ScreensInLanguage, EveryLineFitsItsFrameAndEveryTranslatedLineIsTranslated) {
    const std::string adapter = GetParam();
    const program_run english = tour_in("en", adapter);
    ASSERT_EQ(english.exit_status, 0) << english.stderr_text;
    std::set<std::string> english_lines;
    for (const drawn& d : texts_drawn(english)) english_lines.insert(d.text);
    // English's own layout is the measure: what it draws past its frame (a
    // digit of the song half under the rule, a drawing's scribble) is no
    // translation's fault.
    std::set<std::string> english_outside;
    for (const drawn& d : texts_drawn(english))
        if (outside_its_frame(d)) english_outside.insert(d.text);

    for (const char* language : languages) {
        if (std::string(language) == "en") continue;
        SCOPED_TRACE(std::string(language) + " on " + adapter);
        const program_run run = tour_in(language, adapter);
        ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
        const std::vector<drawn> lines = texts_drawn(run);
        ASSERT_GT(lines.size(), 100u);
        const mo_catalogue catalogue = catalogue_of(language);
        std::map<std::string, std::string> english_of;
        catalogue.for_each([&](const std::string& english_text, const std::string& translation) {
            english_of.emplace(traced(translation), traced(english_text));
        });
        auto english_for = [&](const std::string& text) {
            const auto it = english_of.find(text);
            return it == english_of.end() ? text : it->second;
        };
        std::set<std::string> said;
        for (const drawn& d : lines)
            if (outside_its_frame(d) && !english_outside.count(english_for(d.text)) && said.insert(d.text).second)
                ADD_FAILURE() << "outside its frame: \"" << d.text << "\" at " << d.left << "," << d.top << "-"
                              << d.right << "," << d.bottom << ", the frame " << d.clip_left << "," << d.clip_top << "-"
                              << d.clip_right << "," << d.clip_bottom;

        // What the tour shows of the catalogue: each such English line is
        // drawn in the language, and not in English.
        std::set<std::string> drawn_now;
        for (const drawn& d : lines) drawn_now.insert(d.text);
        int translated = 0;
        catalogue.for_each([&](const std::string& english_text, const std::string& translation) {
            const std::string en = traced(english_text), there = traced(translation);
            if (!english_lines.count(en) || en == there) return;
            ++translated;
            EXPECT_FALSE(drawn_now.count(en)) << "still in English: \"" << en << "\"";
            EXPECT_TRUE(drawn_now.count(there)) << "not shown: \"" << there << "\"";
        });
        EXPECT_GT(translated, 40) << "the tour shows too little of the catalogue to judge";
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ScreensInLanguage, testing::ValuesIn(adapters));

}  // namespace
