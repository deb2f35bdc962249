#pragma once
// An output stream's bytes written straight to a file descriptor (the program's standard output).
#include <streambuf>

namespace npc {

// Writes with write(2) as the bytes come, with no buffer of its own: the batch mode hands over
// whole rows some 64 KiB at a time. Every byte handed over goes out, or the write fails and
// every later one fails too (a stream made from it goes bad, errno says why).
//
// A failed write leaves whole lines where it can. When the descriptor is a regular file written
// at its end (`> file`, `>> file`) that the write left ending inside a line (a file size limit
// reached mid-row: EFBIG; a full disk: ENOSPC), the file is cut back to the end of its last
// whole line, and sputn counts only what stands: the characters handed over up to that line's
// end. A pipe or a terminal cannot take bytes back: there sputn counts what went out, and a
// count that ends inside a line says that the line stands partly written.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override { return failed_ ? -1 : 0; }

 private:
  // After a failed write: the count of this call's characters that stand once a regular file
  // has been cut back to its last whole line; `written` where it cannot be.
  std::streamsize cutBackToLastWholeLine(std::streamsize written);

  int fd_;
  int errno_ = 0;
  bool failed_ = false;
  long long afterLastNewline_ = 0;  // characters written since the last '\n' went out
};

}  // namespace npc
