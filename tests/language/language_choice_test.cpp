// Which language a run shows: the system's locale as gettext reads it,
// --language, the one a parent chose on the adult page; an unknown one
// refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <map>
#include <string>

#include "language/language.h"
#include "platform/run/trace.h"
#include "platform/surface/font_text.h"
#include "support/run_program.h"

namespace {

// The function handed to language_from_environment carries no state of its own, so the variables
// it reads stand at namespace scope. A case replaces the whole map, so no variable is left over
// from the case before it.
std::map<std::string, std::string> environment;
// Answers as getenv does: null for a name that is absent, but a pointer to an empty string for one
// set to nothing. The LANGUAGE="" case needs that difference. The pointer reaches into the map and
// is good only until environment is next assigned.
const char* from_environment(const char* name) {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

TEST(LanguageChoice, TheEnvironmentIsReadAsGettextReadsIt) {
    struct case_ {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Only LANGUAGE is a list: in
    // "ja:sv:pl_PL:de" ja and sv are passed over, pl_PL is cut to pl, and de is not reached. A
    // list without a match falls through to the next variable, while an unknown LC_ALL settles on
    // English at once.
    const case_ cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {{{"LANG", "fr_CA@euro"}}, "fr"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},  // a language the build has not: English
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {{{"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "it_IT.UTF-8"}}, "it"},
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LANGUAGE", "nl"}}, "nl"},
        {{{"LANGUAGE", "ja:sv:pl_PL:de"}}, "pl"},                      // the first the build has
        {{{"LANGUAGE", "ja:sv"}, {"LANG", "fr_FR.UTF-8"}}, "fr"},      // none of the list: on to LC_ALL...
        {{{"LANGUAGE", ""}, {"LANG", "nl_NL.UTF-8"}}, "nl"},           // set but empty is unset
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},  // LC_ALL overrides LANG, even unknown
    };
    for (const case_& c : cases) {
        environment = c.env;
        std::string shown;
        for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
        EXPECT_EQ(language_from_environment(from_environment), c.expected) << shown;
    }
}

// How a text of the screens stands in a trace.
std::string traced(const std::string& utf8) { return trace_escape(font_text_from_utf8(utf8).c_str()); }

// Compares only the end of a trace line, since the coordinates, the frame and the font come before
// the text. A longer text ending in the same words counts too. The size test has to come first, or
// the subtraction would wrap round on a short line.
bool drew(const program_run& run, const std::string& text) {
    for (const std::string& line : trace_lines(run, "text "))
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
}

// Waits for the menu to be drawn, so that its prompt gets into the trace, then leaves with Esc and
// answers the exit question with y.
const std::string menu_then_leave = "<after 2000><Esc><after 2000>y";

TEST(LanguageChoice, TheLocaleTheOptionAndTheKeptChoiceEachChooseAndTheOptionWins) {
    // The German and Spanish prompts hold letters outside ASCII, which the trace shows converted
    // to the font and escaped, so they pass through traced(). The English one is plain ASCII and
    // is compared as it stands.
    const std::string german_prompt = traced("BITTE EINE ZAHL DES MENÜS (1-9) ?");
    const std::string spanish_prompt = traced("ELIGE UN NÚMERO DEL MENÚ (1-9) ?");
    const std::string english_prompt = "PLEASE ENTER A MENU NUMBER (1-9) ?";

    program_run run =
        run_program({.keys = menu_then_leave, .extra = {"--trace-text"}, .environment = {{"LANG", "de_DE.UTF-8"}}});
    EXPECT_TRUE(drew(run, german_prompt)) << "LANG=de_DE.UTF-8";
    EXPECT_FALSE(drew(run, english_prompt));

    // LANG still says German here, so a Spanish prompt can only come from the option.
    run = run_program({.keys = menu_then_leave,
                       .extra = {"--trace-text", "--language", "es"},
                       .environment = {{"LANG", "de_DE.UTF-8"}}});
    EXPECT_TRUE(drew(run, spanish_prompt)) << "--language es over LANG";

    run = run_program({.keys = menu_then_leave, .extra = {"--trace-text"}});
    EXPECT_TRUE(drew(run, english_prompt)) << "no locale at all";

    // The adult page's L goes on to the next language and keeps it; the next
    // run starts in it, whatever the locale says, unless told otherwise.
    const std::string data = make_temp_dir();
    // 9 opens the adult page. With no locale given the run starts in English, so one L leads to
    // German. The file is compared whole: it holds the bare code with no line end.
    run = run_program(
        {.keys = "9<after 3000>L<after 5000>" + menu_then_leave, .extra = {"--trace-text"}, .data_dir = data});
    EXPECT_EQ(read_file(data + "/language"), "de");
    EXPECT_TRUE(drew(run, traced("  Taste  L  wählt eine andere Sprache. "))) << "the page again, in German";
    EXPECT_TRUE(drew(run, german_prompt)) << "the menu after it";
    run = run_program({.keys = menu_then_leave,
                       .extra = {"--trace-text"},
                       .data_dir = data,
                       .environment = {{"LANG", "fr_FR.UTF-8"}}});
    EXPECT_TRUE(drew(run, german_prompt)) << "kept over the locale";
    // Overriding the kept choice for one run must not rewrite it: the count of steps below starts
    // from German.
    run = run_program({.keys = menu_then_leave, .extra = {"--trace-text", "--language", "en"}, .data_dir = data});
    EXPECT_TRUE(drew(run, english_prompt)) << "--language en over the kept German";

    // Round the installed languages, back to English.
    for (int i = 0; i < 7; ++i)
        run = run_program({.keys = "9<after 3000>L<after 5000>" + menu_then_leave, .data_dir = data});
    EXPECT_EQ(read_file(data + "/language"), "en");
}

TEST(LanguageChoice, AnUnknownLanguageIsRefusedInOneLine) {
    // The empty trace shows that the program gave up before it had anything to trace, and
    // comparing the whole of stderr rules out a second line.
    const program_run run = run_program({.keys = "", .extra = {"--language", "xx"}});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.stderr_text, "voxamelo: --language: no such language: xx (en, de, es, fr, it, nl, pl, pt)\n");
    EXPECT_TRUE(run.trace.empty());
}

TEST(LanguageChoice, ALanguageWithoutItsPackSpeaksEnglishAndSaysSoOnce) {
    // The English pack alone, without the languages' folders beside it.
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path english = fs::temp_directory_path() / ("voxamelo-english-only-" + std::to_string(getpid()));
    fs::create_directories(english);
    for (const auto& entry : fs::directory_iterator(VOX_SOURCE_DIR "/voices"))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), english / entry.path().filename());
    const program_run run = run_program({.keys = "3<after 15000><Esc>" + menu_then_leave,
                                         .extra = {"--language", "pl", "--voices-dir", english.string()}});
    // Removed before the first check, because a failed ASSERT leaves the test at once and would
    // leave the folder behind.
    fs::remove_all(english);
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> voices = trace_lines(run, "voice ");
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.front(), "voice welcome.voc silent");
    size_t said = 0;
    // Counts the matches. The ++at steps past the start of the one just found, otherwise find
    // would return the same place for ever.
    for (size_t at = 0; (at = run.stderr_text.find("no voice pack for pl", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << run.stderr_text;
}

}  // namespace
