#pragma once
// The measured data's screenshots: points of a sample beside the model on the n chart and on the
// resistivity chart, a slope read off them with its activation energy and reading, and a fit of
// ND, NA and ΔED to them with its residuals, each saved
// through `save` under its name ("measured-electrons"). The window's boxes, views and data sets
// are as they were afterwards.
#include <QString>

#include <functional>

class QWidget;
class TForm1;

namespace npc {

bool renderMeasuredData(TForm1& form, const std::function<bool(QWidget&, const QString&)>& save);

}  // namespace npc
