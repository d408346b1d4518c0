// The definition-file commands of zorva-tool.
#pragma once

#include <string>
#include <vector>

namespace tooldefs {

using Args = std::vector<std::string>;

// Run in the data directory: loads the shipped content as the game's
// start-up does, and every design file besides; prints every error line
// and every design that is not a complete machine. 1 when there was any.
int Check(const Args& args);

// One line per top-level vrenn of each file: name, kind and form or
// subtype, mass, value, legal or illegal, separated by tabs. 1 when a file
// could not be read.
int Designs(const Args& args);

// Reads a definition file and writes its vrenns as save text.
int SaveText(const Args& args);

}  // namespace tooldefs
