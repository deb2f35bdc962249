#pragma once
// Shared by the fuzz targets: property checks that end the run with a report, and the expansion
// of a short input into long runs of characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace npc::fuzz {

// A broken property: printed with the input's text, then abort() so that libFuzzer keeps the
// input as a finding.
[[noreturn]] inline void propertyBroken(const char* property, const std::string& detail) {
  std::fprintf(stderr, "\n*** property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

#define FUZZ_CHECK(condition, detail)                                   \
  do {                                                                  \
    if (!(condition)) ::npc::fuzz::propertyBroken(#condition, (detail)); \
  } while (0)

// The text with control characters and other bytes outside printable ASCII shown as \xNN.
inline std::string printable(const std::string& text, std::size_t limit = 400) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    }
  }
  if (text.size() > limit) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return "\"" + shown + "\"";
}

// Turns the fuzzer's bytes into a text in which long numbers are easy to reach: '~' followed by a
// byte n repeats the character before it 8n more times (a number of thousands of digits then
// costs the fuzzer three bytes).
inline std::string expandRuns(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '~' && i + 1 < size) {
      if (!text.empty()) text.append(std::size_t{8} * data[i + 1], text.back());
      ++i;
    } else {
      text += static_cast<char>(data[i]);
    }
  }
  return text;
}

// A source that hands out `text` in pieces and counts in `taken` how much it has handed out.
inline auto piecesOf(const std::string& text, std::size_t& taken) {
  return [&text, &taken](char* buffer, std::size_t capacity) {
    const std::size_t count = std::min(capacity, text.size() - taken);
    std::memcpy(buffer, text.data() + taken, count);
    taken += count;
    return count;
  };
}

}  // namespace npc::fuzz
