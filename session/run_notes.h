#pragma once
// What a run says besides its rows and its messages: that rows are not neutral, that it was
// stopped, that an input is one no sample can have. The window shows them in its status line, the
// batch mode as `warning:` and `note:` lines on the error stream; they stand until the next run or
// Clear. A run of the starting values says nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/material.h"
#include "session/not_neutral_rows.h"

namespace npc {

struct RunNote {
  enum Kind { Note, Warning };
  Kind kind = Note;
  std::string text;
  bool operator==(const RunNote&) const = default;
};

// The rows of a run that are not neutral: how many, over which temperatures, and under
// Maxwell-Boltzmann statistics that Fermi-Dirac statistics find the level in the band.
RunNote notNeutralNote(const NotNeutralRows& rows, Statistics statistics);
// A sweep stopped by the user after the row of `lastTemperature` (empty: before any row).
RunNote stoppedNote(const std::string& lastTemperature);

// The notes on numbers no sample can have, in the order of the boxes: a negative density, a
// density above the built-in material's atom density, a level deeper than the gap at 0 K. The
// Run command computes with them all the same.
std::vector<RunNote> inputNotes(const SweepParameters& sweep, const ModelChoices& choices);

// The atom density of a built-in material [cm^-3] (silicon 5.0e22, germanium and gallium
// arsenide 4.4e22); 0 for a user-defined one, which has none the program knows.
double atomDensity(MaterialKind kind);

}  // namespace npc
