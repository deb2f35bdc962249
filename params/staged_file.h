#pragma once
// The pieces the writers of atomic_file.cpp are made of: following a path's symbolic links to
// the file a write replaces, the new file staged beside it until it is put in place, and the
// signals that wait while files are put in place.
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "params/atomic_file.h"

namespace npc::detail {

// Where a path leads once its symbolic links are followed as the writers follow them.
struct ResolvedTarget {
  std::string target;  // the file a write replaces or creates
  std::string folder;  // the target's folder ("." for a bare name)
  bool exists = false;
  struct stat info {};  // the target's, when it exists
  std::string reason;   // empty when the path can be followed; else why not
  bool linkRefused = false;  // the reason is another user's link in a shared folder
};

// Follows the symbolic links of the path's last name one by one (lstat, readlink), so that a
// link stays a link and the file it names is replaced. A link in a sticky folder that every
// user may write is followed only when it belongs to this process's user or to the folder's
// owner: the kernel's rule for such links (fs.protected_symlinks), which never applies here
// because the kernel is not the one following them. A missing target is no failure.
ResolvedTarget resolveTarget(const std::string& path);

// A new file written and flushed beside the file it is to replace, not yet in place. Unnamed
// (O_TMPFILE) where the filesystem allows, else a temporary file `.npcalc-save-*`. Whatever way
// the write ends, what is left of the staged file goes with the object: its descriptor is
// closed and a temporary name it still has is removed.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes `bytes` as a new file beside the file `path` leads to, with that file's owner and
  // permissions (a new file's from the file-creation mask), and flushes it to the disk. Refuses
  // a target that is not a regular file or may not be written. On failure nothing is left.
  FileWriteResult stage(const std::string& path, std::string_view bytes);

  // Creates (unnamed where possible) a new empty file in the target's folder and removes it
  // again: whether a write there could begin. Links are followed as stage() follows them.
  FileWriteResult probe(const std::string& path);

  // Puts the staged file in place: a new target is linked as it is where the file is unnamed;
  // otherwise the file gets a fresh temporary name and is renamed over the target, SIGINT,
  // SIGTERM and SIGHUP waiting between the two. On failure the staged file is gone and the
  // target is as it was.
  FileWriteResult putInPlace();

  // Closes the descriptor and removes a temporary name the file still has.
  void discard();

  const std::string& path() const { return path_; }
  const ResolvedTarget& resolved() const { return resolved_; }

 private:
  FileWriteResult failure(int error);  // discards the staged file
  FileWriteResult resolve(const std::string& path);
  bool create();          // false with errno set
  bool linkUnnamedTo(const std::string& name);  // false with errno set
  bool takeTemporaryName();  // false with errno set

  std::string path_;       // as the caller named it, for the messages
  ResolvedTarget resolved_;
  int fd_ = -1;            // open while the file is unnamed (and until it is put in place)
  bool unnamed_ = false;
  std::string temporary_;  // the file's temporary name, while it has one
};

// Holds SIGINT, SIGTERM and SIGHUP back for the calling thread while the object lives; a signal
// sent meanwhile is delivered once the previous mask is restored.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_{};
  bool held_ = false;
};

// The test conditions' step check: true (errno set to the injected error) when this run of
// `step` is the one to fail.
bool injectedFailure(WriteStep step);

}  // namespace npc::detail
