#include "ui/program_icon.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace npc {

void paintProgramIcon(QPainter& painter) {
  constexpr int w = kProgramIconWidth;
  constexpr int h = kProgramIconHeight;

  // Rows of the band edges and levels, top to bottom.
  constexpr int conductionEdge = 12;  // Ec
  constexpr int donorLevel = 21;      // Ed, shallow: just below Ec
  constexpr int fermiLevel = 27;      // EF of an n-type sample: above mid-gap, below Ed
  constexpr int valenceEdge = 39;     // Ev

  painter.save();
  painter.fillRect(QRect(0, 0, w, h), QColor(250, 250, 244));

  // Conduction band: the allowed states above Ec, light blue fading upwards.
  QLinearGradient conduction(0, 0, 0, conductionEdge);
  conduction.setColorAt(0.0, QColor(205, 225, 250));
  conduction.setColorAt(1.0, QColor(150, 190, 240));
  painter.fillRect(QRect(0, 0, w, conductionEdge), conduction);

  // Valence band: the filled states below Ev, grey-green getting darker downwards.
  QLinearGradient valence(0, valenceEdge, 0, h);
  valence.setColorAt(0.0, QColor(160, 200, 170));
  valence.setColorAt(1.0, QColor(110, 160, 125));
  painter.fillRect(QRect(0, valenceEdge + 1, w, h - valenceEdge - 1), valence);

  // Band edges as solid two-pixel lines.
  painter.setPen(QPen(QColor(0, 40, 140), 2, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(0, conductionEdge, w, conductionEdge);
  painter.setPen(QPen(QColor(0, 90, 40), 2, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(0, valenceEdge, w, valenceEdge);

  // A few electrons in the conduction band, given up by the donors.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(20, 60, 200));
  for (int x : {9, 26, 40}) painter.drawEllipse(QPointF(x, conductionEdge - 5), 2.0, 2.0);

  // Donor levels: short dashes at Ed. Above each, the donor: a "+" where it has given its
  // electron to the conduction band (most of them at room temperature), a dot where it keeps it.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor donorColour(200, 90, 0);
  for (int i = 0, x = 3; x + 5 < w - 1; x += 9, ++i) {
    painter.setPen(QPen(donorColour, 1));
    painter.drawLine(x, donorLevel, x + 5, donorLevel);
    const int cx = x + 2;
    const int cy = donorLevel - 4;
    if (i == 2) {
      painter.fillRect(QRect(cx - 1, cy - 1, 3, 3), QColor(20, 60, 200));
    } else {
      painter.drawLine(cx - 2, cy, cx + 2, cy);
      painter.drawLine(cx, cy - 2, cx, cy + 2);
    }
  }

  // The Fermi level, dashed and red.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen fermiPen(QColor(210, 20, 20), 1, Qt::CustomDashLine, Qt::FlatCap);
  fermiPen.setDashPattern({3, 2});
  painter.setPen(fermiPen);
  painter.drawLine(1, fermiLevel, w - 2, fermiLevel);

  // Holes at the top of the valence band: small rings.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(0, 70, 30), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(17, valenceEdge + 5), 1.8, 1.8);
  painter.drawEllipse(QPointF(34, valenceEdge + 5), 1.8, 1.8);

  // Outline: the edge pixels all round, as filled strips, so that the picture drawn larger (the
  // installed icons) keeps the outline inside its edges.
  const QColor outlineColour(90, 90, 90);
  painter.fillRect(QRect(0, 0, w, 1), outlineColour);
  painter.fillRect(QRect(0, h - 1, w, 1), outlineColour);
  painter.fillRect(QRect(0, 0, 1, h), outlineColour);
  painter.fillRect(QRect(w - 1, 0, 1, h), outlineColour);
  painter.restore();
}

QPixmap programIcon() {
  QImage image(kProgramIconWidth, kProgramIconHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  paintProgramIcon(painter);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace npc
