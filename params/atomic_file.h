#pragma once
// Writing a file so that nothing the user had is ever lost: the new content is either wholly
// in place or the old file is untouched.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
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
// or emptied file: the bytes go to a new file in the target's folder, are flushed to the disk and
// only then put in place. Where the filesystem has unnamed files (O_TMPFILE) the new file has no
// name until it is linked: a process killed while writing leaves nothing; elsewhere it is a
// temporary file named `.npcalc-save-*`. A new target is linked in place as it is; an existing
// one is replaced by a rename from a fresh temporary name (a link cannot replace a file), SIGINT,
// SIGTERM and SIGHUP waiting meanwhile. On any failure the new file goes again and an existing
// target keeps its old content. Fails, among others, for an empty path, a path in a missing
// folder, a folder that may not be written, a full or read-only filesystem, a file larger than
// the process may write (EFBIG, once SIGXFSZ is ignored), a folder as the target, and an
// existing file that may not be written (also when running as root: a file without any write
// permission bit counts as read-only). A replaced file keeps its permission bits; a symbolic link
// stays a link and its target file is replaced, except a link that another user has put into a
// shared folder (see replacementRefusal).
FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes);

// One of several files to write together: its path and its new content.
struct FileToWrite {
  std::string path;
  std::string_view bytes;
};

// Writes several files so that either all of them are replaced or none is (the three pictures of
// one run never end up mixed with those of another). Each file is first staged as
// writeFileAtomically stages it, and nothing is renamed unless every file is staged; the first
// failure there is the result, and nothing is left behind. Then, holding an exclusive lock
// (flock) on each target folder, taken folder by folder in the order of device and inode so that
// two writers never wait for each other, the existing files are kept under temporary names in
// their folders (hard links to the very files, or copies where a filesystem has no hard links)
// and the staged files renamed into place. Should a rename fail, the files already replaced get
// their old files back, files newly created are removed, and the result carries that rename's
// failure. From the first file kept to the last temporary name removed, SIGINT, SIGTERM and
// SIGHUP wait (for the calling thread): a signal then arrives when the set is wholly new or
// wholly old. Two programs writing the same set one after the other leave the set of the one
// that came last, never a mix. Messages as writeFileAtomically's, naming the file that failed.
FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files);

// Why the file at `path` may not be replaced by a file this program writes, as a sentence in the
// user's language naming the file; empty when it may. Refused: a path that leads (after symbolic links,
// the system's own such as /dev/stdout included) to anything but a regular file, and a path that
// leads to the very file (device and inode) that stands behind one of `descriptors`: the batch
// mode passes its standard output and error, so that `--save /dev/stdout > res.csv` never
// replaces the file receiving its output. Refused too, as the writers refuse it: a symbolic
// link, anywhere in a chain of links, that lies in a sticky folder every user may write (/tmp)
// and belongs neither to this process's user nor to the folder's owner. Another user may have
// planted it there to make this program replace a file of ours; the kernel's own guard of such
// links (fs.protected_symlinks) never sees them, as the writers follow links themselves. A
// missing file in an existing folder may be created; a missing folder gives its reason as
// writeFileAtomically does. Whether the file may be written is left to the writing.
std::string replacementRefusal(const std::string& path, const std::vector<int>& descriptors);

// Why a file may not be written at `path` at all, found before a long run rather than after it:
// creates (and removes at once) the new file a write would stage in the target's folder, after
// following the symbolic links as the writers do. The sentence writeFailure gives for that
// failure (a read-only filesystem, a folder without write access, a missing folder, a refused
// link), or empty. An existing file that may not be written is left to the writing.
std::string stagingRefusal(const std::string& path);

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
// and the old ones are kept, `afterRenaming` after each file is put in place (its index), both
// inside the commit (the folders locked, the signals waiting); and `keepOldFilesAsCopies` keeps
// the old files as a filesystem without hard links has to.
struct WriteTogetherHooks {
  std::function<void()> beforeRenaming;
  std::function<void(std::size_t)> afterRenaming;
  bool keepOldFilesAsCopies = false;
};
FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files,
                                   const WriteTogetherHooks& hooks);

// The steps of writing a file at which the system may refuse: creating the new file (unnamed or
// named), writing its bytes, flushing them to the disk, linking an unnamed file to a name, and
// renaming it over its target.
enum class WriteStep { Create, Write, Flush, Link, Rename };

// Conditions that tests give every writer, so that a full or read-only filesystem, a quota or a
// file size limit is seen without one: the `occurrence`-th time (counted from when the
// conditions were set) that `failingStep` runs, it fails with `error` instead; and
// `withoutUnnamedFiles` stages named temporary files as a filesystem without O_TMPFILE has to.
// Putting old files back after a failed rename is never made to fail.
struct WriteConditions {
  std::optional<WriteStep> failingStep;
  int error = 0;
  int occurrence = 1;
  bool withoutUnnamedFiles = false;
};

// Sets the conditions for every later write until the object goes, then restores the plain
// ones. For tests only: the conditions are read, not guarded, by whatever thread writes.
class ScopedWriteConditions {
 public:
  explicit ScopedWriteConditions(const WriteConditions& conditions);
  ~ScopedWriteConditions();
  ScopedWriteConditions(const ScopedWriteConditions&) = delete;
  ScopedWriteConditions& operator=(const ScopedWriteConditions&) = delete;
};
}  // namespace detail

}  // namespace npc
