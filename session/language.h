#pragma once
// The language the program speaks: Japanese, its own, or English. Decided once at the start:
// by --lang ja|en where it is given, otherwise by the environment the way gettext programs read
// it. The window follows the environment; the batch mode stays Japanese unless --lang says
// otherwise, so that scripts that read its header row and messages keep working.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace npc {

enum class Language { Japanese, English };

// "ja" or "en"; nothing for any other name.
std::optional<Language> languageOfName(const std::string& name);

// The first of LANGUAGE (its first colon-separated entry), LC_ALL, LC_MESSAGES and LANG that is
// set and not empty decides: English when it starts with "en", Japanese otherwise (and when none
// is set). environment returns a variable's value, nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;
Language languageOfEnvironment(const EnvironmentLookup& environment);

// The command line without its --lang option ("--lang en", "--lang=en"; the last one counts),
// and the language it names. An unknown language or a missing value gives an error text.
struct LanguageOption {
  std::optional<Language> language;
  std::vector<std::string> remaining;
  std::string error;  // empty when the option was well formed or absent
};
LanguageOption takeLanguageOption(const std::vector<std::string>& args);

}  // namespace npc
