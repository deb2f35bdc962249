#pragma once
// The exceptions of the program. Every command handler catches Exception and shows its
// message in the error box; nothing else is caught.
#include <exception>
#include <string>

#include "numbers/translation.h"

namespace npc {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number: "'<text>' は浮動小数点数ではありません".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  static EConvertError notANumber(const std::string& text) {
    return EConvertError(substitute(translate("Errors", "'%1' は浮動小数点数ではありません"), {text}));
  }
};

// Floating-point faults that the model treats as errors (underflow and inexact stay silent).
class EOverflow : public Exception {
 public:
  EOverflow() : Exception(translate("Errors", "浮動小数点数のオーバーフロー")) {}
};
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception(translate("Errors", "0 による浮動小数点数除算")) {}
};
class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception(translate("Errors", "不正な浮動小数点数演算命令")) {}
};

// The error box's text for an exception's message: a full stop is added unless the message is
// empty or its last character does not sort after '.' by character code. A character of more
// than one byte always sorts after it: "abc" -> "abc.", "終了" -> "終了.", "(x)" and "1.0 " stay
// as they are.
inline std::string errorBoxText(const std::string& message) {
  // The last byte stands for the last character: a byte of a multi-byte UTF-8 character is at
  // least 0x80 and so always sorts after '.'.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

// A message as the user sees it: control characters (a newline or a NUL byte typed into a box
// or standing in a file's name) become their Unicode control pictures ("␊", "␀", "␉"), so that
// a message stays on one line and nothing in it is invisible. Everything else stays as it is.
inline std::string withVisibleControlCharacters(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {  // U+2400 + c, and U+2421 for DEL, in UTF-8
      shown += "\xE2\x90";
      shown += static_cast<char>(c == 0x7f ? 0xA1 : 0x80 + c);
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace npc
