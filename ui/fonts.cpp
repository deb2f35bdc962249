#include "ui/fonts.h"

#include <QStringList>

namespace npc {

void installFontSubstitutions() {
  // QFont::insertSubstitutions skips names that are already in the list, so a second call
  // changes nothing.
  QFont::insertSubstitutions(kGothicFamily, {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
  QFont::insertSubstitutions(kMinchoFamily, {QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP"),
                                             QStringLiteral("Noto Sans CJK JP")});
}

QFont pixelFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace npc
