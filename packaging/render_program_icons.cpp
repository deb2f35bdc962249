// Renders the program's picture as the square icons of the hicolor icon theme, from the very
// drawing the version dialog and the window show (paintProgramIcon):
//   render_program_icons FOLDER SIZE...
// writes FOLDER/<N>x<N>/apps/npcalc.png for each SIZE N, and FOLDER/scalable/apps/npcalc.svg.
// The 48 x 51 picture stands centred in a square of 51 x 51 picture pixels with a transparent
// margin at the sides. Each PNG is painted several times larger and scaled down by a whole
// factor with smoothing, so the picture's hard lines stay clean at 16 pixels as at 256.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "ui/program_icon.h"

namespace {

// The square's side in picture pixels: the picture's height.
constexpr int kSquare = npc::kProgramIconHeight;
// Every PNG is painted at least this many pixels wide before it is scaled down.
constexpr int kPaintedAtLeast = 400;

// Paints the picture centred in the square (0,0)-(kSquare,kSquare) of the painter's coordinates.
void paintInSquare(QPainter& painter) {
  painter.save();
  painter.translate((kSquare - npc::kProgramIconWidth) / 2.0, (kSquare - npc::kProgramIconHeight) / 2.0);
  npc::paintProgramIcon(painter);
  painter.restore();
}

QImage squareIcon(int size) {
  const int factor = (kPaintedAtLeast + size - 1) / size;
  QImage large(size * factor, size * factor, QImage::Format_ARGB32_Premultiplied);
  large.fill(Qt::transparent);
  QPainter painter(&large);
  painter.scale(static_cast<double>(large.width()) / kSquare, static_cast<double>(large.height()) / kSquare);
  paintInSquare(painter);
  painter.end();
  return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

bool writeSvg(const QString& path) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(kSquare, kSquare));
  svg.setViewBox(QRect(0, 0, kSquare, kSquare));
  svg.setTitle(QStringLiteral("npcalc"));
  svg.setDescription(QStringLiteral("An energy-band diagram of n-type silicon"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  paintInSquare(painter);
  return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
  // Drawn without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QList<int> sizes;
  bool sizesValid = argc > 2;
  for (int i = 2; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    sizesValid = sizesValid && ok && size >= 1 && size <= 1024;
    sizes.append(size);
  }
  if (!sizesValid) {
    std::fputs("usage: render_program_icons FOLDER SIZE...\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const int size : sizes) {
    const QString subfolder = QStringLiteral("%1x%1/apps").arg(size);
    const QString path = folder.filePath(subfolder + QStringLiteral("/npcalc.png"));
    if (!folder.mkpath(subfolder) || !squareIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "render_program_icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  const QString svgPath = folder.filePath(QStringLiteral("scalable/apps/npcalc.svg"));
  if (!folder.mkpath(QStringLiteral("scalable/apps")) || !writeSvg(svgPath)) {
    std::fprintf(stderr, "render_program_icons: cannot write %s\n", qPrintable(svgPath));
    return 1;
  }
  return 0;
}
