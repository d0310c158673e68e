/*
 * Chooses a language and translates screen texts through a table loaded once per language.
 * Start-up takes the first code found among the options, the kept file and the environment, and
 * hands it to use_language, which sets the code, the table and the voices together. tr then looks
 * texts up in that table and falls back to the English it was given.
 */
#include "language/language.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "language/mo_catalogue.h"
#include "platform/run/options.h"
#include "platform/surface/font_text.h"

namespace {

// A language's screens: its texts already turned into program text.
struct screens {
    std::map<std::string, std::string> texts;
};

std::string in_use = "en";
int changes = 0;
// Null while the screens show English, whether by choice or because the catalogue could not be
// loaded.
const screens* in_use_screens = nullptr;

std::string catalogue_path(const std::string& code) {
    const std::string dir = installed_catalogue_dir();
    return dir.empty() ? std::string() : dir + "/" + code + "/LC_MESSAGES/voxamelo.mo";
}

// The catalogue's texts, read into the screens on first use.
const screens* load_screens(const std::string& code) {
    // Tables are never erased, which keeps the pointers tr has handed out valid after a change of
    // language. A failed load is stored as null, so it is neither retried nor reported again.
    static std::map<std::string, std::unique_ptr<screens>> loaded;
    auto it = loaded.find(code);
    if (it != loaded.end()) return it->second.get();
    std::unique_ptr<screens> s;
    mo_catalogue catalogue;
    std::string why;
    const std::string path = catalogue_path(code);
    if (!path.empty() && catalogue.load_file(path, &why)) {
        s = std::make_unique<screens>();
        catalogue.for_each([&](const std::string& english, const std::string& utf8) {
            s->texts.emplace(english, font_text_from_utf8(utf8));
        });
    } else {
        std::fprintf(stderr, "voxamelo: the %s catalogue %s%s%s; the screens stay in English\n", code.c_str(),
                     path.empty() ? "is not installed" : path.c_str(), why.empty() ? "" : ": ", why.c_str());
    }
    return loaded.emplace(code, std::move(s)).first->second.get();
}

}  // namespace

std::string language_of_locale(std::string_view value) {
    if (value == "C" || value == "POSIX" || value.starts_with("C.")) return "en";
    // Cuts at the first separator: "de_DE.UTF-8" gives "de". With none found, end is npos and the
    // whole value is the code.
    const size_t end = value.find_first_of("_.@-");
    const std::string code(value.substr(0, end));
    return language_code_known(code) ? code : std::string();
}

std::string language_from_environment(const char* (*get)(const char*)) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = get(name);
        if (!value || !*value) continue;
        std::string_view list(value);
        // LANGUAGE lists the languages wanted, the first the build has wins.
        while (!list.empty()) {
            const size_t colon = list.find(':');
            const std::string code = language_of_locale(list.substr(0, colon));
            if (!code.empty()) return code;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
        // A LANGUAGE list with no known code falls through to the next variable. The others settle
        // it once set: an unknown LC_ALL gives English even if LANG names a known language.
        if (std::string_view(name) != "LANGUAGE") return "en";
    }
    return "en";
}

std::string kept_language(const std::string& dir) {
    std::ifstream in((dir.empty() ? std::string(".") : dir) + "/" + LANGUAGE_FILE);
    std::string code;
    // Only the first word counts. A missing, empty or unknown entry gives an empty string, which
    // sends start_language on to the environment.
    if (!in || !(in >> code) || code.size() > 8) return {};
    return language_code_known(code) ? code : std::string();
}

void start_language() {
    std::string code = options().language;
    if (code.empty()) code = kept_language(options().data_dir);
    if (code.empty())
        code = language_from_environment([](const char* name) -> const char* { return std::getenv(name); });
    use_language(code);
}

bool use_language(const std::string& code) {
    // An unknown code is refused before anything changes, so the previous language stays fully in
    // use.
    if (!language_code_known(code)) return false;
    in_use = code;
    in_use_screens = code == "en" ? nullptr : load_screens(code);
    set_voice_language(code);
    // Counts every accepted call, even one that picks the language already in use.
    ++changes;
    return true;
}

const std::string& language_in_use() { return in_use; }

int language_changes() { return changes; }

std::vector<std::string> installed_languages() {
    std::vector<std::string> codes;
    for (const std::string& code : language_codes()) {
        if (code == "en") {
            codes.push_back(code);
            continue;
        }
        // Being able to open the catalogue is the whole test here; its contents are first read in
        // load_screens.
        std::ifstream probe(catalogue_path(code), std::ios::binary);
        if (probe) codes.push_back(code);
    }
    return codes;
}

std::string language_after(const std::string& code) {
    const std::vector<std::string> codes = installed_languages();
    // With en, de and fr installed, fr is at index 2 and (2 + 1) % 3 leads back to en. A code not
    // in the list gives the first one.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return codes[(i + 1) % codes.size()];
    return codes.front();
}

std::string language_name(const std::string& code) {
    static const std::map<std::string, const char*> names = {
        {"en", "English"},  {"de", "Deutsch"},    {"es", "Español"}, {"fr", "Français"},
        {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},  {"pt", "Português"},
    };
    const auto it = names.find(code);
    return font_text_from_utf8(it == names.end() ? code : it->second);
}

// Null comes back as null, and a text without a translation comes back as the very pointer passed
// in.
const char* tr(const char* english) {
    if (!in_use_screens || !english) return english;
    const auto it = in_use_screens->texts.find(english);
    return it == in_use_screens->texts.end() ? english : it->second.c_str();
}
