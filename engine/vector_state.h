#pragma once
// The state of the processor's vector registers that a new thread inherits.
//
// A thread starts with a copy of its creator's register state. When the creator last ran code on
// the 256-bit vector registers (a GUI library's drawing, the C library's string routines) without
// clearing their upper halves, every 128-bit SSE instruction of the new thread pays for merging
// those halves: the double-precision exponentials and logarithms of the solver then ran several
// times slower in the window's workers than in the batch mode's. No value depends on it.
namespace npc {

// Clears the upper halves of the vector registers where the processor has them (VZEROUPPER);
// nothing elsewhere. Call it first thing in a thread that computes with SSE.
void clearUpperVectorState();

}  // namespace npc
