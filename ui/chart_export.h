#pragma once
// Pictures of a chart as files: PNG at a whole-number scale of the chart's size, or SVG through
// Qt's SVG generator, drawn exactly as the chart is drawn on screen.
#include <QByteArray>
#include <QString>

#include "params/atomic_file.h"

namespace npc {

class ChartWidget;

// The PNG file of the chart at scale times its size (385 × 345 at scale 1).
QByteArray chartPngBytes(const ChartWidget& chart, int scale = 1);
// The SVG file of the chart, its size that of the chart.
QByteArray chartSvgBytes(const ChartWidget& chart);

// True when the file name ends in ".svg" (any case): the picture is then written as SVG.
bool isSvgFileName(const QString& path);

// Writes the chart's picture to path, SVG for a .svg name and PNG for any other, replacing an
// existing file only as a whole.
FileWriteResult saveChartPicture(const ChartWidget& chart, const QString& path, int scale = 1);

}  // namespace npc
