// Writing a file so that it is either wholly replaced or left as it was.
#include "params/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>

#include "numbers/translation.h"
#include "params/staged_file.h"

namespace npc {

namespace fs = std::filesystem;

std::string fileErrorReason(int error, bool reading) {
  switch (error) {
    case ENOENT:
      return reading ? translate("Files", "ファイルがありません") : translate("Files", "フォルダがありません");
    case ENOTDIR:
      return translate("Files", "パスの途中にフォルダでない名前があります");
    case EACCES:
    case EPERM:
      return reading ? translate("Files", "読み取りが許可されていません") : translate("Files", "書き込みが許可されていません");
    case EROFS:
      return translate("Files", "読み取り専用のファイルシステムです");
    case ENOSPC:
    case EDQUOT:
      return translate("Files", "ディスクの空きが足りません");
    case EFBIG:
      return translate("Files", "ファイルサイズの上限を超えます");
    case EMFILE:
    case ENFILE:
      return translate("Files", "開いているファイルが多すぎます");
    case ENAMETOOLONG:
      return translate("Files", "名前が長すぎます");
    case ELOOP:
      return translate("Files", "シンボリックリンクが多すぎるか循環しています");
    case EISDIR:
      return translate("Files", "フォルダです");
    default:
      return std::generic_category().message(error);
  }
}

std::string notRegularFileReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? fileErrorReason(EISDIR, false) : translate("Files", "通常のファイルではありません");
}

std::string noFileNameReason() { return translate("Files", "ファイル名が指定されていません"); }

FileWriteResult writeFailure(const std::string& path, const std::string& reason) {
  return {false, substitute(translate("Files", "ファイル「%1」に保存できませんでした（%2）。"), {path, reason})};
}

namespace {

// The file of a descriptor, as the messages name it.
std::string descriptorName(int fd) {
  switch (fd) {
    case 0:
      return translate("Files", "標準入力");
    case 1:
      return translate("Files", "標準出力");
    case 2:
      return translate("Files", "標準エラー出力");
    default:
      return substitute(translate("Files", "開いているファイル（記述子%1）"), {std::to_string(fd)});
  }
}

// A target that is the very file behind one of the program's own descriptors.
std::string sameFileReason(int fd) {
  return substitute(translate("Files", "%1と同じファイルです"), {descriptorName(fd)});
}

// Makes a folder's new entries durable too (best effort).
void syncFolder(const std::string& folder) {
  if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The old file of a target, kept while the files written together are renamed into place:
// inside a folder of its own beside the target, so that its name is free and it can be renamed
// back over the target. Removed with the object, unless putting it back failed: then it stays
// where it is, the one copy of the user's file.
class KeptFile {
 public:
  KeptFile() = default;
  ~KeptFile() {
    if (folder_.empty()) return;
    if (!leftForTheUser_) ::unlink(file_.c_str());
    ::rmdir(folder_.c_str());  // fails while the file is left in it
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Keeps the target's present file: a hard link (the very file, its owner and permissions), or
  // a copy (`asCopy`, or where the filesystem has no hard links). No file there: nothing kept,
  // and no failure. Returns false with errno set.
  bool keep(const std::string& target, const std::string& targetFolder, bool asCopy) {
    std::string folder = (fs::path(targetFolder) / ".npcalc-keep-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return false;
    folder_ = std::move(folder);
    file_ = (fs::path(folder_) / "old").string();
    if (!asCopy && ::link(target.c_str(), file_.c_str()) == 0) return true;
    int error = errno;
    if (asCopy || error != ENOENT) {
      std::error_code copyError;
      if (fs::copy_file(target, file_, copyError)) return true;
      error = copyError.value();
    }
    ::unlink(file_.c_str());  // a copy begun
    ::rmdir(folder_.c_str());
    folder_.clear();
    errno = error;
    return error == ENOENT;  // nothing there to keep
  }

  bool holdsOldFile() const { return !folder_.empty(); }

  // Renames the old file back over the target.
  void putBack(const std::string& target) {
    if (::rename(file_.c_str(), target.c_str()) != 0) leftForTheUser_ = true;
  }

 private:
  std::string folder_;  // empty when there was no old file to keep
  std::string file_;
  bool leftForTheUser_ = false;
};

// Exclusive locks (flock) on the folders of a set's targets, so that two writers of the same set,
// in this program or another run of it, replace it one after the other. Taken in the order of
// device and inode, each folder once, so that writers of overlapping sets never wait for each
// other. A folder that cannot be opened or locked is written unlocked: the lock only orders
// writers, it guards no file.
class FolderLocks {
 public:
  explicit FolderLocks(const std::vector<detail::StagedFile>& staged) {
    for (const detail::StagedFile& file : staged) {
      const int fd = ::open(file.resolved().folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      struct stat info {};
      if (fd < 0) continue;
      if (::fstat(fd, &info) != 0) {
        ::close(fd);
        continue;
      }
      folders_.push_back({info.st_dev, info.st_ino, fd});
    }
    std::sort(folders_.begin(), folders_.end(), [](const Folder& a, const Folder& b) {
      return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    });
    const auto same = [](const Folder& a, const Folder& b) { return a.device == b.device && a.inode == b.inode; };
    for (std::size_t i = 1; i < folders_.size(); ++i) {
      if (same(folders_[i], folders_[i - 1])) ::close(std::exchange(folders_[i].fd, -1));
    }
    std::size_t kept = 0;
    for (const Folder& folder : folders_) {
      if (folder.fd >= 0) folders_[kept++] = folder;
    }
    folders_.resize(kept);
    for (const Folder& folder : folders_) {
      while (::flock(folder.fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLocks() {
    for (const Folder& folder : folders_) ::close(folder.fd);  // closing releases the lock
  }
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  // Makes the folders' new entries durable (best effort).
  void syncFolders() const {
    for (const Folder& folder : folders_) ::fsync(folder.fd);
  }

 private:
  struct Folder {
    dev_t device;
    ino_t inode;
    int fd;
  };
  std::vector<Folder> folders_;
};

// Discards the staged files when it goes: before the signals are let through, so that a
// signal arriving after a failed commit finds no temporary file.
struct StagedFilesDiscarded {
  std::vector<detail::StagedFile>& staged;
  ~StagedFilesDiscarded() {
    for (detail::StagedFile& file : staged) file.discard();
  }
};

// The staged files renamed into place, all or none, with the folders locked.
FileWriteResult commitTogether(std::vector<detail::StagedFile>& staged, const detail::WriteTogetherHooks& hooks) {
  // Declared in this order, the kept files go first, then the staged files, and only then are
  // the signals let through.
  const detail::SignalsHeld held;
  const StagedFilesDiscarded discarded{staged};
  std::vector<KeptFile> kept(staged.size());
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const detail::ResolvedTarget& resolved = staged[i].resolved();
    if (!kept[i].keep(resolved.target, resolved.folder, hooks.keepOldFilesAsCopies))
      return writeFailure(staged[i].path(), fileErrorReason(errno, false));
  }
  if (hooks.beforeRenaming) hooks.beforeRenaming();

  for (std::size_t i = 0; i < staged.size(); ++i) {
    const FileWriteResult result = staged[i].putInPlace();  // removes its staged file on failure
    if (!result) {
      // Put back what was replaced, newest first (a target named twice gets its oldest file),
      // and remove the files that were created.
      for (std::size_t j = i; j-- > 0;) {
        if (kept[j].holdsOldFile()) {
          kept[j].putBack(staged[j].resolved().target);
        } else {
          ::unlink(staged[j].resolved().target.c_str());
        }
      }
      return result;
    }
    if (hooks.afterRenaming) hooks.afterRenaming(i);
  }
  return {true, {}};
}

}  // namespace

FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
  detail::StagedFile staged;
  if (FileWriteResult result = staged.stage(path, bytes); !result) return result;
  const std::string folder = staged.resolved().folder;
  FileWriteResult result = staged.putInPlace();
  if (result) syncFolder(folder);
  return result;
}

namespace detail {

FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files,
                                   const WriteTogetherHooks& hooks) {
  std::vector<StagedFile> staged(files.size());  // what is left of them goes with them
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (FileWriteResult result = staged[i].stage(files[i].path, files[i].bytes); !result) return result;
  }
  const FolderLocks locks(staged);
  FileWriteResult result = commitTogether(staged, hooks);
  if (result) locks.syncFolders();
  return result;
}

}  // namespace detail

FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files) {
  return detail::writeFilesTogether(files, {});
}

std::string replacementRefusal(const std::string& path, const std::vector<int>& descriptors) {
  const auto refusal = [&path](const std::string& reason) {
    return writeFailure(path, reason).errorText;
  };
  if (path.empty()) return refusal(noFileNameReason());
  // The links as the writers follow them: one they would refuse is refused here too.
  const detail::ResolvedTarget resolved = detail::resolveTarget(path);
  if (resolved.linkRefused) return refusal(resolved.reason);
  // stat() follows every link, the kernel's own too: /dev/stdout leads through /proc/self/fd/1
  // to whatever the output goes to, a pipe or a file.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (std::string reason = notRegularFileReason(info.st_mode); !reason.empty())
      return refusal(reason);
    for (const int fd : descriptors) {
      struct stat open {};
      if (::fstat(fd, &open) == 0 && open.st_dev == info.st_dev && open.st_ino == info.st_ino)
        return refusal(sameFileReason(fd));
    }
    return {};
  }
  if (errno != ENOENT) return refusal(fileErrorReason(errno, false));

  // Nothing there yet, or a link to nothing: the file will be created where the links lead,
  // in a folder that must exist.
  if (!resolved.reason.empty()) return refusal(resolved.reason);
  if (!fs::path(resolved.target).has_filename()) return refusal(noFileNameReason());
  if (::stat(resolved.folder.c_str(), &info) != 0) return refusal(fileErrorReason(errno, false));
  if (!S_ISDIR(info.st_mode)) return refusal(fileErrorReason(ENOTDIR, false));
  return {};
}

std::string stagingRefusal(const std::string& path) {
  detail::StagedFile staged;
  return staged.probe(path).errorText;
}

}  // namespace npc
