#pragma once
// The upper halves of the processor's 256-bit vector registers (AVX), and why the program clears
// them.
//
// A thread starts with a copy of its creator's register state. When the creator last ran code on
// the 256-bit vector registers (a GUI library's drawing, the C library's string routines) without
// clearing their upper halves, every 128-bit SSE instruction of the new thread pays for merging
// those halves: the double-precision exponentials and logarithms of the solver then ran several
// times slower in the window's workers than in the batch mode's. The same holds for a call that
// comes in from such code on the same thread. No value depends on it.
namespace npc {

// Clears the upper halves of the vector registers where the processor has them (VZEROUPPER);
// nothing elsewhere. A thread started with startThread (threads.h) has them cleared already.
void clearUpperVectorRegisters();

// For a call that comes in from library code (the sweep's publishing, called from the window's
// event loop): the upper halves are cleared on entry, so that the SSE arithmetic behind it runs at
// its own speed. Put one at the top of the entry function.
class CalledFromLibraryCode {
 public:
  CalledFromLibraryCode() { clearUpperVectorRegisters(); }
  CalledFromLibraryCode(const CalledFromLibraryCode&) = delete;
  CalledFromLibraryCode& operator=(const CalledFromLibraryCode&) = delete;
};

}  // namespace npc
