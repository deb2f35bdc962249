#pragma once
// A shell command's standard output, for tests that read a file back with a system tool
// (pdftotext, pdfinfo) or run the program itself.
#include <cstdio>
#include <string>

namespace npc::testing {

inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

}  // namespace npc::testing
