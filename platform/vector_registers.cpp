#include "platform/vector_registers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace npc {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

__attribute__((target("avx"))) void zeroUpperHalves() { _mm256_zeroupper(); }

}  // namespace

void clearUpperVectorRegisters() {
  // VZEROUPPER exists only with AVX; without it there are no upper halves to clear.
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) zeroUpperHalves();
}

#else

void clearUpperVectorRegisters() {}

#endif

}  // namespace npc
