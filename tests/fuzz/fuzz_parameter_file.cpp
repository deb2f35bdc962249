// The parameter file's reader. For every text:
// - at most seven numbers are read, Ok exactly when seven are, the fields after the numbers read
//   stay 0, and a failure names the file;
// - taken from a source in pieces, the text reads exactly as when it is held whole, and the
//   reader takes nothing beyond the piece that holds the end of its look-ahead;
// - what follows the look-ahead after the last number read changes nothing;
// - a byte-order mark put before a text that does not start with one changes nothing but the
//   count of characters read.
// The first byte sets the size of the pieces; '~' n repeats the character before it (long runs).
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "params/delimited_text.h"
#include "params/parameter_file.h"

namespace {

bool sameResult(const npc::ParameterReadResult& a, const npc::ParameterReadResult& b) {
  return a.status == b.status && a.numbersRead == b.numbersRead &&
         std::memcmp(a.values.data(), b.values.data(), sizeof a.values) == 0 &&
         a.errorText == b.errorText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 32;
  const std::string text = npc::fuzz::expandRuns(data + 1, size - 1);
  const std::string shown = npc::fuzz::printable(text);
  const std::string name = "測定 1.n_p";

  const npc::ParameterReadResult whole = npc::readParameterText(text, name);
  FUZZ_CHECK(whole.numbersRead >= 0 && whole.numbersRead <= 7, shown);
  FUZZ_CHECK(whole.ok() == (whole.numbersRead == 7), shown);
  FUZZ_CHECK(whole.ok() == whole.errorText.empty(), shown);
  FUZZ_CHECK(whole.ok() || whole.errorText.find("ファイル「" + name + "」") == 0, shown);
  for (int i = whole.numbersRead; i < 7; ++i) FUZZ_CHECK(whole.values[i] == 0, shown);

  // Where the reader stopped: after the seventh number, or where the failed read ended.
  npc::DoubleStreamInput input(text);
  input.skipIfNext(npc::kUtf8ByteOrderMark);  // as the reader does
  double ignored = 0;
  for (int i = 0; i < 7 && input.read(ignored); ++i) {
  }
  const std::size_t stop = input.position();

  std::size_t taken = 0;
  const npc::ParameterReadResult inPieces =
      npc::readParameterSource(npc::fuzz::piecesOf(text, taken), piece, name);
  FUZZ_CHECK(sameResult(whole, inPieces), "in pieces of " + std::to_string(piece) + ": " + shown);
  FUZZ_CHECK(inPieces.charactersRead == taken && taken <= stop + 3 + piece - 1,
             "took " + std::to_string(taken) + " characters to stop at " + std::to_string(stop));

  // Anything after the look-ahead is never seen.
  if (stop + 3 <= text.size()) {
    const std::string seen = text.substr(0, stop + 3);
    const std::string tails[] = {"", "1e+5 7 8", std::string("\0x", 2), "9999999999e99999", "-"};
    for (const std::string& tail : tails) {
      FUZZ_CHECK(sameResult(whole, npc::readParameterText(seen + tail, name)),
                 "changed by what follows: " + shown);
    }
  }

  if (!text.starts_with(npc::kUtf8ByteOrderMark)) {
    const npc::ParameterReadResult marked =
        npc::readParameterText(std::string(npc::kUtf8ByteOrderMark) + text, name);
    FUZZ_CHECK(sameResult(whole, marked) && marked.charactersRead == whole.charactersRead + 3,
               "changed by a byte-order mark before it: " + shown);
  }
  return 0;
}
