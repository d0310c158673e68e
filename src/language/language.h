// The language the screens show and the voices speak: English (the
// program's own texts) or one of the build's catalogues (po/CODE.po).
// Chosen at start: --language CODE, else the one a parent chose on the adult
// screen (kept in the data directory's "language"), else the system's
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once
#include <string>
#include <string_view>
#include <vector>

constexpr const char* LANGUAGE_FILE = "language";

// The code of a locale's value ("de_DE.UTF-8", "pt_BR", "fr") as the build
// knows it, or empty when it is none of them. "C" and "POSIX" are English.
std::string language_of_locale(std::string_view value);

// The first of LANGUAGE (a list, separated by ':'), LC_ALL, LC_MESSAGES
// and LANG that is set; its language when the build has it, else English.
// get stands in for getenv.
std::string language_from_environment(const char* (*get)(const char*));

// The code kept in dir's language file, when it is one the build knows.
std::string kept_language(const std::string& dir);

// Chooses the language at start, as above, and uses it.
void start_language();

// Shows and speaks code from now on. A language whose catalogue cannot be
// read stays English on the screens (said once on standard error); its voices
// are still its own. False for a code the build does not know.
bool use_language(const std::string& code);
const std::string& language_in_use();

// English and every language whose catalogue is installed, in the build's
// order; the one after code among them (wrapping round).
std::vector<std::string> installed_languages();
std::string language_after(const std::string& code);

// The language's own name, as its speakers write it ("Deutsch"), in
// program text.
std::string language_name(const std::string& code);

// A screen's English text in the language in use, as program text (see
// platform/surface/font_text.h): the catalogue's translation, or the English
// itself. The pointer stays valid for the whole run.
const char* tr(const char* english);

// Marks a text of a table for the catalogue (xgettext's keyword), where the
// table is made before any language is chosen; tr translates it where it is
// drawn.
constexpr const char* N_(const char* english) { return english; }

// Counts the changes of language, for screens that keep texts made in one.
int language_changes();
