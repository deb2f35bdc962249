// Following a path to the file a write replaces, and staging the new file beside it.
#include "params/staged_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "numbers/translation.h"

namespace npc::detail {

namespace fs = std::filesystem;

namespace {

// An existing target that may not be written.
std::string readOnlyFileReason() { return translate("Files", "読み取り専用のファイルです"); }

// A link that another user may have planted in a shared folder, and that is not followed.
std::string plantedLinkReason(const std::string& link, const std::string& folder) {
  return substitute(translate("Files", "「%1」は他のユーザーのシンボリックリンクで、共有フォルダ「%2」にあるため、たどりません"),
                    {link, folder});
}

// ---- The conditions tests set --------------------------------------------------------------

WriteConditions& currentConditions() {
  static WriteConditions conditions;
  return conditions;
}

// How many more runs of the failing step succeed, plus one; 0 once it has failed.
int& runsUntilFailure() {
  static int runs = 0;
  return runs;
}

// ---- The system's particulars --------------------------------------------------------------

// The folder a file lies in, as the system is to be asked about it.
std::string folderOf(const std::string& file) {
  const fs::path path(file);
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// The folder as a message names it: the current folder by its full name.
std::string folderShown(const std::string& folder) {
  if (folder != ".") return folder;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  return error ? folder : current.string();
}

// A sticky folder that every user may write (/tmp): a link in it is followed only when it
// belongs to this process's user or to the folder's owner. Anyone could have put it there.
bool plantedByAnotherUser(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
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

// How an unnamed file gets its name: through its entry in /proc/self/fd, which any user may
// link; without /proc, by its descriptor itself (AT_EMPTY_PATH), which needs root's
// privilege. Neither: unnamed files are not used at all.
enum class UnnamedLinking { ThroughProc, ByDescriptor, Impossible };

UnnamedLinking unnamedLinking() {
  static const UnnamedLinking linking = ::access("/proc/self/fd", X_OK) == 0 ? UnnamedLinking::ThroughProc
                                        : ::geteuid() == 0                  ? UnnamedLinking::ByDescriptor
                                                                            : UnnamedLinking::Impossible;
  return linking;
}

// Six letters or digits for a fresh temporary name; a name taken already is simply tried again.
std::string randomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, 6> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) != static_cast<ssize_t>(noise.size())) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    auto mixed = static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(::getpid()) << 20);
    for (unsigned char& byte : noise) {
      byte = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  std::string suffix;
  for (const unsigned char byte : noise) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

// ---- The conditions tests set --------------------------------------------------------------

ScopedWriteConditions::ScopedWriteConditions(const WriteConditions& conditions) {
  currentConditions() = conditions;
  runsUntilFailure() = conditions.occurrence;
}

ScopedWriteConditions::~ScopedWriteConditions() {
  currentConditions() = {};
  runsUntilFailure() = 0;
}

bool injectedFailure(WriteStep step) {
  const WriteConditions& conditions = currentConditions();
  if (!conditions.failingStep || *conditions.failingStep != step || runsUntilFailure() <= 0) return false;
  if (--runsUntilFailure() != 0) return false;
  errno = conditions.error;
  return true;
}

// ---- Following the links -------------------------------------------------------------------

ResolvedTarget resolveTarget(const std::string& path) {
  ResolvedTarget resolved;
  resolved.target = path;
  const auto cannotFollow = [&resolved](int error) {
    resolved.reason = fileErrorReason(error, false);
    return resolved;
  };
  for (int depth = 0;; ++depth) {
    struct stat info {};
    if (::lstat(resolved.target.c_str(), &info) != 0) {
      if (errno != ENOENT) return cannotFollow(errno);
      break;  // created where the links lead
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved.exists = true;
      resolved.info = info;
      break;
    }
    if (depth >= 40) return cannotFollow(ELOOP);
    // Each link of a chain is judged in its own folder.
    const std::string folder = folderOf(resolved.target);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return cannotFollow(errno);
    if (plantedByAnotherUser(info, folderInfo)) {
      resolved.reason = plantedLinkReason(resolved.target, folderShown(folder));
      resolved.linkRefused = true;
      return resolved;
    }
    std::error_code error;
    const fs::path link = fs::read_symlink(resolved.target, error);
    if (error) return cannotFollow(error.value());
    resolved.target = link.is_absolute() ? link.string() : (fs::path(resolved.target).parent_path() / link).string();
  }
  resolved.folder = folderOf(resolved.target);
  return resolved;
}

// ---- The staged file -----------------------------------------------------------------------

FileWriteResult StagedFile::failure(int error) {
  discard();
  return writeFailure(path_, fileErrorReason(error, false));
}

FileWriteResult StagedFile::resolve(const std::string& path) {
  path_ = path;
  if (path.empty()) return writeFailure(path, noFileNameReason());
  resolved_ = resolveTarget(path);
  if (!resolved_.reason.empty()) return writeFailure(path, resolved_.reason);
  if (resolved_.exists) {
    if (std::string reason = notRegularFileReason(resolved_.info.st_mode); !reason.empty())
      return writeFailure(path, reason);
  }
  if (!fs::path(resolved_.target).has_filename()) return writeFailure(path, noFileNameReason());
  return {true, {}};
}

bool StagedFile::create() {
  if (injectedFailure(WriteStep::Create)) return false;
  if (!currentConditions().withoutUnnamedFiles && unnamedLinking() != UnnamedLinking::Impossible) {
    fd_ = ::open(resolved_.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      unnamed_ = true;
      return true;
    }
    // Not supported by this filesystem (or kernel): a named file instead. Any other error is
    // the folder's, and a named file would meet it too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  std::string name = (fs::path(resolved_.folder) / ".npcalc-save-XXXXXX").string();
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = std::move(name);
  return true;
}

FileWriteResult StagedFile::stage(const std::string& path, std::string_view bytes) {
  if (FileWriteResult result = resolve(path); !result) return result;
  if (resolved_.exists) {
    // rename() would replace a read-only file; and root may write any file, so a file without
    // any write permission bit counts as read-only for everyone.
    if ((resolved_.info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(resolved_.target.c_str(), W_OK) != 0) {
      return writeFailure(path, readOnlyFileReason());
    }
  }
  if (!create()) return failure(errno);
  if (resolved_.exists) {
    // Keep the owner (possible only for root or the owner itself) and the permission bits.
    if (::fchown(fd_, resolved_.info.st_uid, resolved_.info.st_gid) != 0) {
      // Not a reason to fail: the new file then belongs to this process's user.
    }
    ::fchmod(fd_, resolved_.info.st_mode & 07777);
  } else {
    ::fchmod(fd_, newFilePermissions());
  }
  // A file larger than the process may write fails here with EFBIG (SIGXFSZ ignored), as a
  // full disk fails with ENOSPC.
  if (injectedFailure(WriteStep::Write) || !writeAll(fd_, bytes)) return failure(errno);
  if (injectedFailure(WriteStep::Flush) || ::fsync(fd_) != 0) return failure(errno);
  if (!unnamed_) {  // a named file is complete: its descriptor may go
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return failure(errno);
  }
  return {true, {}};
}

FileWriteResult StagedFile::probe(const std::string& path) {
  if (FileWriteResult result = resolve(path); !result) return result;
  if (!create()) return failure(errno);
  discard();
  return {true, {}};
}

bool StagedFile::linkUnnamedTo(const std::string& name) {
  if (injectedFailure(WriteStep::Link)) return false;
  if (unnamedLinking() == UnnamedLinking::ThroughProc) {
    const std::string entry = "/proc/self/fd/" + std::to_string(fd_);
    return ::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  return ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool StagedFile::takeTemporaryName() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = (fs::path(resolved_.folder) / (".npcalc-save-" + randomSuffix())).string();
    if (linkUnnamedTo(name)) {
      temporary_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;  // errno is EEXIST
}

FileWriteResult StagedFile::putInPlace() {
  if (unnamed_ && !resolved_.exists) {
    // A new file gets its name at once: there is never a temporary one.
    if (linkUnnamedTo(resolved_.target)) {
      discard();
      return {true, {}};
    }
    if (errno != EEXIST) return failure(errno);
    // Created meanwhile: replaced as an existing file is.
  }
  const SignalsHeld held;
  if (unnamed_ && !takeTemporaryName()) return failure(errno);
  if (injectedFailure(WriteStep::Rename) || ::rename(temporary_.c_str(), resolved_.target.c_str()) != 0)
    return failure(errno);
  temporary_.clear();
  discard();
  return {true, {}};
}

void StagedFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  unnamed_ = false;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

// ---- Signals -------------------------------------------------------------------------------

SignalsHeld::SignalsHeld() {
  sigset_t waiting;
  sigemptyset(&waiting);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&waiting, signalNumber);
  held_ = ::pthread_sigmask(SIG_BLOCK, &waiting, &previous_) == 0;
}

SignalsHeld::~SignalsHeld() {
  if (held_) ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace npc::detail
