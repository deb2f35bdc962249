#pragma once
// Writing a file so that nothing the user had is ever lost: the new content is either wholly
// in place or the old file is untouched.
#include <string>
#include <string_view>

namespace npc {

struct FileWriteResult {
  bool ok = false;
  std::string errorText;  // empty when ok; a Japanese sentence naming the file and the reason

  explicit operator bool() const { return ok; }
};

// Writes `bytes` as the file at `path` (creating it or replacing it). Never leaves a half-written
// or emptied file: the bytes go to a new temporary file in the same folder, are flushed to the
// disk and the temporary file is then renamed over the target; on any failure it is removed and
// an existing target keeps its old content. Fails, among others, for an empty path, a path in a
// missing folder, a folder that may not be written, a folder as the target, and an existing
// file that may not be written (also when running as root: a file without any write permission
// bit counts as read-only). A replaced file keeps its permission bits; a symbolic link stays a
// link and its target file is replaced.
FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes);

// A short Japanese reason for an errno value of a failed file operation ("フォルダがありません").
// `reading` picks the wording for a file being read rather than written.
std::string fileErrorReason(int error, bool reading);

}  // namespace npc
