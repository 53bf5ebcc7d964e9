/*
 * Runs the window tests under a single QApplication, on the offscreen platform unless the
 * environment already names one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <sstream>

#include "window_test_support.h"

namespace quorvel::testing {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace quorvel::testing

int main(int argc, char** argv) {
  // This must precede QApplication, whose constructor loads the platform plugin.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
