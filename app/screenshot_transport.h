#pragma once
// The transport views' screenshots: the mobility, resistivity and Hall charts of germanium
// (ND 1e14 cm^-3, 77 to 500 K) and of p-type silicon (NA 1e15 cm^-3 up to 700 K), each saved
// through `save` under its name ("view-transport-germanium-hall"). The window's boxes and views
// are as they were afterwards.
#include <QString>

#include <functional>

class QWidget;
class TForm1;

namespace npc {

bool renderTransportViews(TForm1& form, const std::function<bool(QWidget&, const QString&)>& save);

}  // namespace npc
