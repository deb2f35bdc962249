// Writing a file so that it is either wholly replaced or left as it was.
#include "params/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "numbers/translation.h"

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

// An existing target that may not be written.
std::string readOnlyFileReason() { return translate("Files", "読み取り専用のファイルです"); }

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

// The permission bits that a newly created file gets from the process's file-creation mask.
mode_t newFilePermissions() {
  mode_t mask = 022;
  bool known = false;
  if (std::ifstream status("/proc/self/status"); status) {
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Umask:", 0) == 0) {
        mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        known = true;
        break;
      }
    }
  }
  if (!known) {  // kernels before 4.7: read the mask by setting it
    mask = ::umask(022);
    ::umask(mask);
  }
  return static_cast<mode_t>(0666 & ~mask);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Follows symbolic links so that a link stays a link and the file it names is replaced.
// Returns false with errno set when the path cannot be examined (a missing target is fine).
bool resolveTarget(const std::string& path, std::string& target, bool& exists, struct stat& info) {
  target = path;
  for (int depth = 0;; ++depth) {
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
      exists = false;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return true;
    }
    if (depth >= 40) {
      errno = ELOOP;
      return false;
    }
    std::error_code error;
    const fs::path link = fs::read_symlink(target, error);
    if (error) {
      errno = error.value();
      return false;
    }
    target = link.is_absolute() ? link.string() : (fs::path(target).parent_path() / link).string();
  }
}

// A new file written and flushed beside the file it is to replace, not yet in place.
struct StagedFile {
  std::string path;       // as the caller named it, for the messages
  std::string target;     // the file the rename replaces: symbolic links followed
  std::string temporary;  // the staged file, in the target's folder
  fs::path folder;
  bool targetExists = false;
};

// Writes `bytes` to a new temporary file beside the target, with the target's owner and
// permissions, and flushes it to the disk. On failure nothing is left behind.
FileWriteResult stageFile(const std::string& path, std::string_view bytes, StagedFile& staged) {
  staged.path = path;
  if (path.empty()) return writeFailure(path, noFileNameReason());

  struct stat info {};
  if (!resolveTarget(path, staged.target, staged.targetExists, info))
    return writeFailure(path, fileErrorReason(errno, false));
  if (staged.targetExists) {
    if (std::string reason = notRegularFileReason(info.st_mode); !reason.empty())
      return writeFailure(path, reason);
    // rename() would replace a read-only file; and root may write any file, so a file without
    // any write permission bit counts as read-only for everyone.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(staged.target.c_str(), W_OK) != 0) {
      return writeFailure(path, readOnlyFileReason());
    }
  }
  const fs::path targetPath(staged.target);
  if (!targetPath.has_filename()) return writeFailure(path, noFileNameReason());
  staged.folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");

  staged.temporary = (staged.folder / ".npcalc-save-XXXXXX").string();
  const int fd = ::mkostemp(staged.temporary.data(), O_CLOEXEC);
  if (fd < 0) return writeFailure(path, fileErrorReason(errno, false));

  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(staged.temporary.c_str());
    return writeFailure(path, fileErrorReason(error, false));
  };
  if (staged.targetExists) {
    // Keep the owner (possible only for root or the owner itself) and the permission bits.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Not a reason to fail: the new file then belongs to this process's user.
    }
    ::fchmod(fd, info.st_mode & 07777);
  } else {
    ::fchmod(fd, newFilePermissions());
  }
  if (!writeAll(fd, bytes)) return abandon(errno);
  if (::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(staged.temporary.c_str());
    return writeFailure(path, fileErrorReason(error, false));
  }
  return {true, {}};
}

// Renames the staged file over its target. On failure the staged file is removed and the
// target is as it was.
FileWriteResult putInPlace(const StagedFile& staged) {
  if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
    const int error = errno;
    ::unlink(staged.temporary.c_str());
    return writeFailure(staged.path, fileErrorReason(error, false));
  }
  // Make the new directory entry durable too (best effort).
  if (const int folderFd = ::open(staged.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return {true, {}};
}

// The old file of a target, kept while the files written together are renamed into place:
// inside a folder of its own beside the target, so that its name is free and it can be renamed
// back over the target.
struct KeptFile {
  std::string folder;  // empty when there was no old file to keep
  std::string file;
};

// Keeps the target's present file: a hard link (the very file, its owner and permissions), or a
// copy (`asCopy`, or where the filesystem has no hard links). Returns false with errno set.
bool keepOldFile(const StagedFile& staged, bool asCopy, KeptFile& kept) {
  std::string folder = (staged.folder / ".npcalc-keep-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return false;
  const std::string file = (fs::path(folder) / "old").string();
  bool done = !asCopy && ::link(staged.target.c_str(), file.c_str()) == 0;
  if (!done) {
    std::error_code error;
    done = fs::copy_file(staged.target, file, error);
    if (!done) {
      ::rmdir(folder.c_str());
      errno = error.value();
      return false;
    }
  }
  kept = {folder, file};
  return true;
}

void removeKeptFile(const KeptFile& kept) {
  if (kept.folder.empty()) return;
  ::unlink(kept.file.c_str());
  ::rmdir(kept.folder.c_str());
}

}  // namespace

FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
  StagedFile staged;
  if (FileWriteResult result = stageFile(path, bytes, staged); !result) return result;
  return putInPlace(staged);
}

namespace detail {

FileWriteResult writeFilesTogether(const std::vector<FileToWrite>& files,
                                   const WriteTogetherHooks& hooks) {
  std::vector<StagedFile> staged(files.size());
  std::vector<KeptFile> kept(files.size());
  // Before anything is renamed: the staged files and the kept old files go again.
  const auto giveUp = [&](std::size_t count, const FileWriteResult& failure) {
    for (std::size_t i = 0; i < count; ++i) {
      ::unlink(staged[i].temporary.c_str());
      removeKeptFile(kept[i]);
    }
    return failure;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (FileWriteResult result = stageFile(files[i].path, files[i].bytes, staged[i]); !result)
      return giveUp(i, result);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (staged[i].targetExists && !keepOldFile(staged[i], hooks.keepOldFilesAsCopies, kept[i])) {
      if (errno == ENOENT) continue;  // gone meanwhile: nothing to put back
      return giveUp(files.size(), writeFailure(files[i].path, fileErrorReason(errno, false)));
    }
  }
  if (hooks.beforeRenaming) hooks.beforeRenaming();

  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileWriteResult result = putInPlace(staged[i]);  // removes its staged file on failure
    if (result) continue;
    // Put back what was replaced, newest first (a target named twice gets its oldest file),
    // and remove the files that were created.
    for (std::size_t j = i; j-- > 0;) {
      if (kept[j].folder.empty()) {
        ::unlink(staged[j].target.c_str());
      } else if (::rename(kept[j].file.c_str(), staged[j].target.c_str()) == 0) {
        ::rmdir(kept[j].folder.c_str());
      }  // else the old file stays in its folder beside the target: lost it is not
    }
    for (std::size_t j = i + 1; j < files.size(); ++j) ::unlink(staged[j].temporary.c_str());
    for (std::size_t j = i; j < files.size(); ++j) removeKeptFile(kept[j]);
    return result;
  }
  for (const KeptFile& old : kept) removeKeptFile(old);
  return {true, {}};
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
  std::string target;
  bool exists = false;
  if (!resolveTarget(path, target, exists, info)) return refusal(fileErrorReason(errno, false));
  const fs::path targetPath(target);
  if (!targetPath.has_filename()) return refusal(noFileNameReason());
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  if (::stat(folder.c_str(), &info) != 0) return refusal(fileErrorReason(errno, false));
  if (!S_ISDIR(info.st_mode)) return refusal(fileErrorReason(ENOTDIR, false));
  return {};
}

}  // namespace npc
