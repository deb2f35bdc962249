#include "platform/threads.h"

#include <system_error>
#include <utility>

#include "platform/vector_registers.h"

namespace npc {

std::optional<std::thread> startThread(std::function<void()> work) {
  try {
    return std::thread([work = std::move(work)] {
      clearUpperVectorRegisters();  // not the creating thread's leftovers
      work();
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace npc
