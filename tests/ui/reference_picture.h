#pragma once
// A window's picture against one of the committed reference pictures of its starting size
// (tests/ui/reference/<name>.png, written by test_reference_pictures.cpp): the first differing
// pixel when they differ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <string>

#ifndef NPCALC_REFERENCE_DIR
#define NPCALC_REFERENCE_DIR "tests/ui/reference"
#endif

namespace npc::testing {

// The first pixel at which two pictures differ, or "" when they are the same.
inline std::string firstDifference(const QImage& shown, const QImage& expected) {
  if (shown.size() != expected.size()) {
    return "size " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " instead of " +
           std::to_string(expected.width()) + "x" + std::to_string(expected.height());
  }
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != expected.pixel(x, y)) {
        return "first differing pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return {};
}

inline QImage pictureOf(QWidget& window) {
  QApplication::processEvents();
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline void expectLooksLikeReference(QWidget& window, const char* name) {
  const QString path = QDir(QStringLiteral(NPCALC_REFERENCE_DIR)).filePath(QString::fromUtf8(name) + ".png");
  const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull()) << "no reference picture " << path.toStdString();
  EXPECT_EQ(firstDifference(pictureOf(window), reference), "") << name;
}

}  // namespace npc::testing
