#pragma once
// The catalogue of the charts: what the n, p, EF, ionisation and transport charts look like and say (titles,
// colours, faces, the left axis's scale, labels and title, the readout, the legend), kept as one
// table in chart_catalogue.cpp, and the functions that read it. The texts shared by every chart
// (the foot, the bottom axis's label pattern, the faces of the axes) are here too.
#include <QColor>
#include <QFont>
#include <QRgb>
#include <QString>

#include <optional>
#include <string>

#include "ui/chart_axes.h"

namespace npc {

class ChartWidget;

// The colours of the teaching views' further lines and shades: the palette of Okabe and Ito
// ("Color Universal Design", 2008), eight colours that viewers with any of the common kinds of
// colour blindness tell apart, and each from the live lines' red and blue. Its yellow is for
// shades only: as a line on white it is hardly seen.
namespace okabe_ito {
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kOrange = 0xFFE69F00;
inline constexpr QRgb kSkyBlue = 0xFF56B4E9;
inline constexpr QRgb kBluishGreen = 0xFF009E73;
inline constexpr QRgb kYellow = 0xFFF0E442;
inline constexpr QRgb kBlue = 0xFF0072B2;
inline constexpr QRgb kVermillion = 0xFFD55E00;
inline constexpr QRgb kReddishPurple = 0xFFCC79A7;
}  // namespace okabe_ito

// What distinguishes the charts of the main window.
struct ChartSettings {
  QString title;
  QFont titleFont;
  QColor titleColour;
  // A second line under the title, in a smaller face: what the results were computed with when
  // that is not silicon with Maxwell-Boltzmann statistics ("ゲルマニウム、フェルミ・ディラック統計").
  QString subtitle;
  AxisScale leftAxisScale = AxisScale::Linear;
  std::string leftLabelPattern = "#,##0.###";  // a formatPattern() pattern
  QString leftAxisTitle;
  QColor gradientEndColour = Qt::white;  // top of the background blend; the bottom is white
  QColor panelColour = QColor(212, 208, 200);  // covered by the gradient, so never seen
  QColor lineColour = Qt::red;
  // The pointer readout: the quantity's symbol and unit, and whether its values are written in
  // exponent form (n, p) or plainly (EF), with the digits the results grid uses.
  QString readoutSymbol = QStringLiteral("y");
  QString readoutUnit;
  bool readoutInExponentForm = false;
  // The teaching views; left empty, none of these changes the chart.
  // The main line's entry in the legend, which shows once an overlay has an entry of its own.
  QString legendLabel;
  // Written beside the plot at the right-hand end of the main line ("EF").
  QString lineEndLabel;
  // An automatic range of the left axis that does not follow the data (0 to 1 for the ionised
  // fractions); zoom still applies.
  std::optional<AxisRange> fixedLeftRange;
};

// The exact settings of Chart1 (n), Chart2 (p) and Chart3 (EF); any other number gives the
// settings of Chart1.
ChartSettings settingsForChart(int chartNumber);

// The settings of the ionisation chart: ND+/ND (the main line) and NA-/NA against the same x,
// on a linear axis from 0 to 1.
ChartSettings ionisationChartSettings();

// The charts of the 輸送 tab: the mobilities (muN the main line, muP beside it), the resistivity
// (sigma beside it when shown) and |R_H|, each on a logarithmic axis.
enum class TransportChart { Mobility, Resistivity, HallCoefficient };
ChartSettings transportChartSettings(TransportChart chart);

// Applies the settings of Chart1, Chart2 or Chart3 of the main window (chartNumber 1 to 3), with
// the subtitle that names what the results were computed with (none for the default).
void configureChart(ChartWidget& chart, int chartNumber, const QString& subtitle = QString());

// The caption under every plot: U+3000 between the two words, two blanks before "[".
QString chartFootText();
QString chartFootText(BottomAxis axis);
// Pattern of the bottom-axis labels.
inline constexpr const char* kBottomLabelPattern = "#,##0.###";

// The faces every chart shares: the foot and the left axis's title, the axes' labels, and the
// subtitle.
QFont chartAxisTitleFont();
QFont chartAxisLabelFont();
QFont chartSubtitleFont();

}  // namespace npc
