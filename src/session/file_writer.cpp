#include "session/file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace gh::session {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows at most

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Base(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links at the end of `path` leads to (the
// path itself when it is no link); links in the folders are the kernel's.
// 0 in `error`, or why the chain cannot be followed.
std::string FinalTarget(std::string path, int& error) {
  error = 0;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    std::string next(link.data(), static_cast<std::size_t>(n));
    path = next.starts_with('/') ? next : Folder(path) + "/" + next;
  }
  error = ELOOP;
  return {};
}

// The temporary file's name beside `target`, short enough for the folder.
std::string TemporaryName(const std::string& target) {
  constexpr std::string_view kSuffix = ".XXXXXX";
  std::string base = Base(target);
  const std::size_t room = NAME_MAX - 1 - kSuffix.size();
  if (base.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
    base.resize(cut);
  }
  const std::string folder = Folder(target);
  return (folder == "/" ? "" : folder) + "/." + base + std::string(kSuffix);
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case ENOENT: return "böyle bir dosya ya da klasör yok";
    case EACCES:
    case EPERM: return "izin yok";
    case ENOSPC: return "diskte yer yok";
    case EDQUOT: return "disk kotası doldu";
    case EROFS: return "dosya sistemi salt okunur";
    case EISDIR: return "bu bir klasör";
    case ENOTDIR: return "yoldaki bir ad klasör değil";
    case EFBIG: return "dosya boyutu sınırı aşıldı";
    case EIO: return "giriş/çıkış hatası";
    case ENAMETOOLONG: return "dosya adı çok uzun";
    case ELOOP: return "sembolik bağlar çok fazla ya da bir döngü oluşturuyor";
    case ENOMEM: return "bellek yetmedi";
    default: return std::strerror(error);
  }
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes) {
  int error = 0;
  const std::string target = FinalTarget(path, error);
  if (error != 0) return FileErrorText(error);

  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return FileErrorText(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return FileErrorText(EISDIR);
    if (!S_ISREG(old.st_mode))
      return std::string("bu sıradan bir dosya değil (bir aygıt, boru ya da soket); üzerine yazılmadı");
    // The superuser may write anything; a file without a write bit is
    // still meant to stay as it is.
    if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return std::string("dosya salt okunur; üzerine yazılmadı");
  }

  std::string temporary = TemporaryName(target);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return FileErrorText(errno);
  const auto fail = [&](std::string why) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::optional<std::string>(std::move(why));
  };

  mode_t mode = 0;
  if (exists) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return fail(FileErrorText(errno));
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
      return fail("dosyanın sahibi ya da grubu korunamaz; üzerine yazılmadı");
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(FileErrorText(errno));
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail(FileErrorText(errno));
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  if (::fsync(fd) != 0) return fail(FileErrorText(errno));
  if (::close(fd) != 0) {
    const int closeError = errno;
    ::unlink(temporary.c_str());
    return FileErrorText(closeError);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return FileErrorText(renameError);
  }
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  int errorA = 0, errorB = 0;
  const std::string targetA = FinalTarget(a, errorA);
  const std::string targetB = FinalTarget(b, errorB);
  if (errorA != 0 || errorB != 0) return targetA == targetB && a == b;
  struct stat sa {}, sb {};
  const bool existsA = ::stat(targetA.c_str(), &sa) == 0;
  const bool existsB = ::stat(targetB.c_str(), &sb) == 0;
  if (existsA || existsB) return existsA && existsB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Neither exists yet: the same name in the same folder.
  if (Base(targetA) != Base(targetB)) return false;
  return ::stat(Folder(targetA).c_str(), &sa) == 0 && ::stat(Folder(targetB).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace gh::session
