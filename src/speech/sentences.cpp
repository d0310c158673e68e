/*
 * Chooses the clips and steps that make up a named sentence and plays them in stretches.
 * sentence_for loads a language's table on first use through parse_sentences, which checks each
 * line against the rules and drops those that fail. A sentence missing from that table is taken
 * from the built-in English one. The caller then passes the sentence to say_until_step again and
 * again with the same position, doing its own work at each step returned.
 */
#include "speech/sentences.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/run/options.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

struct sentence_rule {
    const char* name;
    std::vector<const char*> steps;  // in the order the screen takes them
};

// The sums' numbers are drawn in their order, whatever a language says
// between them.
const sentence_rule rules[] = {
    {"sum.addition", {"first", "sign", "second", "equals"}},
    {"sum.subtraction", {"first", "sign", "second", "equals"}},
    {"answer", {"answer"}},
    {"phone", {"number"}},
    {"emergency", {"number"}},
    {"count", {}},
    {"howmany", {}},
    {"praise.1", {}},
    {"praise.2", {}},
    {"praise.3", {}},
    {"praise.4", {}},
    {"praise.5", {}},
    {"praise.6", {}},
    {"praise.7", {}},
    {"praise.8", {}},
    {"praise.9", {}},
    {"praise.10", {}},
};

const sentence_rule* rule_for(const std::string& name) {
    for (const sentence_rule& r : rules)
        if (name == r.name) return &r;
    return nullptr;
}

// Why the parts cannot make the sentence, or empty.
std::string fault_in(const std::string& name, const sentence& parts) {
    // Checks run from name to clips to steps, and the first fault found is the one reported.
    const sentence_rule* rule = rule_for(name);
    if (!rule) return "no sentence is called " + name;
    std::vector<std::string> steps;
    size_t clips = 0;
    for (const sentence_part& p : parts) {
        if (p.step)
            steps.push_back(p.name);
        else if (!find_voice_word(p.name))
            return "no clip is called " + p.name;
        else
            ++clips;
    }
    std::vector<std::string> wanted(rule->steps.begin(), rule->steps.end());
    // Steps must match in number, spelling and order, while clips may stand anywhere between them.
    // For "sum.addition", putting {second} before {first} is refused.
    if (steps != wanted) {
        std::string want;
        for (const std::string& w : wanted) want += " {" + w + "}";
        return name + " takes" + (want.empty() ? " no placeholder" : want) + ", in that order";
    }
    if (name.starts_with("praise.") && (clips < 1 || clips > 3)) return "a praise is one to three clips";
    return {};
}

}  // namespace

std::map<std::string, sentence> parse_sentences(const std::string& text, std::vector<std::string>* problems) {
    std::map<std::string, sentence> out;
    std::istringstream in(text);
    std::string line;
    // The count rises for blank and comment lines too, so a reported number matches the line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the carriage return of a CRLF file in place; removing it lets a blank
        // line be recognised as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto say = [&](const std::string& why) {
            if (problems) problems->push_back("line " + std::to_string(number) + ": " + why);
        };
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            say("no tab between the sentence and its parts");
            continue;
        }
        const std::string name = line.substr(0, tab);
        sentence parts;
        std::istringstream words(line.substr(tab + 1));
        std::string word;
        while (words >> word) {
            // "{first}" becomes a step named "first". A bare "{}" is too short to be a step and is
            // looked up as a clip name.
            const bool step = word.size() > 2 && word.front() == '{' && word.back() == '}';
            parts.push_back({step, step ? word.substr(1, word.size() - 2) : word});
        }
        if (const std::string why = fault_in(name, parts); !why.empty()) {
            say(why);
            continue;
        }
        // emplace keeps the entry already there, so the first of two valid lines wins and the
        // later one is only reported.
        if (!out.emplace(name, std::move(parts)).second) say(name + " is given twice");
    }
    return out;
}

namespace {

sentence_part clip(const char* name) { return {false, name}; }
sentence_part step(const char* name) { return {true, name}; }

}  // namespace

const std::map<std::string, sentence>& english_sentences() {
    // Built once on the first call and then kept, so references into it stay good. It does not
    // pass through fault_in, so an edit here has to follow the rules table by hand.
    static const std::map<std::string, sentence> table = {
        {"sum.addition",
         {clip(voices::whatdoes), step("first"), step("sign"), clip(voices::plus), step("second"), step("equals"),
          clip(voices::equal)}},
        {"sum.subtraction",
         {clip(voices::whatdoes), step("first"), step("sign"), clip(voices::minus), step("second"), step("equals"),
          clip(voices::equal)}},
        {"answer", {clip(voices::thecorr), step("answer")}},
        {"phone", {clip(voices::phoneno), step("number")}},
        {"emergency", {clip(voices::emergenc), step("number")}},
        {"count", {clip(voices::count)}},
        {"howmany", {clip(voices::howmany)}},
        // "waytogo", "super" and "alright" stand twice so that they come up more often.
        {"praise.1", {clip(voices::alright), clip(voices::waytogo)}},
        {"praise.2", {clip(voices::great)}},
        {"praise.3", {clip(voices::waytogo)}},
        {"praise.4", {clip(voices::thatit)}},
        {"praise.5", {clip(voices::super)}},
        {"praise.6", {clip(voices::excell)}},
        {"praise.7", {clip(voices::super)}},
        {"praise.8", {clip(voices::correct)}},
        {"praise.9", {clip(voices::perfect)}},
        {"praise.10", {clip(voices::alright)}},
    };
    return table;
}

const sentence& sentence_for(const std::string& name) {
    // Tables stay for the whole run, and adding a language does not move the others in the map, so
    // the references returned remain valid.
    static std::map<std::string, std::map<std::string, sentence>> by_language;
    const std::string& language = voice_language();
    const std::map<std::string, sentence>& english = english_sentences();
    if (!language.empty()) {
        auto it = by_language.find(language);
        if (it == by_language.end()) {
            std::map<std::string, sentence> table;
            const std::string pack = voice_pack_dir(language);
            std::ifstream in(pack + "/sentences.tsv");
            // With no pack directory the path would begin at the root, so a file found there is
            // not read.
            if (!pack.empty() && in) {
                std::stringstream text;
                text << in.rdbuf();
                std::vector<std::string> problems;
                table = parse_sentences(text.str(), &problems);
                for (const std::string& p : problems)
                    std::fprintf(stderr, "voxamelo: voices/%s/sentences.tsv %s; English's order is used there\n",
                                 language.c_str(), p.c_str());
            }
            // An empty table is stored as well, so a language without a readable file is not
            // looked for again and its problems are printed only once.
            it = by_language.emplace(language, std::move(table)).first;
        }
        const auto found = it->second.find(name);
        if (found != it->second.end()) return found->second;
    }
    // It is static because a reference to it is returned. An unknown name thus gives a sentence
    // without parts, which say_until_step ends at once.
    static const sentence none;
    const auto found = english.find(name);
    return found == english.end() ? none : found->second;
}

// Start *at at 0 and keep it between calls. For English's "sum.addition" the first call plays
// whatdoes and returns "first" with *at 2, the next returns "sign" with *at 3, and the third plays
// plus and returns "second" with *at 5.
std::string say_until_step(const sentence& s, size_t* at, bool opening_too) {
    for (; *at < s.size(); ++*at) {
        const sentence_part& part = s[*at];
        // The position moves past the step before returning; otherwise the next call would return
        // the same step again.
        if (part.step) return s[(*at)++].name;
        bool opening = true;
        // The scan starts at the beginning of the sentence, not at the current call's position, so
        // clips after an earlier step do not count as opening. In a sentence without steps, such
        // as "count", every clip is opening and stays silent when opening_too is false.
        for (size_t k = 0; k < *at; ++k) opening = opening && !s[k].step;
        // Only playing depends on the voice switch; the walk goes on regardless, so the caller
        // still gets its steps in silence.
        if ((!opening || opening_too) && voice_is_on()) play_voice(part.name.c_str());
    }
    return {};
}
