#pragma once
// The program's picture: a small energy-band diagram of n-type silicon.
#include <QPixmap>

namespace npc {

// Width and height of the picture in pixels.
inline constexpr int kProgramIconWidth = 48;
inline constexpr int kProgramIconHeight = 51;

// A 48 x 51 picture drawn in code: the conduction band above, the valence band below, a row of
// donor levels just under the conduction-band edge and the dashed Fermi level between them and
// the middle of the gap, where it lies in a donor-doped sample. Usable as the window icon too.
// Needs a QGuiApplication.
QPixmap programIcon();

}  // namespace npc
