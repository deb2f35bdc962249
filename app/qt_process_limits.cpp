/*
 * Checks that enough descriptors can be opened, and replaces Qt's message handler with one that
 * ends the program on a fatal message. The handler can run on any thread, so what it reads is
 * atomic.
 */
#include "app/qt_process_limits.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/descriptors.h"

namespace npc {

std::string descriptorShortage(std::uint64_t more) {
  const DescriptorRoom room = makeRoomForDescriptors(more);
  if (room.enough()) return {};
  return "too few file descriptors: " + std::to_string(room.allowed) + " allowed, " + std::to_string(room.needed) +
         " needed";
}

namespace {

std::atomic<const char*> fatalLead{""};
// Qt's own handler, which the shown messages go to (Qt returns it as the previous handler).
std::atomic<QtMessageHandler> qtHandler{nullptr};

[[noreturn]] void endWithLine(const QString& message) {
  QByteArray line = QByteArray(fatalLead.load()) + message.toLocal8Bit();
  line.replace('\n', ' ');
  line += '\n';
  // write may take only part of the line, so the rest is sent again; an interrupted call is
  // retried, any other failure gives up. _exit then skips static destructors and exit handlers.
  for (qsizetype at = 0; at < line.size();) {
    const ssize_t written = ::write(2, line.constData() + at, static_cast<std::size_t>(line.size() - at));
    if (written > 0) {
      at += written;
    } else if (!(written < 0 && errno == EINTR)) {
      break;
    }
  }
  ::_exit(1);
}

void showOthers(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) endWithLine(message);
  if (const QtMessageHandler shown = qtHandler.load()) shown(type, context, message);
}

void dropOthers(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) endWithLine(message);
}

}  // namespace

void endOnQtFatalMessages(const char* lead, OtherQtMessages others) {
  // Stored before the handler is installed, so that the first fatal message already has its lead.
  fatalLead.store(lead);
  const QtMessageHandler previous = qInstallMessageHandler(others == OtherQtMessages::Shown ? showOthers : dropOthers);
  // On a second call the previous handler is one of these two; keeping it would make showOthers
  // call itself without end.
  if (previous != showOthers && previous != dropOthers) qtHandler.store(previous);
}

}  // namespace npc
