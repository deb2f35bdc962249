#include "ui/chart_catalogue.h"

#include <QCoreApplication>
#include <QRgb>

#include <array>
#include <cstddef>

#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

namespace {

// A text shown translated: looked up in the context its chart's texts have always had, so that
// the English texts of translations/npcalc_en.ts keep finding them.
struct TranslatedText {
  const char* context;
  const char* source;
  QString shown() const { return QCoreApplication::translate(context, source); }
};

struct Face {
  const QString* family;
  int pixelSize;
  bool bold;
  QFont font() const { return pixelFont(*family, pixelSize, bold); }
};

// One chart of the catalogue: every value of its ChartSettings but the subtitle, which says what
// a run was computed with.
struct CataloguedChart {
  TranslatedText title;
  Face titleFace;
  QRgb titleColour;
  AxisScale leftAxisScale;
  const char* leftLabelPattern;
  const char* leftAxisTitle;
  QRgb gradientEndColour;
  QRgb panelColour;
  QRgb lineColour;
  const char* readoutSymbol;
  const char* readoutUnit;
  bool readoutInExponentForm;
  const char* legendLabel;
  const char* lineEndLabel;
  std::optional<AxisRange> fixedLeftRange;
};

// Colours by the names the charts are described with.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kTeal = qRgb(0, 128, 128);
constexpr QRgb kButtonFace = qRgb(212, 208, 200);

enum CatalogueRow : std::size_t { kElectrons, kHoles, kFermiLevel, kIonisation, kMobility, kResistivity, kHall, kRows };

// The charts. The widgets' texts are translated in their class's context; the ionisation chart
// came with the teaching views and keeps theirs, the transport charts have their views'.
constexpr std::array<CataloguedChart, kRows> kCatalogue = {{
    // Chart1: the electron density n(T), on a logarithmic axis.
    {.title = {"npc::ChartWidget", QT_TRANSLATE_NOOP("npc::ChartWidget", "電子濃度の温度依存性")},
     .titleFace = {&kMinchoFamily, 12, false},
     .titleColour = kRed,
     .leftAxisScale = AxisScale::Logarithmic,
     .leftLabelPattern = "#.#e-##",
     .leftAxisTitle = "n(T)  [cm^-3]",
     .gradientEndColour = qRgb(255, 202, 216),
     .panelColour = kButtonFace,
     .lineColour = kRed,
     .readoutSymbol = "n",
     .readoutUnit = "cm^-3",
     .readoutInExponentForm = true,
     .legendLabel = "",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
    // Chart2: the hole density p(T). The form keeps the chart's own default face for this
    // title: a plain sans face.
    {.title = {"npc::ChartWidget", QT_TRANSLATE_NOOP("npc::ChartWidget", "正孔濃度の温度依存性")},
     .titleFace = {&kGothicFamily, 12, false},
     .titleColour = kBlue,
     .leftAxisScale = AxisScale::Logarithmic,
     .leftLabelPattern = "#.#e-#",
     .leftAxisTitle = "p(T)  [cm^-3]",
     .gradientEndColour = qRgb(128, 255, 255),
     .panelColour = kButtonFace,
     .lineColour = kBlue,
     .readoutSymbol = "p",
     .readoutUnit = "cm^-3",
     .readoutInExponentForm = true,
     .legendLabel = "",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
    // Chart3: the Fermi level EF(T), on a linear axis, its values written plainly.
    {.title = {"npc::ChartWidget", QT_TRANSLATE_NOOP("npc::ChartWidget", "フェルミ準位")},
     .titleFace = {&kMinchoFamily, 13, true},
     .titleColour = kGreen,
     .leftAxisScale = AxisScale::Linear,
     .leftLabelPattern = "#0.##",
     .leftAxisTitle = "EF  [eV]",
     .gradientEndColour = qRgb(177, 252, 173),
     .panelColour = kButtonFace,
     .lineColour = kTeal,
     .readoutSymbol = "EF",
     .readoutUnit = "eV",
     .readoutInExponentForm = false,
     .legendLabel = "",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
    // The ionised fractions, in the EF chart's face: ND+/ND is the main line, in the donors'
    // red; NA-/NA is an overlay of the teaching views. The axis always runs from 0 to 1.
    {.title = {"TeachingChartViews", QT_TRANSLATE_NOOP("TeachingChartViews", "イオン化率")},
     .titleFace = {&kMinchoFamily, 13, true},
     .titleColour = qRgb(160, 0, 80),
     .leftAxisScale = AxisScale::Linear,
     .leftLabelPattern = "#0.##",
     .leftAxisTitle = "ND+/ND, NA-/NA",
     .gradientEndColour = qRgb(255, 236, 184),
     .panelColour = kButtonFace,
     .lineColour = kRed,
     .readoutSymbol = "ND+/ND",
     .readoutUnit = "",
     .readoutInExponentForm = false,
     .legendLabel = "ND+/ND",
     .lineEndLabel = "",
     .fixedLeftRange = AxisRange{0, 1}},
    // The transport charts, in the Fermi-level chart's face, every one logarithmic: mobilities
    // span decades between freeze-out and the intrinsic range, the resistivity and |R_H| many.
    // The mobilities: muN is the main line in the electrons' red, muP an overlay in the holes'
    // blue (TransportChartViews).
    {.title = {"TransportChartViews", QT_TRANSLATE_NOOP("TransportChartViews", "移動度")},
     .titleFace = {&kMinchoFamily, 13, true},
     .titleColour = qRgb(128, 0, 64),
     .leftAxisScale = AxisScale::Logarithmic,
     .leftLabelPattern = "#.#e-#",
     .leftAxisTitle = "μn, μp  [cm^2/Vs]",
     .gradientEndColour = qRgb(236, 224, 255),
     .panelColour = kButtonFace,
     .lineColour = kRed,
     .readoutSymbol = "μn",
     .readoutUnit = "cm^2/Vs",
     .readoutInExponentForm = true,
     .legendLabel = "μn",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
    // The resistivity rho = 1/sigma; sigma, when shown, is an overlay on the same axis.
    {.title = {"TransportChartViews", QT_TRANSLATE_NOOP("TransportChartViews", "抵抗率")},
     .titleFace = {&kMinchoFamily, 13, true},
     .titleColour = qRgb(96, 48, 0),
     .leftAxisScale = AxisScale::Logarithmic,
     .leftLabelPattern = "#.#e-#",
     .leftAxisTitle = "ρ  [Ω·cm]",
     .gradientEndColour = qRgb(255, 232, 200),
     .panelColour = kButtonFace,
     .lineColour = qRgb(128, 64, 0),
     .readoutSymbol = "ρ",
     .readoutUnit = "Ω·cm",
     .readoutInExponentForm = true,
     .legendLabel = "",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
    // The Hall coefficient's magnitude |R_H|; where R_H < 0 (electrons dominate) is shaded.
    {.title = {"TransportChartViews", QT_TRANSLATE_NOOP("TransportChartViews", "ホール係数")},
     .titleFace = {&kMinchoFamily, 13, true},
     .titleColour = kGreen,
     .leftAxisScale = AxisScale::Logarithmic,
     .leftLabelPattern = "#.#e-#",
     .leftAxisTitle = "|R_H|  [cm^3/C]",
     .gradientEndColour = qRgb(200, 240, 232),
     .panelColour = kButtonFace,
     .lineColour = kTeal,
     .readoutSymbol = "|R_H|",
     .readoutUnit = "cm^3/C",
     .readoutInExponentForm = true,
     .legendLabel = "",
     .lineEndLabel = "",
     .fixedLeftRange = std::nullopt},
}};

ChartSettings settingsOf(const CataloguedChart& c) {
  ChartSettings s;
  s.title = c.title.shown();
  s.titleFont = c.titleFace.font();
  s.titleColour = QColor(c.titleColour);
  s.leftAxisScale = c.leftAxisScale;
  s.leftLabelPattern = c.leftLabelPattern;
  s.leftAxisTitle = QString::fromUtf8(c.leftAxisTitle);
  s.readoutSymbol = QString::fromUtf8(c.readoutSymbol);
  s.readoutUnit = QString::fromUtf8(c.readoutUnit);
  s.readoutInExponentForm = c.readoutInExponentForm;
  s.gradientEndColour = QColor(c.gradientEndColour);
  s.panelColour = QColor(c.panelColour);
  s.lineColour = QColor(c.lineColour);
  s.legendLabel = QString::fromUtf8(c.legendLabel);
  s.lineEndLabel = QString::fromUtf8(c.lineEndLabel);
  s.fixedLeftRange = c.fixedLeftRange;
  return s;
}

}  // namespace

ChartSettings settingsForChart(int chartNumber) {
  switch (chartNumber) {
    case 2: return settingsOf(kCatalogue[kHoles]);
    case 3: return settingsOf(kCatalogue[kFermiLevel]);
    default: return settingsOf(kCatalogue[kElectrons]);
  }
}

ChartSettings ionisationChartSettings() { return settingsOf(kCatalogue[kIonisation]); }

ChartSettings transportChartSettings(TransportChart chart) {
  switch (chart) {
    case TransportChart::Resistivity: return settingsOf(kCatalogue[kResistivity]);
    case TransportChart::HallCoefficient: return settingsOf(kCatalogue[kHall]);
    case TransportChart::Mobility: break;
  }
  return settingsOf(kCatalogue[kMobility]);
}

void configureChart(ChartWidget& chart, int chartNumber, const QString& subtitle) {
  ChartSettings settings = settingsForChart(chartNumber);
  settings.subtitle = subtitle;
  chart.setSettings(settings);
}

QString chartFootText() { return QCoreApplication::translate("npc::ChartWidget", "温度　1000/T  [1000K^-1]"); }

QString chartFootText(BottomAxis axis) {
  return axis == BottomAxis::Temperature ? QCoreApplication::translate("npc::ChartWidget", "温度　T  [K]")
                                         : chartFootText();
}

QFont chartAxisTitleFont() { return pixelFont(kMinchoFamily, 15, true); }
QFont chartAxisLabelFont() { return pixelFont(kMinchoFamily, 12); }
QFont chartSubtitleFont() { return pixelFont(kGothicFamily, 11); }

}  // namespace npc
