#pragma once
// Pictures of a chart as files: PNG at a whole-number scale of the chart's size, or SVG through
// Qt's SVG generator, drawn exactly as the chart is drawn on screen; or either at a size of its
// own, the chart laid out for that size as a window of that size lays it out.
#include <QByteArray>
#include <QSize>
#include <QString>

#include "params/atomic_file.h"

namespace npc {

class ChartWidget;

// The PNG file of the chart at scale times its size (385 × 345 at scale 1).
QByteArray chartPngBytes(const ChartWidget& chart, int scale = 1);
// The SVG file of the chart, its size that of the chart. Its texts name the window's Japanese
// faces first, then their free stand-ins and a generic family, so that a reader without the
// faces still shows them in a font of the same kind.
QByteArray chartSvgBytes(const ChartWidget& chart);

// True when the file name ends in ".svg" (any case): the picture is then written as SVG.
bool isSvgFileName(const QString& path);

// Writes the chart's picture to path, SVG for a .svg name and PNG for any other, replacing an
// existing file only as a whole.
FileWriteResult saveChartPicture(const ChartWidget& chart, const QString& path, int scale = 1);
// The same at `size` in pixels (the SVG's size): the chart is laid out at that size while it is
// drawn, and given back its own before anything repaints it, so the window does not change.
FileWriteResult saveChartPicture(ChartWidget& chart, const QString& path, QSize size);

}  // namespace npc
