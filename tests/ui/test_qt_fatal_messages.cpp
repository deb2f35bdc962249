// A fatal message of Qt ends the program with one line and status 1, never by an abort (Qt
// aborts once the handler returns); the other messages are shown or dropped as asked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGlobal>

#include <string>

#include "app/qt_process_limits.h"

namespace npc {
namespace {

TEST(QtFatalMessages, EndTheProgramWithOneLineAndStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the tests' application has threads
  for (const OtherQtMessages others : {OtherQtMessages::Shown, OtherQtMessages::Dropped}) {
    EXPECT_EXIT(
        {
          endOnQtFatalMessages("npcalc: lead: ", others);
          qWarning("a remark");
          qFatal("the plugin\nfailed");
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::EndsWith("npcalc: lead: the plugin failed\n"),
                         others == OtherQtMessages::Shown
                             ? ::testing::Matcher<const std::string&>(::testing::HasSubstr("a remark\n"))
                             : ::testing::Not(::testing::HasSubstr("a remark"))));
  }
}

}  // namespace
}  // namespace npc
