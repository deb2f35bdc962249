/*
 * Builds the message boxes as plain MessageBoxRequest values and the texts that go into them;
 * nothing here shows a box. Each builder fixes the kind, buttons and icon and takes the caption
 * from a translated text, the caller, or the program name, which applicationTitleOf may first turn
 * into a title. That title needs characters rather than bytes, hence the small UTF-8 decoder and
 * encoder at the top. Control characters are left alone by the builders, except in
 * mathReportCountsMessage; visibleMessage replaces them in a finished request.
 */
#include "session/messages.h"

#include <locale.h>
#include <wctype.h>

#include <new>

#include "numbers/number_text.h"

namespace npc {

namespace {

// The lower-case form of one Unicode character by the C library's Unicode tables (the
// locale-independent C.UTF-8 locale, so the user's language plays no part).
char32_t lowerCase(char32_t c) {
  // Created on the first call and kept for the rest of the program. It is null where the system
  // has no C.UTF-8 locale, and then only A to Z are lowered.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (c < 0x80 || !unicode) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode));
}

// Expects a code point up to 0x10FFFF, as decodeUtf8 delivers, and checks nothing itself. É
// (U+00C9) takes the second branch: 0xC9 >> 6 is 3, giving 0xC3, and the low six bits are 9,
// giving 0x89.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of the well-formed UTF-8 character at text[i] and its code point; 0 for a byte
// that does not start one (such a byte is kept as it is).
std::size_t decodeUtf8(const std::string& text, std::size_t i, char32_t& c) {
  // Through unsigned char, because a plain char may be signed: a lead byte such as 0xC3 would then
  // be negative and pass the test below 0x80.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  std::size_t length;
  char32_t minimum;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values beyond Unicode. The bytes C0 AF decode to 0x2F,
  // below the minimum 0x80 for two bytes, so the result is 0. By then c has been written, so
  // callers may use it only when the length is not 0.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// A count with thousands separators ("6,143"): a long sweep counts into the millions. Every digit
// exact (a number pattern would round beyond 18 digits).
std::string countWithThousandsSeparators(unsigned long long count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the digits still to come, this one included, are a
    // multiple of three. For 6143 that holds at i = 1 (4 - 1 = 3), giving "6,143"; i > 0 keeps 123
    // from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kThousandsSeparator;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string applicationTitleOf(const std::string& programName) {
  // Without a '.', find gives npos and substr keeps the whole name; a name that starts with '.'
  // gives an empty title.
  const std::string name = programName.substr(0, programName.find('.'));
  std::string title;
  title.reserve(name.size());
  // The first character stays as it is; the rest go to lower case.
  for (std::size_t i = 0, index = 0; i < name.size(); ++index) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(name, i, c);
    if (length == 0) {
      title += name[i++];
      // The loop still advances index here, so a malformed byte at the front counts as the first
      // character and the letter after it is lowered.
      continue;
    }
    appendUtf8(title, index == 0 ? c : lowerCase(c));
    i += length;
  }
  return title;
}

std::string buttonCaption(MessageBoxAnswer answer) {
  switch (answer) {
    case MessageBoxAnswer::Cancel: return translate("Buttons", "キャンセル");
    case MessageBoxAnswer::Yes: return translate("Buttons", "はい");
    case MessageBoxAnswer::No: return translate("Buttons", "いいえ");
    case MessageBoxAnswer::Stop: return translate("Buttons", "中止");
    // Ok arrives here, as would any value without a case of its own.
    default: return translate("Buttons", "OK");
  }
}

MessageBoxRequest consentMessage(const std::string& text) {
  return {MessageBoxKind::Consent, translate("Messages", "お知らせ"), text, MessageBoxButtons::OkCancel, MessageBoxIcon::None};
}

MessageBoxRequest informMessage(const std::string& text, const std::string& programName) {
  return {MessageBoxKind::Inform, applicationTitleOf(programName), text, MessageBoxButtons::Ok, MessageBoxIcon::None};
}

MessageBoxRequest yesNoMessage(const std::string& text, const std::string& caption) {
  return {MessageBoxKind::YesNo, caption, text, MessageBoxButtons::YesNo, MessageBoxIcon::None};
}

MessageBoxRequest warningMessage(const std::string& text) { return warningMessage(text, warningCaption()); }

MessageBoxRequest warningMessage(const std::string& text, const std::string& caption) {
  return {MessageBoxKind::Warning, caption, text, MessageBoxButtons::Ok, MessageBoxIcon::None};
}

MessageBoxRequest errorMessage(const std::string& message, const std::string& programName) {
  return {MessageBoxKind::Error, applicationTitleOf(programName), errorBoxText(message), MessageBoxButtons::Ok,
          MessageBoxIcon::Error};
}

MessageBoxRequest mathReportMessage(const std::string& text, const std::string& programName, bool canStop) {
  // The caption is the program file's name unchanged, unlike errorMessage, which shortens it to
  // the title.
  return {MessageBoxKind::MathReport, programName, text, canStop ? MessageBoxButtons::OkStop : MessageBoxButtons::Ok,
          MessageBoxIcon::Error};
}

MessageBoxRequest mathReportCountsMessage(const std::vector<CountedMathReport>& counted, const std::string& programName) {
  std::string lines;
  for (const CountedMathReport& report : counted) {
    // One line: the window's boxes and the batch mode's lines show a line break as ␊.
    if (!lines.empty()) lines += translate("Messages", "、");
    // Each text is made visible before it is joined, so a line break inside a report cannot split
    // the message. An empty list gives an empty text.
    lines += substitute(translate("Messages", "%1 がさらに %2 回"),
                        {withVisibleControlCharacters(report.text), countWithThousandsSeparators(report.notShown)});
  }
  return {MessageBoxKind::Inform, withVisibleControlCharacters(programName), lines, MessageBoxButtons::Ok,
          MessageBoxIcon::None};
}

MessageBoxRequest visibleMessage(MessageBoxRequest message) {
  message.caption = withVisibleControlCharacters(message.caption);
  message.text = withVisibleControlCharacters(message.text);
  return message;
}

std::string exceptionMessage(const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to reach the type behind an exception_ptr. The pointer must not be
    // null.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.message();
  } catch (const std::bad_alloc&) {
    return translate("Messages", "メモリが足りません");
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return translate("Messages", "不明なエラーが起きました");
  }
}

std::string tooManyTemperaturesText(unsigned long long temperatures, bool counted, unsigned long long neededMegabytes,
                                    unsigned long long availableMegabytes) {
  // The patterns differ only in the 約 ("about") before %1, which marks an estimated number of
  // temperatures.
  const std::string pattern =
      counted ? translate("Messages",
                          "温度の点が多すぎるため計算しません（%1 点、結果を保持するのに約 %2 MB 必要ですが、使えるメモリは約 "
                          "%3 MB です）。増加幅を大きくするか、バッチモード（npcalc --csv）を使ってください")
              : translate("Messages",
                          "温度の点が多すぎるため計算しません（約 %1 点、結果を保持するのに約 %2 MB 必要ですが、使えるメモリは約 "
                          "%3 MB です）。増加幅を大きくするか、バッチモード（npcalc --csv）を使ってください");
  return substitute(pattern, {std::to_string(temperatures), std::to_string(neededMegabytes),
                              std::to_string(availableMegabytes)});
}

std::string sweepProgressText(double lastT, unsigned long long published, unsigned long long total) {
  return substitute(translate("Messages", "計算中です。温度 %1 K まで（%2 / %3 点）"),
                    {formatNumber(lastT, FloatFormat::ffGeneral, 8, 4), std::to_string(published), std::to_string(total)});
}

std::string saveFailedText(const std::string& writeErrorText) {
  // With no reason given, the fixed sentence stands alone, without a trailing space.
  return writeErrorText.empty() ? saveFailedText() : saveFailedText() + " " + writeErrorText;
}

std::string saveSkippedText(const std::string& path) {
  return substitute(
      translate("Messages", "入力が数値として読めなかったため、「%1」には保存しませんでした（ファイルはそのままです）。"),
      {path});
}

}  // namespace npc
