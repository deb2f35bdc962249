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

namespace npc {

std::string fileErrorReason(int error, bool reading) {
  switch (error) {
    case ENOENT:
      return reading ? "ファイルがありません" : "フォルダがありません";
    case ENOTDIR:
      return "パスの途中にフォルダでない名前があります";
    case EACCES:
    case EPERM:
      return reading ? "読み取りが許可されていません" : "書き込みが許可されていません";
    case EROFS:
      return "読み取り専用のファイルシステムです";
    case ENOSPC:
    case EDQUOT:
      return "ディスクの空きが足りません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ELOOP:
      return "シンボリックリンクが多すぎるか循環しています";
    case EISDIR:
      return "フォルダです";
    default:
      return std::generic_category().message(error);
  }
}

namespace {

FileWriteResult writeFailure(const std::string& path, const std::string& reason) {
  return {false, "ファイル「" + path + "」に保存できませんでした（" + reason + "）。"};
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
  namespace fs = std::filesystem;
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

}  // namespace

FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  if (path.empty()) return writeFailure(path, "ファイル名が指定されていません");

  std::string target;
  bool exists = false;
  struct stat info {};
  if (!resolveTarget(path, target, exists, info))
    return writeFailure(path, fileErrorReason(errno, false));
  if (exists) {
    if (S_ISDIR(info.st_mode)) return writeFailure(path, "フォルダです");
    if (!S_ISREG(info.st_mode)) return writeFailure(path, "通常のファイルではありません");
    // rename() would replace a read-only file; and root may write any file, so a file without
    // any write permission bit counts as read-only for everyone.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(target.c_str(), W_OK) != 0) {
      return writeFailure(path, "読み取り専用のファイルです");
    }
  }
  const fs::path targetPath(target);
  if (!targetPath.has_filename()) return writeFailure(path, "ファイル名が指定されていません");
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");

  std::string temporaryName = (folder / ".npcalc-save-XXXXXX").string();
  const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
  if (fd < 0) return writeFailure(path, fileErrorReason(errno, false));

  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporaryName.c_str());
    return writeFailure(path, fileErrorReason(error, false));
  };
  if (exists) {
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
    ::unlink(temporaryName.c_str());
    return writeFailure(path, fileErrorReason(error, false));
  }
  if (::rename(temporaryName.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporaryName.c_str());
    return writeFailure(path, fileErrorReason(error, false));
  }
  // Make the new directory entry durable too (best effort).
  if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return {true, {}};
}

}  // namespace npc
