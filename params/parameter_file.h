#pragma once
// The parameter file (*.n_p): the seven numbers of the SweepParameters as text, one per line.
//
// params does not depend on the engine: the seven numbers travel as a plain array in the order
// of the SweepParameters (ND, dED, NA, dEA, Tstart, Tend, Tstep).
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "numbers/number_text.h"
#include "params/atomic_file.h"

namespace npc {

inline constexpr std::size_t kParameterCount = 7;
using ParameterValues = std::array<double, kParameterCount>;

// The index of each number in ParameterValues (the SweepParameters order).
enum ParameterIndex : std::size_t {
  kParameterND = 0,
  kParameterDED = 1,
  kParameterNA = 2,
  kParameterDEA = 3,
  kParameterTstart = 4,
  kParameterTend = 5,
  kParameterTstep = 6,
};

// The bytes of the file: for each number its stream output with the fewest significant digits,
// at least 6, that read back as the same double ("1e+16", "39", "1234567", "299.9999"; see
// exactStreamOutputDouble), followed by " \r\n" (one space, then the line end as a text-mode
// stream on Windows stores it). 43 bytes for the starting values, 28 for seven zeros; numbers of
// 6 significant digits or fewer are written as the 6-digit stream output writes them.
std::string parameterFileText(const ParameterValues& values);

// Settings that follow the seven numbers, one `key=value` line each ("material=ge"), in order.
// A file without them is read as it always was; a reader that knows none of them (the seven
// numbers are all it reads) reads the file as before.
using ParameterSettings = std::vector<std::pair<std::string, std::string>>;
// The file's bytes with settings after the seven numbers' lines, each line ended like theirs.
std::string parameterFileText(const ParameterValues& values, const ParameterSettings& settings);
// The settings lines are looked for within this many characters after the seventh number.
inline constexpr std::size_t kParameterSettingsCharacters = 4096;

using ParameterWriteResult = FileWriteResult;

// Writes the file at `path` with writeFileAtomically(): an existing file is either replaced
// whole or keeps its old content.
ParameterWriteResult writeParameterFile(const std::string& path, const ParameterValues& values,
                                        const ParameterSettings& settings = {});

struct ParameterReadResult {
  enum Status { Ok, CannotOpen, NotEnoughNumbers };
  Status status = CannotOpen;
  int numbersRead = 0;       // 0 to 7: the numbers read before the first failed read
  ParameterValues values{};  // values[0 .. numbersRead-1] hold the file's numbers; the rest 0
  std::string errorText;     // empty when Ok; a sentence naming the file and the fault
  // How many characters the reader took from the file: up to the end of the piece that holds
  // the end of the numbers read (or of the failed read), however long the file.
  std::size_t charactersRead = 0;
  // readParameterFile only: the `key=value` lines after the seventh number (within
  // kParameterSettingsCharacters of it), keys and values with surrounding blanks removed; a line
  // ends at CR LF, LF or a lone CR. Lines of any other form are skipped.
  ParameterSettings settings;

  bool ok() const { return status == Ok; }

  // Open's rule: the fields read take the file's numbers, the fields from the first failed read
  // on keep their values.
  void applyTo(ParameterValues& fields) const;
};

// Reads the seven numbers of the file at `path` by the stream input of a double: a UTF-8
// byte-order mark at the very start skipped, any white space between them, text after the
// seventh ignored. The path is used as given (no shell, no interpretation). Only a regular file
// (or a symbolic link to one) is read: a folder, FIFO, device or socket is refused at once
// (CannotOpen), without waiting for a writer. Ok only when all seven numbers are read. The file
// is read in pieces of kParameterFilePieceBytes as the numbers need them: memory stays small
// whatever the file holds, and reading ends with the piece that holds the end of the seventh
// number.
inline constexpr std::size_t kParameterFilePieceBytes = std::size_t{64} << 10;
ParameterReadResult readParameterFile(const std::string& path);

// The same reading applied to a text already in memory; `fileName` only names the file in the
// error text.
ParameterReadResult readParameterText(const std::string& text, const std::string& fileName);

// The same reading of a text that `source` supplies in pieces of at most `pieceCharacters`.
ParameterReadResult readParameterSource(const DoubleStreamInput::Source& source,
                                        std::size_t pieceCharacters, const std::string& fileName);

// The texts that Open writes into the seven input boxes for loaded numbers, each giving its value
// back exactly when Run reads it: the densities (ND, NA) in exponent form with the fewest digits,
// at least two (1.0E+16, 2.35E+16, 0.0E+0), the others as plain number text with the fewest
// digits, at least 15 (39, 1000, 0.5, 0.30000000000000004).
std::array<std::string, kParameterCount> boxTextsForLoadedValues(const ParameterValues& values);

namespace detail {
// readParameterFile with pieces of another size (tests of the reading in pieces use small ones).
ParameterReadResult readParameterFileInPieces(const std::string& path, std::size_t pieceBytes);
}  // namespace detail

}  // namespace npc
