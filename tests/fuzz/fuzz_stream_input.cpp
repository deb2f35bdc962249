// Stream input of doubles (the parameter file's numbers). For every read of a text:
// - a number read is the longest text of the stream grammar at that place, and its value is
//   what strtod gives for exactly those characters (so the kept 800 digits round as all do);
// - a failed read says why: only white space left, no number, or beyond the double range;
// - the same text taken from a source in pieces reads the same, and the reader never takes more
//   than a few characters of look-ahead beyond a piece.
// The first byte sets the size of the pieces; '~' n repeats the character before it (long runs).
#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "numbers/number_text.h"

namespace {

using npc::DoubleStreamInput;
using Failure = DoubleStreamInput::Failure;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isWhite(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

struct Step {
  bool ok;
  double value;
  Failure failure;
  std::size_t position;
};

std::vector<Step> readAll(DoubleStreamInput& input) {
  std::vector<Step> steps;
  for (;;) {
    double value = -7.5;
    const bool ok = input.read(value);
    steps.push_back({ok, value, input.failure(), input.position()});
    if (!ok) {
      FUZZ_CHECK(value == -7.5, "a failed read changed its target");
      break;
    }
  }
  return steps;
}

// The end of the longest number of the stream grammar that starts at `start` (a sign, digits
// with an optional point and fraction, at least one digit, an optional exponent with at least
// one digit), or `start` when there is none.
std::size_t endOfNumber(const std::string& text, std::size_t start) {
  std::size_t i = start;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return k < n ? static_cast<unsigned char>(text[k]) : -1; };
  if (at(i) == '+' || at(i) == '-') ++i;
  bool digits = false;
  while (isDigit(at(i))) ++i, digits = true;
  if (at(i) == '.') {
    ++i;
    while (isDigit(at(i))) ++i, digits = true;
  }
  if (!digits) return start;
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    if (at(j) == '+' || at(j) == '-') ++j;
    if (isDigit(at(j))) {
      while (isDigit(at(j))) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string text = npc::fuzz::expandRuns(data + 1, size - 1);
  const std::string shown = npc::fuzz::printable(text);

  DoubleStreamInput whole(text);
  const std::vector<Step> steps = readAll(whole);

  std::size_t from = 0;
  for (const Step& step : steps) {
    std::size_t start = from;
    while (start < text.size() && isWhite(static_cast<unsigned char>(text[start]))) ++start;
    const std::size_t end = endOfNumber(text, start);
    if (step.ok || step.failure == Failure::BeyondDoubleRange) {
      FUZZ_CHECK(end > start && step.position == end, shown);
      const std::string token = text.substr(start, end - start);
      std::fesetenv(FE_DFL_ENV);
      char* stop = nullptr;
      const double expected = std::strtod(token.c_str(), &stop);
      FUZZ_CHECK(stop == token.c_str() + token.size(), shown);
      if (step.ok) {
        FUZZ_CHECK(std::memcmp(&expected, &step.value, sizeof expected) == 0,
                   "value of " + npc::fuzz::printable(token) + " in " + shown);
      } else {
        FUZZ_CHECK(std::isinf(expected), "not beyond the range: " + npc::fuzz::printable(token));
      }
    } else if (step.failure == Failure::EndOfText) {
      FUZZ_CHECK(start == text.size() && step.position == text.size(), shown);
    } else {
      FUZZ_CHECK(step.failure == Failure::NotANumber && start < text.size() && end == start, shown);
    }
    from = step.position;
  }

  // The same text in pieces.
  std::size_t taken = 0;
  DoubleStreamInput pieces(npc::fuzz::piecesOf(text, taken), piece);
  for (const Step& step : steps) {
    double value = -7.5;
    const bool ok = pieces.read(value);
    FUZZ_CHECK(ok == step.ok && std::memcmp(&value, &step.value, sizeof value) == 0 &&
                   pieces.failure() == step.failure && pieces.position() == step.position,
               "in pieces of " + std::to_string(piece) + ": " + shown);
    // A number looks at most three characters ahead of where it ends ("1e+" before a digit).
    FUZZ_CHECK(pieces.charactersTaken() == taken && taken <= step.position + 3 + piece - 1,
               "took " + std::to_string(taken) + " for position " + std::to_string(step.position));
  }
  double ignored = 0;
  FUZZ_CHECK(!pieces.read(ignored) && taken == pieces.charactersTaken(), "read after failure");
  return 0;
}
