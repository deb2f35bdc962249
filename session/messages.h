#pragma once
// The message boxes the commands show, whatever the front end: the window puts them in its
// message boxes, the batch mode writes them as lines on the error stream. Here are each box's
// kind, caption, buttons and icon, the captions of the buttons, the message of an exception that
// ends a command, the session's own texts in them (Exit's question, Save's failure, a sweep of
// more temperatures than memory holds, --save skipped), a sweep's progress and the program's
// version. The texts that other files raise are written where they are raised
// (numbers/translation.h says where).
#include <exception>
#include <string>
#include <vector>

#include "numbers/errors.h"  // errorBoxText, withVisibleControlCharacters
#include "numbers/translation.h"

namespace npc {

enum class MessageBoxKind {
  Consent,     // OK/Cancel, caption "お知らせ"
  Inform,      // the simple message box, captioned with the application title
  YesNo,       // Exit's question
  Warning,     // one OK, a caption of its own
  Error,       // the error box of an exception that left a command
  MathReport,  // the math library's error report, captioned with the program file's name
};
// OkStop: a math report of a running sweep, OK (the default, also for Escape) and 中止, which
// stops the sweep as the progress dialog's 中止 does.
enum class MessageBoxButtons { Ok, OkCancel, YesNo, OkStop };
// A button of a message, and the answer it gives.
enum class MessageBoxAnswer { Ok, Cancel, Yes, No, Stop };
// The caption of a button, as every front end names it: "OK", "キャンセル", "はい", "いいえ",
// "中止" (the window on its buttons, the batch mode in the line that says how it answered).
std::string buttonCaption(MessageBoxAnswer answer);
enum class MessageBoxIcon { None, Error };

// One message to show: texts in UTF-8.
struct MessageBoxRequest {
  MessageBoxKind kind;
  std::string caption;
  std::string text;
  MessageBoxButtons buttons;
  MessageBoxIcon icon;
};

// The application title for a program file name (the name without its folder): without
// everything from the first '.' on, every character after the first in lower case, Unicode
// letters included ("NPCALC.EXE" -> "Npcalc", "NPCALCÉ" -> "Npcalcé", "npcalc" -> "npcalc").
std::string applicationTitleOf(const std::string& programName);

// The messages, with the captions the program gives them. programName is the program file's
// name without its folder.
MessageBoxRequest consentMessage(const std::string& text);
MessageBoxRequest informMessage(const std::string& text, const std::string& programName);
MessageBoxRequest yesNoMessage(const std::string& text, const std::string& caption);
// Without a caption: the warning caption ("警告").
MessageBoxRequest warningMessage(const std::string& text);
MessageBoxRequest warningMessage(const std::string& text, const std::string& caption);
// The error box of an exception's message (errorBoxText's full stop added).
MessageBoxRequest errorMessage(const std::string& exceptionMessage, const std::string& programName);
// canStop: reported during a sweep, the box offers 中止 next to OK (MessageBoxButtons::OkStop).
MessageBoxRequest mathReportMessage(const std::string& text, const std::string& programName, bool canStop = false);

// A math report's text and how many times a run did not show it (past the first ones).
struct CountedMathReport {
  std::string text;
  unsigned long long notShown = 0;
};
// The message at the end of a run that counted reports instead of showing them: an information
// message under the math reports' caption, one line for each text ("expl: OVERFLOW error がさらに
// 6,143 回"), the lines apart by '\n'. Its control characters are made visible already, each
// line's on its own: show it as it is.
MessageBoxRequest mathReportCountsMessage(const std::vector<CountedMathReport>& counted, const std::string& programName);

// A message as it is shown: control characters made visible in caption and text.
MessageBoxRequest visibleMessage(MessageBoxRequest message);

// The message of any exception that ends a command: our own exceptions' messages, and a
// sentence for the ones the platform raises (memory exhausted, a thread that cannot start).
std::string exceptionMessage(const std::exception_ptr& error);

// The program's version, as the version dialog and --version show it.
inline const std::string kVersionNumber = "1.0";

// Fixed texts of the commands, in the user's language.
// The chart's command that saves its picture (its context menu; the window asks for the file
// and the size, the screenshots name it when they save one that way).
inline std::string savePictureCommandText() { return translate("Messages", "画像を保存…"); }
inline std::string warningCaption() { return translate("Messages", "警告"); }
inline std::string saveFailedText() { return translate("Messages", "ファイルが開けませんでした。"); }
// Save's warning when the file could not be written: the system's sentence, then the writing's
// own sentence naming the file and the reason (FileWriteResult::errorText), after a space. Not on
// a line of its own: every front end makes a line end in a message visible (as ␊), and the batch
// mode keeps each message on one line.
std::string saveFailedText(const std::string& writeErrorText);
inline std::string exitQuestion() { return translate("Messages", "終了してよろしいですか"); }
inline std::string exitCaption() { return translate("Messages", "終了"); }

// A sweep the window would have to hold more rows of than memory allows, refused before
// anything is cleared. `counted`: the number of temperatures is exact, not estimated.
std::string tooManyTemperaturesText(unsigned long long temperatures, bool counted, unsigned long long neededMegabytes,
                                    unsigned long long availableMegabytes);

// The progress of a running sweep: the last temperature published and how many of how many.
std::string sweepProgressText(double lastT, unsigned long long published, unsigned long long total);

// The batch mode's --save after a run stopped by a box text that is not a number.
std::string saveSkippedText(const std::string& path);

}  // namespace npc
