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

}  // namespace
}  // namespace npc
