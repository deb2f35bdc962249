#pragma once
// The processors this program may run on.
namespace npc {

// Fewer than the machine has when the program was started on a set of them (taskset, a
// container's CPU set): threads beyond them only take turns. The system's affinity mask where it
// has one, else the number of hardware threads; at least 1.
unsigned usableProcessorCount();

}  // namespace npc
