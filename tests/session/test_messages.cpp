// The messages and captions both front ends show.
#include <gtest/gtest.h>

#include <new>
#include <system_error>

#include "session/messages.h"

namespace npc {
namespace {

TEST(ApplicationTitle, FirstCharacterKeptTheRestInLowerCaseUnicodeIncluded) {
  struct Case {
    const char* program;
    const char* title;
  };
  const Case cases[] = {
      {"npcalc", "npcalc"},
      {"NPCALC.EXE", "Npcalc"},
      {"NPCALCÉ", "Npcalcé"},        // a letter beyond ASCII goes to lower case too
      {"ÉCOLE.bin", "École"},        // and one at the start stays
      {"ΣΟΦΙΑ", "Σοφια"},
      {".hidden", ""},
      {"A\xFF\xC3Z", "A\xFF\xC3z"},  // bytes that are not UTF-8 stay; the letters after them go down
      {"𝐀BC", "𝐀bc"},              // a character of four bytes counts as one
  };
  for (const auto& c : cases) EXPECT_EQ(applicationTitleOf(c.program), c.title) << c.program;
}

TEST(Messages, EveryExceptionHasAMessage) {
  const auto messageOf = [](auto exception) { return exceptionMessage(std::make_exception_ptr(exception)); };
  EXPECT_EQ(messageOf(EConvertError::notANumber("x")), "'x' は浮動小数点数ではありません");
  EXPECT_EQ(messageOf(std::bad_alloc()), "メモリが足りません");
  EXPECT_NE(messageOf(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))).find(
                "unavailable"),
            std::string::npos);
  EXPECT_EQ(exceptionMessage(std::make_exception_ptr(42)), "不明なエラーが起きました");
}

TEST(Messages, ShownWithControlCharactersVisible) {
  const MessageBoxRequest shown = visibleMessage(errorMessage("'a\nb' は浮動小数点数ではありません", "npcalc"));
  EXPECT_EQ(shown.text, "'a␊b' は浮動小数点数ではありません.");
  EXPECT_EQ(shown.icon, MessageBoxIcon::Error);
  EXPECT_EQ(visibleMessage(shown).text, shown.text);  // showing twice changes nothing
}

TEST(Messages, TheCountsOfMathReportsNotShownOneLineForEachText) {
  const MessageBoxRequest counts =
      mathReportCountsMessage({{"expl: OVERFLOW error", 6143}, {"pow: DOMAIN error", 1234567}, {"a\nb", 1}}, "npcalc");
  EXPECT_EQ(counts.kind, MessageBoxKind::Inform);
  EXPECT_EQ(counts.caption, "npcalc");  // the math reports' caption
  EXPECT_EQ(counts.buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(counts.icon, MessageBoxIcon::None);
  // The lines apart by a newline; a control character within a report's text made visible.
  EXPECT_EQ(counts.text,
            "expl: OVERFLOW error がさらに 6,143 回、pow: DOMAIN error がさらに 1,234,567 回、a␊b がさらに 1 回");
  EXPECT_EQ(mathReportCountsMessage({{"x", 999}}, "npcalc").text, "x がさらに 999 回");
  EXPECT_EQ(mathReportCountsMessage({{"x", 18446744073709551615ull}}, "npcalc").text,
            "x がさらに 18,446,744,073,709,551,615 回");
}

}  // namespace
}  // namespace npc
