#pragma once
// The doping modes of the input panel: which impurities the panel shows and a run reads.
#include <cstddef>
#include <string>

#include "numbers/translation.h"

namespace npc {

enum DopingMode { DonorsOnly = 0, AcceptorsOnly = 1, DonorsAndAcceptors = 2 };

// The input group box's caption each mode gives it.
inline std::string dopingModeCaption(DopingMode mode) {
  static const char* const captions[3] = {NPC_TRANSLATE_NOOP("Session", "ドナーのみ"),
                                          NPC_TRANSLATE_NOOP("Session", "アクセプタのみ"),
                                          NPC_TRANSLATE_NOOP("Session", "ドナー,アクセプタ")};
  return translate("Session", captions[static_cast<std::size_t>(mode)]);
}

// Whether the mode shows (and a run reads) the donors' and the acceptors' boxes.
inline bool modeShowsDonors(DopingMode mode) { return mode != AcceptorsOnly; }
inline bool modeShowsAcceptors(DopingMode mode) { return mode != DonorsOnly; }

}  // namespace npc
