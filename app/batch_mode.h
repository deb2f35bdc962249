#pragma once
// The batch mode: the Run command without a window. The seven box texts start as the window's
// starting texts, options replace them, the same Run command runs through a RunView in memory,
// the results grid is printed as CSV and every message as a line on the error stream.
#include <iosfwd>
#include <string>
#include <vector>

namespace npc {

// args: the arguments after the program name, starting with "--csv".
// Returns the exit status: 0 when the sweep ran to its end, 1 when the command ended early,
// 2 for a usage error.
// programName: the program file's name without its folder, for the captions of the messages.
int runBatchMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programName = "npcalc");

// Quotes a CSV cell where it needs it (a comma, a quote or a line break).
std::string csvCell(const std::string& text);
// The same, appended to out.
void appendCsvCell(std::string& out, const std::string& text);

}  // namespace npc
