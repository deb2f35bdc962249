#pragma once
// Every message box of the program goes through MessageBoxes. Each message is described once in
// session/messages.h (caption, buttons, icon); the application shows it with QMessageBox, tests
// script the answers.
#include <QString>

#include <deque>
#include <string>
#include <vector>

#include "session/messages.h"

class QWidget;

namespace npc {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // OK/Cancel, caption "お知らせ", no icon. True for OK.
  bool consent(const std::string& text);
  // One OK button, the application title as caption.
  void inform(const std::string& text);
  // Yes/No with Yes the default, no icon. True for Yes.
  bool yesNo(const std::string& text, const std::string& caption);
  // One OK button, no icon.
  void warning(const std::string& text, const std::string& caption);
  // The exception's message with errorBoxText()'s full stop, the error icon, one OK, the
  // application title as caption.
  void errorBox(const std::string& message);
  // The stop icon, one OK, the program file's name as caption. During a sweep the session's
  // math reports come with 中止 as well (MessageBoxButtons::OkStop): false for 中止.
  void mathReport(const std::string& text);

  // Every box: control characters in its texts made visible, then presented. True for OK or Yes.
  bool show(const MessageBoxRequest& request);

 protected:
  // Shows the box modally and returns true for OK or Yes.
  virtual bool present(const MessageBoxRequest& request) = 0;

};

// The boxes on screen, owned by the given window (none before the main window exists).
class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

 protected:
  bool present(const MessageBoxRequest& request) override;

 private:
  QWidget* owner_;
};

// For tests: records every box and answers its questions from a queue, then with the default
// answer. A box with one OK, and a math report with 中止, is answered OK.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  void queueAnswer(bool answer) { answers_.push_back(answer); }
  void setDefaultAnswer(bool answer) { defaultAnswer_ = answer; }
  const std::vector<MessageBoxRequest>& shown() const { return shown_; }
  void forget() { shown_.clear(); }

 protected:
  bool present(const MessageBoxRequest& request) override;

 private:
  std::vector<MessageBoxRequest> shown_;
  std::deque<bool> answers_;
  bool defaultAnswer_ = true;
};

// The program file's name without its folder ("npcalc").
QString programFileName();
// The application title: the program file's name without its folder and without everything
// from its first '.' on, every letter after the first in lower case ("NPCALC.EXE" -> "Npcalc").
QString applicationTitle();
// The same rule for a given file name or path.
QString applicationTitleFor(const QString& programPath);

}  // namespace npc
