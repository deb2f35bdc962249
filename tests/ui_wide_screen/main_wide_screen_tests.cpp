// GUI tests on an offscreen screen of 1920x1080 (the offscreen platform's own is 800x800, too
// narrow for a window beside the main window): the platform reads its screens from a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("npcalc-wide-screen-" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080}]})";
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str());
  QApplication app(argc, argv);
  std::filesystem::remove(config);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
