#pragma once
// Writing a file so that nothing the user had is ever lost: the new content is either wholly
// in place or the old file is untouched.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace npc {

struct FileWriteResult {
  bool ok = false;
  std::string errorText;  // empty when ok; a sentence naming the file and the reason, in the
                          // user's language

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

// One of several files to write together: its path and its new content.
struct FileToWrite {
  std::string path;
  std::string_view bytes;
};

// Writes several files so that either all of them are replaced or none is (the three pictures of
// one run never end up mixed with those of another). Each file is first staged as
// writeFileAtomically stages it, and nothing is renamed unless every file is staged; the first
// failure there is the result, and nothing is left behind. Then the existing files are kept under
// temporary names in their folders (hard links to the very files, or copies where a filesystem
// has no hard links) and the staged files renamed into place. Should a rename fail, the files
// already replaced get their old files back, files newly created are removed, and the result
// carries that rename's failure. Messages as writeFileAtomically's, naming the file that failed.
FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files);

// Why the file at `path` may not be replaced by a file this program writes, as a sentence in the
// user's language naming the file; empty when it may. Refused: a path that leads (after symbolic links,
// the system's own such as /dev/stdout included) to anything but a regular file, and a path that
// leads to the very file (device and inode) that stands behind one of `descriptors`: the batch
// mode passes its standard output and error, so that `--save /dev/stdout > res.csv` never
// replaces the file receiving its output. A missing file in an existing folder may be created; a
// missing folder gives its reason as writeFileAtomically does. Whether the file may be written
// is left to the writing.
std::string replacementRefusal(const std::string& path, const std::vector<int>& descriptors);

// Why a file of this type cannot be read or replaced as a file ("フォルダです", or
// "通常のファイルではありません" for a FIFO, device or socket); empty for a regular file.
std::string notRegularFileReason(mode_t mode);

// A short reason for an errno value of a failed file operation ("フォルダがありません"), in the
// user's language. `reading` picks the wording for a file being read rather than written.
std::string fileErrorReason(int error, bool reading);

// The reason for an empty path ("ファイル名が指定されていません").
std::string noFileNameReason();

// The failure to save `path` for `reason`: "ファイル「path」に保存できませんでした（reason）。".
FileWriteResult writeFailure(const std::string& path, const std::string& reason);

namespace detail {
// writeFilesTogether with what its tests need: `beforeRenaming` runs once every file is staged
// and the old ones are kept, and `keepOldFilesAsCopies` keeps them as a filesystem without hard
// links has to.
struct WriteTogetherHooks {
  std::function<void()> beforeRenaming;
  bool keepOldFilesAsCopies = false;
};
FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files,
                                   const WriteTogetherHooks& hooks);
}  // namespace detail

}  // namespace npc
