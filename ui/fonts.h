#pragma once
// The two Japanese type faces the windows ask for by name, and the free fonts that stand in
// for them on Linux.
#include <QFont>
#include <QString>

namespace npc {

// The proportional Gothic (sans-serif) face used by the main window and the version dialog.
inline const QString kGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
// The proportional Mincho (serif) face.
inline const QString kMinchoFamily = QStringLiteral("ＭＳ Ｐ明朝");

// Registers, once per process, the stand-ins for the two faces:
//   Gothic -> IPAPGothic, then Noto Sans CJK JP
//   Mincho -> IPAPMincho, then Noto Serif CJK JP, then Noto Sans CJK JP
// The IPA P fonts have the same advances as the faces they replace, so texts keep their widths.
// Call it right after the QApplication exists and before the first window is built: a font that
// was resolved earlier stays in Qt's font cache with its earlier match. Calling it again is
// harmless.
void installFontSubstitutions();

// A font of the given family with its character height in pixels (the windows are laid out in
// pixels at 96 dpi), regular unless bold or italic is asked for.
QFont pixelFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

}  // namespace npc
