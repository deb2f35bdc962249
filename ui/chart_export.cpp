#include "ui/chart_export.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "numbers/translation.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

// Why a picture could not be saved when no image came of the chart (in the file texts' context,
// so that it reads as the other reasons do).
std::string pictureNotMadeReason() { return translate("Files", "画像を作れませんでした"); }

}  // namespace

QByteArray chartPngBytes(const ChartWidget& chart, int scale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!chart.picture(scale).save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray chartSvgBytes(const ChartWidget& chart) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(chart.size());
  generator.setViewBox(QRect(QPoint(0, 0), chart.size()));
  generator.setResolution(96);  // the chart is laid out in pixels at 96 per inch
  generator.setTitle(chart.settings().title);
  generator.setDescription(QStringLiteral("npcalc"));
  QPainter painter(&generator);
  chart.paintChart(painter);
  painter.end();
  // The generator states the size in millimetres, which programs turn back into pixels at
  // differing resolutions; the size in pixels, as the chart has it, reads the same everywhere.
  static const QRegularExpression physicalSize(QStringLiteral("^(<svg) width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
                                               QRegularExpression::MultilineOption);
  QString text = QString::fromUtf8(bytes);
  text.replace(physicalSize, QStringLiteral("\\1 width=\"%1\" height=\"%2\"").arg(chart.width()).arg(chart.height()));
  return text.toUtf8();
}

bool isSvgFileName(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

FileWriteResult saveChartPicture(const ChartWidget& chart, const QString& path, int scale) {
  const QByteArray bytes = isSvgFileName(path) ? chartSvgBytes(chart) : chartPngBytes(chart, scale);
  const std::string file = QFile::encodeName(path).toStdString();
  if (bytes.isEmpty()) return writeFailure(file, pictureNotMadeReason());
  return writeFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace npc
