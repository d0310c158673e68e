// The order a language says the clips around its numbers in: a sentence is
// clips and the screen's own steps ({first}, {number}, ...), read from the
// language pack's sentences.tsv (voices/CODE/sentences.tsv); English's is the
// program's own and stands in for a sentence a language lacks or gets wrong.
#pragma once
#include <map>
#include <string>
#include <vector>

struct sentence_part {
    bool step;         // a placeholder: the screen draws (and says) something here
    std::string name;  // the clip's file name, or the step's name without braces
};
using sentence = std::vector<sentence_part>;

// The sentences of a table's text; what cannot be used is left out and said
// in *problems ("line N: why").
std::map<std::string, sentence> parse_sentences(const std::string& text, std::vector<std::string>* problems);

// English's sentences, as the program has always said them.
const std::map<std::string, sentence>& english_sentences();

// The sentence in the language in use.
const sentence& sentence_for(const std::string& name);

// Says the sentence's clips up to its next step (from *at on), when the
// voice is on; *at is left on the step, or at the end. The clips before a
// sentence's first step are its opening: said only when opening_too.
// Returns the step's name, or empty at the end.
std::string say_until_step(const sentence& s, size_t* at, bool opening_too = true);
