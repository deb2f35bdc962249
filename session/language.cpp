/*
 * Settles which Language applies from a name, the environment or the command line.
 * takeLanguageOption recognises only the names languageOfName knows, while languageOfEnvironment
 * matches a prefix.
 */
#include "session/language.h"

namespace npc {

std::optional<Language> languageOfName(const std::string& name) {
  if (name == "ja") return Language::Japanese;
  if (name == "en") return Language::English;
  return std::nullopt;
}

Language languageOfEnvironment(const EnvironmentLookup& environment) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (!value) continue;
    std::string setting = value;
    if (std::string(name) == "LANGUAGE") setting = setting.substr(0, setting.find(':'));
    if (setting.empty()) continue;
    // Only the start is compared, so "en_US.UTF-8" gives English, while "C" or "de_DE" gives
    // Japanese without a look at the later variables.
    return setting.rfind("en", 0) == 0 ? Language::English : Language::Japanese;
  }
  return Language::Japanese;
}

LanguageOption takeLanguageOption(const std::vector<std::string>& args) {
  LanguageOption option;
  const std::string prefix = "--lang=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    if (args[i] == "--lang") {
      if (i + 1 == args.size()) {
        option.error = "--lang needs a language: ja or en";
        continue;
      }
      // Takes the next argument whatever it looks like: in "--lang --csv" the name is "--csv",
      // which ends in the error and not in remaining.
      name = args[++i];
    } else if (args[i].rfind(prefix, 0) == 0) {
      name = args[i].substr(prefix.size());
    } else {
      option.remaining.push_back(args[i]);
      continue;
    }
    option.language = languageOfName(name);
    if (!option.language) option.error = "unknown language '" + name + "' for --lang: ja or en";
  }
  return option;
}

}  // namespace npc
