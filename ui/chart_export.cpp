#include "ui/chart_export.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <utility>

#include "numbers/translation.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

namespace {

// Why a picture could not be saved when no image came of the chart (in the file texts' context,
// so that it reads as the other reasons do).
std::string pictureNotMadeReason() { return translate("Files", "画像を作れませんでした"); }

// The generator names only the font's own family, and a reader without the Japanese faces
// would pick any font at all; after each face come the stand-ins the program itself uses on
// Linux (fonts.h) and the generic family of its kind.
QString withFallbackFamilies(QString svg) {
  const std::pair<const QString&, QString> families[] = {
      {kGothicFamily, QStringLiteral("'IPAPGothic', 'Noto Sans CJK JP', sans-serif")},
      {kMinchoFamily, QStringLiteral("'IPAPMincho', 'Noto Serif CJK JP', serif")},
  };
  for (const auto& [face, fallbacks] : families) {
    svg.replace(QStringLiteral("font-family=\"%1\"").arg(face),
                QStringLiteral("font-family=\"'%1', %2\"").arg(face, fallbacks));
  }
  return svg;
}

// Lays a chart out at another size for as long as it lives, then gives it back its own. Done
// between two turns of the event loop, so the screen never shows the other size.
class ChartLaidOutAt {
 public:
  ChartLaidOutAt(ChartWidget& chart, QSize size) : chart_(chart), own_(chart.size()) { chart_.resize(size); }
  ~ChartLaidOutAt() { chart_.resize(own_); }
  ChartLaidOutAt(const ChartLaidOutAt&) = delete;
  ChartLaidOutAt& operator=(const ChartLaidOutAt&) = delete;

 private:
  ChartWidget& chart_;
  QSize own_;
};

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
  // The parts drawn before any text still state a font: the chart's own, not Qt's default.
  painter.setFont(pixelFont(kGothicFamily, 12));
  chart.paintChart(painter);
  painter.end();
  // The generator states the size in millimetres, which programs turn back into pixels at
  // differing resolutions; the size in pixels, as the chart has it, reads the same everywhere.
  static const QRegularExpression physicalSize(QStringLiteral("^(<svg) width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
                                               QRegularExpression::MultilineOption);
  QString text = QString::fromUtf8(bytes);
  text.replace(physicalSize, QStringLiteral("\\1 width=\"%1\" height=\"%2\"").arg(chart.width()).arg(chart.height()));
  return withFallbackFamilies(std::move(text)).toUtf8();
}

bool isSvgFileName(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

FileWriteResult saveChartPicture(const ChartWidget& chart, const QString& path, int scale) {
  const QByteArray bytes = isSvgFileName(path) ? chartSvgBytes(chart) : chartPngBytes(chart, scale);
  const std::string file = QFile::encodeName(path).toStdString();
  if (bytes.isEmpty()) return writeFailure(file, pictureNotMadeReason());
  return writeFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

FileWriteResult saveChartPicture(ChartWidget& chart, const QString& path, QSize size) {
  const ChartLaidOutAt laidOut(chart, size);
  return saveChartPicture(std::as_const(chart), path);
}

}  // namespace npc
