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

namespace {

struct ErrorWords {
  int error;
  std::string_view turkish, english;
};

constexpr ErrorWords kErrorWords[] = {
    {ENOENT, "böyle bir dosya ya da klasör yok", "no such file or folder"},
    {EACCES, "izin yok", "permission denied"},
    {EPERM, "izin yok", "permission denied"},
    {ENOSPC, "diskte yer yok", "no space left on the disk"},
    {EDQUOT, "disk kotası doldu", "disk quota exceeded"},
    {EROFS, "dosya sistemi salt okunur", "the file system is read-only"},
    {EISDIR, "bu bir klasör", "it is a folder"},
    {ENOTDIR, "yoldaki bir ad klasör değil", "a name on the path is not a folder"},
    {EFBIG, "dosya boyutu sınırı aşıldı", "the file size limit is exceeded"},
    {EIO, "giriş/çıkış hatası", "input/output error"},
    {ENAMETOOLONG, "dosya adı çok uzun", "the file name is too long"},
    {ELOOP, "sembolik bağlar çok fazla ya da bir döngü oluşturuyor",
     "too many symbolic links, or a loop of them"},
    {ENOMEM, "bellek yetmedi", "out of memory"},
};

// The writer's own refusals, in both languages.
struct Words {
  std::string_view turkish, english;
  std::string In(Language language) const {
    return std::string(language == Language::Turkish ? turkish : english);
  }
};
constexpr Words kNotRegular{"bu sıradan bir dosya değil (bir aygıt, boru ya da soket); üzerine yazılmadı",
                            "it is no regular file (a device, a pipe or a socket); not written over"};
constexpr Words kReadOnly{"dosya salt okunur; üzerine yazılmadı", "the file is read-only; not written over"};
constexpr Words kOwnerNotKept{"dosyanın sahibi ya da grubu korunamaz; üzerine yazılmadı",
                              "the file's owner or group cannot be kept; not written over"};

}  // namespace

std::string FileErrorText(int error, Language language) {
  for (const ErrorWords& words : kErrorWords)
    if (words.error == error)
      return std::string(language == Language::Turkish ? words.turkish : words.english);
  if (language == Language::English) return "system error " + std::to_string(error);
  return std::strerror(error);
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes,
                                          Language language) {
  const auto why = [language](int error) { return FileErrorText(error, language); };
  int error = 0;
  const std::string target = FinalTarget(path, error);
  if (error != 0) return why(error);

  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return why(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return why(EISDIR);
    if (!S_ISREG(old.st_mode))
      return kNotRegular.In(language);
    // The superuser may write anything; a file without a write bit is
    // still meant to stay as it is.
    if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return kReadOnly.In(language);
  }

  std::string temporary = TemporaryName(target);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return why(errno);
  const auto fail = [&](std::string why) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::optional<std::string>(std::move(why));
  };

  mode_t mode = 0;
  if (exists) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return fail(why(errno));
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
      return fail(kOwnerNotKept.In(language));
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(why(errno));
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail(why(errno));
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  if (::fsync(fd) != 0) return fail(why(errno));
  if (::close(fd) != 0) {
    const int closeError = errno;
    ::unlink(temporary.c_str());
    return why(closeError);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return why(renameError);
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
