#include "session/file_writer.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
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
// 0 in `error`, or why the chain cannot be followed; `shared` is set when a
// link of the chain is one the kernel's symlink protection would not follow
// (LinkRefusedInSharedFolder).
std::string FinalTarget(std::string path, int& error, bool* shared = nullptr) {
  error = 0;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    struct stat folder {};
    if (shared != nullptr && ::stat(Folder(path).c_str(), &folder) == 0 &&
        LinkRefusedInSharedFolder(folder.st_mode, folder.st_uid, st.st_uid, ::geteuid())) {
      *shared = true;
      return {};
    }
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

// The temporary file's name beside `target` ("." + its name + "." + six
// random letters), short enough for the folder; it is made relative to the
// folder, so that it never makes a legal path too long.
std::string TemporaryName(const std::string& target) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  std::string base = Base(target);
  const std::size_t room = NAME_MAX - 1 - kSuffix;
  if (base.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
    base.resize(cut);
  }
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kSuffix - 1] = {};
  if (::getentropy(random, sizeof random) != 0) {
    static std::atomic<unsigned> counter{0};
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + counter++ * 40503u;
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name = "." + base + ".";
  for (const unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

// The temporary file of the write under way, removed when SIGTERM, SIGHUP
// or SIGINT ends the program before the write is done. The signals keep
// their effect: the handler removes the file, and the signal then ends the
// program as it would have. Only a signal whose action is the default one
// is taken over, and only by one write at a time.
struct Interrupted {
  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
  static inline std::atomic<bool> busy{false};
  static inline int folder = -1;
  static inline char name[NAME_MAX + 1] = {};

  static void Remove(int signal) {
    if (folder >= 0 && name[0] != '\0') ::unlinkat(folder, name, 0);
    ::raise(signal);  // the action is the default one again (SA_RESETHAND)
  }

  bool mine = false;
  bool taken[std::size(kSignals)] = {};

  int dir_;

  explicit Interrupted(int dir) : dir_(dir) {
    if (busy.exchange(true)) return;
    mine = true;
    name[0] = '\0';
    folder = dir;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction old {};
      if (::sigaction(kSignals[i], nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
          old.sa_handler != SIG_DFL)
        continue;
      struct sigaction mineAction {};
      mineAction.sa_handler = &Remove;
      mineAction.sa_flags = SA_RESETHAND;
      sigemptyset(&mineAction.sa_mask);
      for (const int other : kSignals) sigaddset(&mineAction.sa_mask, other);
      taken[i] = ::sigaction(kSignals[i], &mineAction, nullptr) == 0;
    }
  }
  // Creates the temporary file `temporary` in the folder; the signals wait
  // while it is made, so that the file is never there without its name
  // being known to the handler.
  int Create(const std::string& temporary) {
    sigset_t wait, before;
    sigemptyset(&wait);
    for (const int signal : kSignals) sigaddset(&wait, signal);
    ::pthread_sigmask(SIG_BLOCK, &wait, &before);
    const int fd = ::openat(dir_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int error = errno;
    if (fd >= 0 && mine) std::memcpy(name, temporary.c_str(), temporary.size() + 1);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
  }

  ~Interrupted() {
    if (!mine) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      if (!taken[i]) continue;
      struct sigaction back {};
      back.sa_handler = SIG_DFL;
      sigemptyset(&back.sa_mask);
      ::sigaction(kSignals[i], &back, nullptr);
    }
    folder = -1;
    name[0] = '\0';
    busy = false;
  }
  Interrupted(const Interrupted&) = delete;
  Interrupted& operator=(const Interrupted&) = delete;
};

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
    {EBUSY, "dosya kullanımda (üzerine bir şey bağlanmış)", "the file is busy (something is mounted on it)"},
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
constexpr Words kSharedLink{
    "bu, herkesin yazabildiği yapışkan bir klasörde başka bir kullanıcının sembolik bağı; çekirdek onu "
    "izlemez, üzerinden yazılmadı",
    "it is another user's symbolic link in a shared (sticky, world-writable) folder, which the kernel "
    "does not follow; not written through"};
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

bool LinkRefusedInSharedFolder(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned writer) {
  const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
  return shared && linkOwner != writer && linkOwner != folderOwner;
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes,
                                          Language language) {
  const auto why = [language](int error) { return FileErrorText(error, language); };
  int error = 0;
  bool shared = false;
  const std::string target = FinalTarget(path, error, &shared);
  if (shared) return kSharedLink.In(language);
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

  // The temporary file is made and renamed relative to its folder.
  const int folder = ::open(Folder(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return why(errno);
  // From here on the temporary file is removed on every way out.
  Interrupted interrupted(folder);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName(target);
    fd = interrupted.Create(temporary);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int openError = errno;
    ::close(folder);
    return why(openError);
  }
  const auto fail = [&](std::string why) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(folder, temporary.c_str(), 0);
    ::close(folder);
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
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(why(errno));
  if (::renameat(folder, temporary.c_str(), AT_FDCWD, target.c_str()) != 0) return fail(why(errno));
  ::close(folder);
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
