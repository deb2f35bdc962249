#pragma once
// Qt started within what the system gives the process: the descriptors it needs first, and its
// fatal messages ended in one line.
#include <cstdint>
#include <string>

namespace npc {

// Descriptors Qt takes beyond those open at its start, with room to spare. Measured on Linux: the
// window takes about 10 (its event loops' wakeups, the display's connection, the icon cache) and
// a file dialog a few more; the offscreen pictures of the batch mode about 6. Below these, GLib
// ends the program by SIGTRAP ("Creating pipes for GWakeup") or Qt's platform plugin fails.
inline constexpr std::uint64_t kWindowDescriptors = 64;
inline constexpr std::uint64_t kPictureDescriptors = 32;

// Empty when `more` descriptors can be opened beyond those open now (the soft limit raised if it
// must be); else why not, as "too few file descriptors: 12 allowed, 67 needed".
std::string descriptorShortage(std::uint64_t more);

// What becomes of Qt's messages other than the fatal ones.
enum class OtherQtMessages { Shown, Dropped };

// From now on a fatal message of Qt is one line on stderr, `lead` and then the message, and the
// program ends with status 1: Qt aborts once the handler of a fatal message returns, which leaves
// a core and no word in the shell, so the handler ends the program itself. The other messages
// are shown as Qt shows them, or dropped (the batch mode's error stream carries its own messages
// only). `lead` must live as long as the program.
void endOnQtFatalMessages(const char* lead, OtherQtMessages others);

}  // namespace npc
