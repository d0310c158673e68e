// The voice names the program's sources ask for.
#pragma once
#include <set>
#include <string>

// Every "NAME.voc", "NAME.esp" and "NAME.drv" string literal under src/
// outside src/studio (the studio lists every voice but plays none to the
// child), and the digit names that say_number puts together from a character.
std::set<std::string> voice_names_in_sources();
