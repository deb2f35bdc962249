#pragma once
// The program's picture: a small energy-band diagram of n-type silicon.
#include <QPixmap>

class QPainter;

namespace npc {

// Width and height of the picture in pixels.
inline constexpr int kProgramIconWidth = 48;
inline constexpr int kProgramIconHeight = 51;

// A 48 x 51 picture drawn in code: the conduction band above, the valence band below, a row of
// donor levels just under the conduction-band edge and the dashed Fermi level between them and
// the middle of the gap, where it lies in a donor-doped sample. Usable as the window icon too.
// Needs a QGuiApplication.
QPixmap programIcon();

// Draws that picture with `painter` in the picture's own coordinates (0,0 to 48,51), whatever
// the painter's device and transformation: programIcon() paints it on an image of its size, the
// installed icons of every size and the scalable one are painted from it too. Leaves the
// painter's state as it found it.
void paintProgramIcon(QPainter& painter);

}  // namespace npc
