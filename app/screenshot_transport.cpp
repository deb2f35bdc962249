// The screenshots of 表示 > 輸送 (make screenshots, app/screenshots.cpp).
#include "app/screenshot_transport.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <utility>

#include "ui/Unit1.h"

namespace npc {

// The three transport charts of two samples the labs measure. Germanium with ND = 1e14 cm^-3
// from 77 to 500 K: the mobility falling with T, the resistivity rising with it while the donors
// give every electron and falling once the intrinsic carriers take over (σ beside it); p-type
// silicon (NA = 1e15 cm^-3, no donors) up to 700 K: the Hall coefficient's sign change as the
// electrons, the more mobile carriers, come to outweigh the holes.
bool renderTransportViews(TForm1& form, const std::function<bool(QWidget&, const QString&)>& save) {
  bool ok = true;
  QString texts[7];
  for (int b = 1; b <= 7; ++b) texts[b - 1] = form.box(b)->text();
  form.ViewTransport->trigger();
  form.ViewConductivity->trigger();
  form.PageControl1->setCurrentWidget(form.TabSheet6);
  const auto shootAll = [&](const QString& sample) {
    const std::pair<QWidget*, const char*> pages[] = {
        {form.MobilitySheet, "mobility"}, {form.ResistivitySheet, "resistivity"}, {form.HallSheet, "hall"}};
    for (const auto& [page, name] : pages) {
      form.TransportPages->setCurrentWidget(page);
      ok = save(form, "view-transport-" + sample + "-" + name) && ok;
    }
  };
  form.MaterialGermanium->trigger();
  form.N2->trigger();
  for (const auto& [box, text] : {std::pair{1, "1e14"}, {5, "77"}, {6, "500"}, {7, "1"}}) {
    form.box(box)->setText(QString::fromLatin1(text));
  }
  form.Button1Click(nullptr);
  shootAll("germanium");
  form.MaterialSilicon->trigger();
  form.N2->trigger();
  form.RadioGroup1->item(AcceptorsOnly)->click();
  for (const auto& [box, text] : {std::pair{3, "1e15"}, {5, "200"}, {6, "700"}, {7, "1"}}) {
    form.box(box)->setText(QString::fromLatin1(text));
  }
  form.Button1Click(nullptr);
  shootAll("p-silicon");
  form.RadioGroup1->item(DonorsAndAcceptors)->click();
  for (int b = 1; b <= 7; ++b) form.box(b)->setText(texts[b - 1]);
  form.ViewConductivity->trigger();
  form.ViewTransport->trigger();
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  return ok;
}

}  // namespace npc
