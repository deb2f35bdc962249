#pragma once
// The size of a saved chart picture, asked for after its file name: width and height in pixels,
// offered at the chart's size on the screen. Tests answer it with a script.
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace npc {

class PictureSizeDialog {
 public:
  // The sizes a picture may have, in pixels along either side.
  static constexpr int kSmallestSide = 100;
  static constexpr int kLargestSide = 8000;

  // Shows the modal dialog offering `offered` (brought within the limits); the size confirmed,
  // or nothing after Cancel.
  std::optional<QSize> ask(QWidget* parent, QSize offered) const;

  // When set, answers instead of showing the dialog: a size, or nothing for Cancel.
  std::function<std::optional<QSize>(QSize offered)> scriptedAnswer;
};

}  // namespace npc
