#pragma once
// What the model choices' texts share (model_choices.h, transport_choices.h): a choice named by
// its key on the command line and in the file, a dialog's box text read as a number, and the
// refusal of one that is not.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace npc {

// The choice whose key (keys[i], in the enum's order) is `key`; nothing for any other text.
template <class Choice, std::size_t N>
std::optional<Choice> choiceOfKey(const std::array<std::string, N>& keys, const std::string& key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (keys[i] == key) return static_cast<Choice>(i);
  }
  return std::nullopt;
}

// The text-to-number conversion of the input boxes, stored as a double; nothing on a text that
// is not a number or beyond a double.
std::optional<double> numberOfText(const std::string& text);

// "label：'text' は数値ではありません。"
std::string notANumberRefusal(const std::string& label, const std::string& text);

}  // namespace npc
