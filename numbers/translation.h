#pragma once
// The program's texts in the user's language, without Qt. Texts are written in Japanese where
// they are used, as one whole sentence each with %1, %2, ... for the pieces that vary:
//
//   substitute(translate("Files", "ファイル「%1」を開けませんでした（%2）。"), {path, reason})
//
// lupdate finds every translate("Context", "text") call and lists the text in
// translations/npcalc_en.ts. A front end that shows another language installs a translator
// (the window and the batch mode with --lang en install Qt's); without one every text is the
// Japanese it is written as, byte for byte.
//
// Where a text is written: the Qt-free layers keep no catalogue of texts. Each text is written
// once, in the file whose code raises it, under a name of its own: a function that gives the
// text and does nothing else (consentText(), regimeName(regime), fileErrorReason(errno)), or a
// table of NPC_TRANSLATE_NOOP literals that such a function translates. A text that other files
// show is declared in its file's header; one that only its own file shows stands at the top of
// that file's .cpp. Code that does other work calls the name and never spells a text in its
// body, so a file's texts are found together: where its header declares them or where its .cpp
// begins. The exception classes carry their own messages (numbers/errors.h); session/messages.*
// holds the message boxes the commands show (kind, caption, buttons) and the session's texts in
// them. The window's own texts are ui/'s, marked with tr().
#include <initializer_list>
#include <string>
#include <string_view>

namespace npc {

// Returns the text for (context, source) in the user's language; source itself when the
// translator has nothing for it.
using TextTranslator = std::string (*)(const char* context, const char* source);

inline TextTranslator& installedTextTranslator() {
  static TextTranslator translator = nullptr;
  return translator;
}

// Installs the translator (nullptr: the Japanese texts as written). Install it before any
// command runs: it is read, not guarded, by every thread.
inline void installTextTranslator(TextTranslator translator) { installedTextTranslator() = translator; }

// The text for source, a literal that lupdate finds, in the user's language.
inline std::string translate(const char* context, const char* source) {
  const TextTranslator translator = installedTextTranslator();
  return translator ? translator(context, source) : std::string(source);
}

// A text marked for lupdate where it is written and translated where it is used.
#define NPC_TRANSLATE_NOOP(context, source) source

// pattern with %1 to %9 replaced by the arguments, in one pass: an argument that contains "%2"
// stays as it is. A %n without its argument stays as written.
inline std::string substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < arguments.size()) {
        text += *(arguments.begin() + index);
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

}  // namespace npc
