// How the program's sources name the voices they play.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The constant the table of voice words gives a file name (welcome.voc:
// welcome, 5.esp: number_5_esp), by the rule the build uses.
std::string voice_constant_for(const std::string& name);

// For each source under src/, as "folder/file" without the extension, the
// voices::NAME constants it uses (a header and its source count as one).
std::map<std::string, std::set<std::string>> voice_constants_in_sources();

// Every quoted "NAME.voc", "NAME.esp" or "NAME.drv" under src/, as
// "path: name": a voice named past the table.
std::vector<std::string> voice_literals_in_sources();
