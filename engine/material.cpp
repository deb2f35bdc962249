/*
 * Stops the build if silicon's checked constants shift by even one bit, and looks up built-in
 * materials by kind.
 */
#include "engine/material.h"

namespace npc {

// The model's constants of silicon, held exactly.
static_assert(kSilicon.bandGap0Joule == 1.7942400000000002e-19);
static_assert(kSilicon.alpha == 0.00047300000000000006);
static_assert(kSilicon.electronDosFactor == 2.07345115164);
// 2 x 3.141592654 x 0.55; a fuller pi would give 3.45575191894... and fail here.
static_assert(kSilicon.holeDosFactor == 3.4557519194000004);

// The reference is to a namespace-scope constant, so callers may keep it.
const Material& builtInMaterial(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Germanium: return kGermanium;
    case MaterialKind::GalliumArsenide: return kGalliumArsenide;
    default: return kSilicon;
  }
}

}  // namespace npc
