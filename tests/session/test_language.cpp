// The language the program speaks: the --lang option and the environment's rule.
#include <gtest/gtest.h>

#include <map>

#include "numbers/translation.h"
#include "session/language.h"

namespace npc {
namespace {

// The cases fix the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first one that is set and not
// empty decides alone, and a value that does not begin with "en" gives Japanese.
TEST(Language, EnvironmentDecidesByTheFirstVariableSetAndNotEmpty) {
  struct Case {
    const char* name;
    // A name absent from the map is an unset variable; a name mapped to "" is set but empty. Both
    // must be passed over.
    std::map<std::string, std::string> environment;
    Language language;
  };
  // With LANGUAGE ":ja" and LANG "en_US.UTF-8" the answer is English: the empty first entry passes
  // the choice on to LANG, not to the "ja" after the colon.
  const Case cases[] = {
      {"nothing set", {}, Language::Japanese},
      {"LANG English", {{"LANG", "en_US.UTF-8"}}, Language::English},
      {"LANG Japanese", {{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
      {"LANG C", {{"LANG", "C"}}, Language::Japanese},
      {"LANG German", {{"LANG", "de_DE.UTF-8"}}, Language::Japanese},
      {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
      {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::Japanese},
      {"LANGUAGE before LC_ALL", {{"LANGUAGE", "en"}, {"LC_ALL", "ja_JP.UTF-8"}}, Language::English},
      {"LANGUAGE's first entry only", {{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
      {"LANGUAGE's first entry English", {{"LANGUAGE", "en_US:ja"}}, Language::English},
      {"empty LANGUAGE skipped", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
      {"empty first entry skipped", {{"LANGUAGE", ":ja"}, {"LANG", "en_US.UTF-8"}}, Language::English},
      {"empty LC_ALL skipped", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
      {"only a prefix counts", {{"LANG", "ena"}}, Language::English},
      {"\"e\" is not English", {{"LANG", "e"}}, Language::Japanese},
  };
  for (const Case& c : cases) {
    // Answers as getenv does, with nullptr for an unset name, so the machine's own environment
    // cannot sway the result. The pointer returned belongs to the case's map, which outlives the
    // call.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(languageOfEnvironment(lookup), c.language) << c.name;
  }
}

TEST(Language, OptionIsTakenOutOfTheCommandLineWhereverItStands) {
  struct Case {
    std::vector<std::string> args;
    // Stays nullopt both when the option is absent and when its value is refused.
    std::optional<Language> language;
    std::vector<std::string> remaining;
    bool error;
  };
  // A refused value is still taken out: "--lang fr --csv" leaves just "--csv", with an error. When
  // the option is repeated, the last one wins.
  const Case cases[] = {
      {{"--csv", "--nd", "1e15"}, std::nullopt, {"--csv", "--nd", "1e15"}, false},
      {{"--lang", "en", "--csv"}, Language::English, {"--csv"}, false},
      {{"--csv", "--lang", "ja", "--yes"}, Language::Japanese, {"--csv", "--yes"}, false},
      {{"--lang=en", "file.n_p"}, Language::English, {"file.n_p"}, false},
      {{"--lang", "ja", "--lang", "en"}, Language::English, {}, false},
      {{"--lang", "fr", "--csv"}, std::nullopt, {"--csv"}, true},
      {{"--csv", "--lang"}, std::nullopt, {"--csv"}, true},
      {{"--lang="}, std::nullopt, {}, true},
  };
  for (const Case& c : cases) {
    const LanguageOption option = takeLanguageOption(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(option.language, c.language) << shown;
    EXPECT_EQ(option.remaining, c.remaining) << shown;
    // Compares whether there is an error text, not its wording.
    EXPECT_EQ(!option.error.empty(), c.error) << shown;
  }
}

TEST(Translation, ArgumentsAreSubstitutedInOnePass) {
  EXPECT_EQ(substitute("ファイル「%1」を開けませんでした（%2）。", {"a.n_p", "フォルダです"}),
            "ファイル「a.n_p」を開けませんでした（フォルダです）。");
  // The number picks the argument, so a translation may reorder them.
  EXPECT_EQ(substitute("%2 before %1", {"one", "two"}), "two before one");
  // An argument's own %2 is data, not a place for the next argument.
  EXPECT_EQ(substitute("%1 and %2", {"50%2", "x"}), "50%2 and x");
  // A % that is no place stays, and so does a place without its argument.
  EXPECT_EQ(substitute("100% of %1; %3; %", {"n"}), "100% of n; %3; %");
}

// The translator outlasts the call that installs it, so the first check needs none left over from
// an earlier test.
TEST(Translation, InstalledTranslatorIsAskedAndNoneLeavesTheSourceText) {
  EXPECT_EQ(translate("Run", "n形半導体"), "n形半導体");
  // Joins both arguments, so the result shows that context and source each arrive, in that order.
  installTextTranslator([](const char* context, const char* source) { return std::string(context) + "|" + source; });
  EXPECT_EQ(translate("Run", "n形半導体"), "Run|n形半導体");
  // Also keeps this translator from reaching tests that run later in the same process.
  installTextTranslator(nullptr);
  EXPECT_EQ(translate("Run", "n形半導体"), "n形半導体");
}

}  // namespace
}  // namespace npc
