/*
 * Characters reach write(2) through xsputn, overflow's single ones too. It counts those since the
 * last newline across calls and latches the first failure with its errno. That count then tells
 * cutBackToLastWholeLine how much to take off a regular file.
 */
#include "platform/descriptor_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace npc {

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize size) {
  if (failed_) {
    errno = errno_;
    return 0;
  }
  std::streamsize written = 0;
  while (written < size) {
    const ssize_t wrote = ::write(fd_, data + written, static_cast<std::size_t>(size - written));
    if (wrote > 0) {
      written += wrote;
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      failed_ = true;
      errno_ = wrote < 0 ? errno : EIO;  // a write of nothing, and no reason given
      break;
    }
  }
  // Searches only the bytes that went out; without a newline among them the open line grows, so 5
  // and then 3 characters make 8.
  if (const void* newline = ::memrchr(data, '\n', static_cast<std::size_t>(written))) {
    afterLastNewline_ = data + written - static_cast<const char*>(newline) - 1;
  } else {
    afterLastNewline_ += written;
  }
  if (!failed_) return written;
  const std::streamsize standing = cutBackToLastWholeLine(written);
  errno = errno_;  // the write's reason, not the cutting's
  return standing;
}

std::streamsize DescriptorOutput::cutBackToLastWholeLine(std::streamsize written) {
  if (afterLastNewline_ == 0) return written;
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return written;
  // Only at the file's end: a file written over in its middle (`1<> file`) keeps what follows.
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  // The last test keeps lineEnd from going negative.
  if (end < 0 || end != status.st_size || end < afterLastNewline_) return written;
  const off_t lineEnd = end - static_cast<off_t>(afterLastNewline_);
  if (::ftruncate(fd_, lineEnd) != 0) return written;
  ::lseek(fd_, lineEnd, SEEK_SET);
  const std::streamsize cut = afterLastNewline_;
  afterLastNewline_ = 0;
  // The line cut may have begun in earlier calls: with 10 written now, a cut of 4 leaves 6, but a
  // cut of 12 gives 0, not -2.
  return cut >= written ? 0 : written - cut;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  // An eof argument carries no character, so not_eof supplies a value that means success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return failed_ ? traits_type::eof() : traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

}  // namespace npc
