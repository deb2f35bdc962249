#pragma once
// The exceptions of the program. Every command handler catches Exception and shows its
// message in the error box; nothing else is caught.
#include <exception>
#include <string>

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
    return EConvertError("'" + text + "' は浮動小数点数ではありません");
  }
};

// Floating-point faults that the model treats as errors (underflow and inexact stay silent).
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("浮動小数点数のオーバーフロー") {}
};
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("0 による浮動小数点数除算") {}
};
class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception("不正な浮動小数点数演算命令") {}
};

}  // namespace npc
