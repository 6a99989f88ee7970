// The one file writer (session/file_writer.hpp): what it writes, what it
// refuses and what it keeps. Run as the superuser and as a normal user
// alike: the cases that only the superuser can set up (a device of its own,
// a file of another owner) are skipped for a normal user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/file_writer.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::session::SameFile;
using gh::session::WriteWholeFile;
using gh::test::ReadFile;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

class Folder {
 public:
  // Creates a fresh, uniquely named folder under gtest's temporary directory; mkdtemp fills in the
  // XXXXXX, and the process aborts if the folder cannot be made, since every case depends on it.
  Folder() {
    std::string pattern = testing::TempDir() + "gh_writer_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  // Removes the folder and everything in it, so each case's devices, pipes, sockets and links go
  // with it.
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Returns only the top-level entries, sorted, so that two listings can be compared regardless of
  // the order the directory returns them in.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes through the writer under test and then sets the mode with chmod, which the umask does not
// filter. A failed ASSERT here returns only from Put, not from the calling test.
void Put(const std::string& path, const std::string& text, mode_t mode = 0644) {
  ASSERT_FALSE(WriteWholeFile(path, text)) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

bool IsRoot() { return ::geteuid() == 0; }

// Uses lstat, so a link is described as itself and not as its target. When lstat fails, the
// zero-initialised struct comes back and st_mode reads as 0.
struct stat Lstat(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

TEST(FileWriter, WritesKeepsAndRefusesAsItShould) {
  // One row per kind of target: how to set it up, the exact refusal text expected (or success),
  // and a check that runs after the write.
  struct Case {
    const char* what;
    // Sets up the folder; returns the path to write, or nothing to skip.
    std::function<std::optional<std::string>(const Folder&)> setUp;
    std::optional<std::string> refusal;  // the reason, or nothing when written
    std::function<void(const Folder&, const std::string&)> check;  // afterwards
  };
  // Builds a check that the path still has the given file type, seen without following links, so a
  // refused write must not have replaced it with a regular file.
  const auto unchanged = [](mode_t type) {
    return [type](const Folder&, const std::string& path) { EXPECT_EQ(Lstat(path).st_mode & S_IFMT, type); };
  };
  const std::string kNotRegular = "bu sıradan bir dosya değil (bir aygıt, boru ya da soket); üzerine yazılmadı";
  const std::string kReadOnly = "dosya salt okunur; üzerine yazılmadı";
  const std::vector<Case> cases = {
      {"a new file gets the umask's mode",
       [](const Folder& f) -> std::optional<std::string> { return f / "new.gunes"; }, std::nullopt,
       [](const Folder&, const std::string& path) {
         // The umask can only be read by setting it, so it is set to 0 and then restored at once.
         // For example, a mask of 022 expects mode 0666 & ~022 = 0644.
         const mode_t mask = ::umask(0);
         ::umask(mask);
         EXPECT_EQ(Lstat(path).st_mode & 07777, 0666 & ~mask);
       }},
      {"an existing file keeps its mode",
       [](const Folder& f) -> std::optional<std::string> {
         Put(f / "kept.gunes", "old", 0640);
         return f / "kept.gunes";
       },
       std::nullopt, [](const Folder&, const std::string& path) { EXPECT_EQ(Lstat(path).st_mode & 07777, 0640u); }},
      {"another user's file keeps its owner and group",
       [](const Folder& f) -> std::optional<std::string> {
         // A normal user cannot chown to another owner, so the case is skipped. A failing chown
         // below also skips it rather than failing.
         if (!IsRoot()) return std::nullopt;
         Put(f / "theirs.gunes", "old", 0664);
         if (::chown((f / "theirs.gunes").c_str(), kOtherUser, kOtherGroup) != 0) return std::nullopt;
         return f / "theirs.gunes";
       },
       std::nullopt,
       [](const Folder&, const std::string& path) {
         EXPECT_EQ(Lstat(path).st_uid, kOtherUser);
         EXPECT_EQ(Lstat(path).st_gid, kOtherGroup);
         EXPECT_EQ(Lstat(path).st_mode & 07777, 0664u);
       }},
      {"a read-only file, also for the superuser",
       [](const Folder& f) -> std::optional<std::string> {
         Put(f / "readonly.gunes", "old", 0444);
         return f / "readonly.gunes";
       },
       kReadOnly, [](const Folder&, const std::string& path) { EXPECT_EQ(ReadFile(path), "old"); }},
      {"a character device",
       [](const Folder& f) -> std::optional<std::string> {
         // The superuser makes a null device of its own; for anyone else the
         // system's, which the writer must not touch either way.
         if (!IsRoot()) return std::string("/dev/null");
         // A missing privilege or an unsupported filesystem makes mknod fail, and the case is then
         // skipped.
         if (::mknod((f / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
         return f / "null";
       },
       kNotRegular, unchanged(S_IFCHR)},
      {"a named pipe",
       [](const Folder& f) -> std::optional<std::string> {
         if (::mkfifo((f / "pipe").c_str(), 0666) != 0) return std::nullopt;
         return f / "pipe";
       },
       kNotRegular, unchanged(S_IFIFO)},
      {"a socket",
       [](const Folder& f) -> std::optional<std::string> {
         const std::string path = f / "socket";
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path must keep a terminating zero after the copied path, which the zeroed address
         // already supplies. A temporary directory with a longer path skips the case.
         if (path.size() >= sizeof address.sun_path) return std::nullopt;
         path.copy(address.sun_path, path.size());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // bind leaves the socket's file on disk after the descriptor is closed, and that file is
         // the target. If socket() fails, bind fails on -1 and the case is skipped.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         if (!bound) return std::nullopt;
         return path;
       },
       kNotRegular, unchanged(S_IFSOCK)},
      {"a folder",
       [](const Folder& f) -> std::optional<std::string> {
         std::filesystem::create_directory(f / "sub");
         return f / "sub";
       },
       "bu bir klasör", unchanged(S_IFDIR)},
      {"a link to a file is written through and stays a link",
       [](const Folder& f) -> std::optional<std::string> {
         Put(f / "target.gunes", "old", 0600);
         // The relative target is resolved against the link's own folder. The check expects the
         // target's 0600 mode to survive the write.
         std::filesystem::create_symlink("target.gunes", f / "link.gunes");
         return f / "link.gunes";
       },
       std::nullopt,
       [](const Folder& f, const std::string& path) {
         EXPECT_TRUE(S_ISLNK(Lstat(path).st_mode));
         EXPECT_EQ(ReadFile(f / "target.gunes"), "new");
         EXPECT_EQ(Lstat(f / "target.gunes").st_mode & 07777, 0600u);
       }},
      {"a dangling link creates its target",
       [](const Folder& f) -> std::optional<std::string> {
         std::filesystem::create_directory(f / "sub");
         // chain.gunes points to dangling.gunes, which points to the missing sub/later.gunes. The
         // writer must follow both links and create the last target, and both links must remain
         // links.
         std::filesystem::create_symlink("sub/later.gunes", f / "dangling.gunes");
         std::filesystem::create_symlink("dangling.gunes", f / "chain.gunes");
         return f / "chain.gunes";
       },
       std::nullopt,
       [](const Folder& f, const std::string& path) {
         EXPECT_TRUE(S_ISLNK(Lstat(path).st_mode));
         EXPECT_TRUE(S_ISLNK(Lstat(f / "dangling.gunes").st_mode));
         EXPECT_EQ(ReadFile(f / "sub/later.gunes"), "new");
       }},
      {"a link to a device",
       [](const Folder& f) -> std::optional<std::string> {
         std::filesystem::create_symlink("/dev/null", f / "null.gunes");
         return f / "null.gunes";
       },
       kNotRegular, [](const Folder&, const std::string&) { EXPECT_TRUE(S_ISCHR(Lstat("/dev/null").st_mode)); }},
      {"a link loop", [](const Folder& f) -> std::optional<std::string> {
         // a and b point to each other, so resolving either never ends; the refusal is the same
         // ELOOP text as in the error table.
         std::filesystem::create_symlink("b", f / "a");
         std::filesystem::create_symlink("a", f / "b");
         return f / "a";
       },
       "sembolik bağlar çok fazla ya da bir döngü oluşturuyor", unchanged(S_IFLNK)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, which is removed when the iteration ends, so cases cannot see
    // each other's files.
    const Folder folder;
    const std::optional<std::string> path = c.setUp(folder);
    if (!path) {
      std::cout << "skipped (needs the superuser): " << c.what << "\n";
      continue;
    }
    // The listing before the write, used below to prove that no temporary file or stray entry was
    // left behind.
    const std::vector<std::string> before = folder.Names();
    const auto failure = WriteWholeFile(*path, "new");
    if (c.refusal) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(*failure, *c.refusal);
    } else {
      // gtest evaluates the streamed message only when the assertion fails, so *failure is read
      // only when a failure text is present.
      ASSERT_FALSE(failure) << *failure;
      EXPECT_EQ(ReadFile(*path), "new");
    }
    // No temporary file left behind, nothing else made.
    std::vector<std::string> expected = before;
    const std::filesystem::path written(*path);
    // A new name is expected only after a successful write of a path directly in this folder that
    // was not there before. Writes through links change existing targets or create them in sub,
    // and the /dev/null case lies outside the folder.
    if (!c.refusal && written.parent_path() == folder.path() &&
        std::find(before.begin(), before.end(), written.filename()) == before.end()) {
      expected.push_back(written.filename());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(folder.Names(), expected);
    c.check(folder, *path);
  }
}

// Every length of a name the system allows works; the temporary file's name
// is shortened to fit beside it.
// The window's boxes say why in Turkish, the tool's lines in English, each
// from the program's own words (not the locale's), so no line mixes the two.
TEST(FileWriter, FailuresInTheWindowsAndTheToolsLanguage) {
  using gh::session::FileErrorText;
  using gh::session::Language;
  // Each error number with its expected text in the default, Turkish form and in the English form.
  struct Case {
    int error;
    std::string turkish, english;
  };
  // The EXDEV row is an error with no entry of its own: Turkish falls back to strerror's text, and
  // English to "system error" followed by the number.
  const Case cases[] = {
      {ENOENT, "böyle bir dosya ya da klasör yok", "no such file or folder"},
      {EACCES, "izin yok", "permission denied"},
      {ENOSPC, "diskte yer yok", "no space left on the disk"},
      {EISDIR, "bu bir klasör", "it is a folder"},
      {ELOOP, "sembolik bağlar çok fazla ya da bir döngü oluşturuyor", "too many symbolic links, or a loop of them"},
      {ENOMEM, "bellek yetmedi", "out of memory"},
      // Renaming over a file something is mounted on (a bind mount): once
      // "system error 16".
      {EBUSY, "dosya kullanımda (üzerine bir şey bağlanmış)", "the file is busy (something is mounted on it)"},
      {EXDEV, std::strerror(EXDEV), "system error " + std::to_string(EXDEV)},  // outside the table
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorText(c.error), c.turkish) << c.error;
    EXPECT_EQ(FileErrorText(c.error, Language::English), c.english) << c.error;
  }

  Folder f;
  Put(f / "readonly.gunes", "old", 0444);
  std::filesystem::create_directory(f / "sub");
  // A link that points to itself, which gives the same loop refusal as a two-link cycle.
  std::filesystem::create_symlink("loop.gunes", f / "loop.gunes");
  struct Refusal {
    std::string path, turkish, english;
  };
  const Refusal refusals[] = {
      {f / "readonly.gunes", "dosya salt okunur; üzerine yazılmadı", "the file is read-only; not written over"},
      {f / "sub", "bu bir klasör", "it is a folder"},
      {f / "loop.gunes", "sembolik bağlar çok fazla ya da bir döngü oluşturuyor",
       "too many symbolic links, or a loop of them"},
  };
  for (const Refusal& r : refusals) {
    // The optional failure is compared directly with the expected string, so a successful write
    // (no value) fails the check.
    EXPECT_EQ(WriteWholeFile(r.path, "new"), r.turkish) << r.path;
    EXPECT_EQ(WriteWholeFile(r.path, "new", Language::English), r.english) << r.path;
  }
}

TEST(FileWriter, NamesUpToTheLongestAllowed) {
  const Folder folder;
  // Each name from 240 bytes up to NAME_MAX is written twice. The second write replaces an
  // existing file, and its temporary name must still fit beside it.
  for (std::size_t length = 240; length <= NAME_MAX; ++length) {
    SCOPED_TRACE(length);
    std::string name(length - 6, 'a');
    name += ".gunes";
    ASSERT_FALSE(WriteWholeFile(folder / name, "first"));
    ASSERT_FALSE(WriteWholeFile(folder / name, "second"));
    EXPECT_EQ(ReadFile(folder / name), "second");
  }
  // Shortening keeps whole letters: a name of two-byte letters.
  std::string turkish;
  while (turkish.size() + 2 <= NAME_MAX) turkish += "ş";
  EXPECT_FALSE(WriteWholeFile(folder / turkish, "x"));
  // One file per length from 240 to NAME_MAX, plus the Turkish name. With NAME_MAX at 255 that is
  // 16 + 1 = 18 = NAME_MAX - 240 + 2.
  EXPECT_EQ(folder.Names().size(), NAME_MAX - 240 + 2);
  // A name one byte over NAME_MAX must be refused, so a failure text is expected.
  EXPECT_TRUE(WriteWholeFile(folder / std::string(NAME_MAX + 1, 'a'), "x"));
}

TEST(FileWriter, SameFileFollowsLinksAndFolders) {
  const Folder folder;
  Put(folder / "a.gunes", "a");
  std::filesystem::create_symlink("a.gunes", folder / "link.gunes");
  std::filesystem::create_directory(folder / "sub");
  const std::string a = folder / "a.gunes";
  // Links, ".." inside a path and files that do not exist yet are all compared by where they
  // resolve, and a missing file in a different folder differs.
  EXPECT_TRUE(SameFile(a, folder / "link.gunes"));
  EXPECT_TRUE(SameFile(a, folder / "sub/../a.gunes"));
  EXPECT_TRUE(SameFile(folder / "new.pdf", folder / "sub/../new.pdf"));
  EXPECT_FALSE(SameFile(a, folder / "new.pdf"));
  EXPECT_FALSE(SameFile(folder / "new.pdf", folder / "sub/new.pdf"));
}

}  // namespace

namespace {

// A link the kernel's symlink protection would not follow is not written
// through: it once let root's write in /tmp replace whatever another
// user's link there pointed to.
TEST(FileWriter, LinksTheKernelWouldNotFollow) {
  using gh::session::LinkRefusedInSharedFolder;
  // The folder owner is root (0), and the writer and the link's owner vary. The pure rule is
  // checked without touching any file, so it runs for every user.
  constexpr unsigned kWriter = 1000, kFolderOwner = 0, kOther = 2000;
  struct Case {
    unsigned mode;
    unsigned linkOwner;
    bool refused;
  };
  // Only the fully shared folder (sticky and world-writable) with a link owned by neither the
  // writer nor the folder owner is refused. Dropping either the sticky bit or world write allows
  // the link.
  const Case cases[] = {
      {S_IFDIR | 01777, kOther, true},         // /tmp: another user's link
      {S_IFDIR | 01777, kWriter, false},       // the writer's own link
      {S_IFDIR | 01777, kFolderOwner, false},  // the folder owner's link
      {S_IFDIR | 00777, kOther, false},        // not sticky
      {S_IFDIR | 01775, kOther, false},        // sticky, not world-writable
      {S_IFDIR | 00755, kOther, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinkRefusedInSharedFolder(c.mode, kFolderOwner, c.linkOwner, kWriter), c.refused)
        << std::oct << c.mode << " " << std::dec << c.linkOwner;

  // The file-level half needs lchown to another owner, so a normal user stops here, after the pure
  // checks have run.
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another owner needs the superuser";
  const Folder folder;
  const std::string shared = folder / "shared";
  // mkdir's mode passes through the umask, so the sticky, world-writable 01777 is set afterwards
  // with chmod, and the folder is handed to kOtherUser.
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chown(shared.c_str(), kOtherUser, kOtherGroup), 0);
  Put(folder / "precious", "root's own");
  struct Link {
    uid_t owner;
    bool written;
  };
  // With the writer as root and the folder owned by kOtherUser: kOtherUser + 1 is a third owner
  // and is refused, while the folder owner's link and root's own link are written through.
  for (const Link& link : {Link{kOtherUser + 1, false}, Link{kOtherUser, true}, Link{0, true}}) {
    SCOPED_TRACE(link.owner);
    // The contents are restored and the old link is removed on each pass, because the previous
    // pass may have written "new" and create_symlink fails on an existing name.
    Put(folder / "precious", "root's own");
    const std::string name = shared + "/report.pdf";
    std::filesystem::remove(name);
    std::filesystem::create_symlink(folder / "precious", name);
    // lchown changes the owner of the link itself, not of precious.
    ASSERT_EQ(::lchown(name.c_str(), link.owner, kOtherGroup), 0);
    const auto failure = WriteWholeFile(name, "new", gh::session::Language::English);
    if (link.written) {
      EXPECT_FALSE(failure) << *failure;
      EXPECT_EQ(ReadFile(folder / "precious"), "new");
    } else {
      EXPECT_EQ(failure, "it is another user's symbolic link in a shared (sticky, world-writable) folder, which "
                         "the kernel does not follow; not written through");
      EXPECT_EQ(ReadFile(folder / "precious"), "root's own");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(name));
  }
}

// A path of the longest length allowed is written: the temporary name
// beside it once made it too long.
TEST(FileWriter, PathsUpToTheLongestAllowed) {
  const Folder folder;
  std::string dir = folder.path();
  while (dir.size() + 1 + 200 + 20 < PATH_MAX) dir += "/" + std::string(200, 'd');
  std::filesystem::create_directories(dir);
  // dir was grown in 200-byte steps until a name of at least 7 bytes fits, so lengths PATH_MAX -
  // 12 to PATH_MAX - 1 are made by lengthening only the last name.
  for (std::size_t length = PATH_MAX - 12; length < PATH_MAX; ++length) {
    SCOPED_TRACE(length);
    const std::string path = dir + "/" + std::string(length - dir.size() - 1, 'f');
    ASSERT_EQ(path.size(), length);
    ASSERT_FALSE(WriteWholeFile(path, "first"));
    ASSERT_FALSE(WriteWholeFile(path, "second"));
    EXPECT_EQ(ReadFile(path), "second");
  }
  // This path is PATH_MAX + 1 bytes long (dir, a slash and PATH_MAX - dir.size() letters) and must
  // be refused.
  EXPECT_TRUE(WriteWholeFile(dir + "/" + std::string(PATH_MAX - dir.size(), 'f'), "x"));
}

// SIGTERM, SIGHUP and SIGINT while a file is written end the program as
// they would, the old file whole and no temporary file left beside it.
TEST(FileWriter, SignalsDuringAWriteLeaveNoTemporaryFile) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const Folder folder;
    const std::string target = folder / "big.pdf";
    Put(target, "old");
    // The child writes 64 MiB (64 << 20 = 67108864 bytes) again and again and never returns. It
    // only ends from the signal, so each write lasts long enough to be caught mid-way.
    const pid_t writer = ::fork();
    if (writer == 0) {
      const std::string bytes(64u << 20, 'x');
      for (;;) (void)WriteWholeFile(target, bytes);
    }
    ASSERT_GT(writer, 0);
    // Until the writer's temporary file is there (it writes for ever).
    for (;;) {
      const auto names = folder.Names();
      // The parent busy-waits until a temporary entry named after the target, with a dot in front
      // and a dot after, shows up in the folder.
      if (std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".big.pdf."); }))
        break;
    }
    ASSERT_EQ(::kill(writer, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // The child must die of the signal itself rather than exit normally, so the writer cannot have
    // swallowed it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"big.pdf"});
    const std::string now = ReadFile(target);
    // The signal may arrive between writes, so the file is either the old text or a complete 64
    // MiB new one, never a part of either.
    EXPECT_TRUE(now == "old" || now.size() == (64u << 20)) << "the old file is whole or the new one is";
  }
}

}  // namespace
