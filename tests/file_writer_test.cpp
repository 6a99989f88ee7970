// The one file writer (session/file_writer.hpp): what it writes, what it
// refuses and what it keeps. Run as the superuser and as a normal user
// alike: the cases that only the superuser can set up (a device of its own,
// a file of another owner) are skipped for a normal user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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
  Folder() {
    std::string pattern = testing::TempDir() + "gh_writer_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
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

void Put(const std::string& path, const std::string& text, mode_t mode = 0644) {
  ASSERT_FALSE(WriteWholeFile(path, text)) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

bool IsRoot() { return ::geteuid() == 0; }

struct stat Lstat(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

TEST(FileWriter, WritesKeepsAndRefusesAsItShould) {
  struct Case {
    const char* what;
    // Sets up the folder; returns the path to write, or nothing to skip.
    std::function<std::optional<std::string>(const Folder&)> setUp;
    std::optional<std::string> refusal;  // the reason, or nothing when written
    std::function<void(const Folder&, const std::string&)> check;  // afterwards
  };
  const auto unchanged = [](mode_t type) {
    return [type](const Folder&, const std::string& path) { EXPECT_EQ(Lstat(path).st_mode & S_IFMT, type); };
  };
  const std::string kNotRegular = "bu sıradan bir dosya değil (bir aygıt, boru ya da soket); üzerine yazılmadı";
  const std::string kReadOnly = "dosya salt okunur; üzerine yazılmadı";
  const std::vector<Case> cases = {
      {"a new file gets the umask's mode",
       [](const Folder& f) -> std::optional<std::string> { return f / "new.gunes"; }, std::nullopt,
       [](const Folder&, const std::string& path) {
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
         if (path.size() >= sizeof address.sun_path) return std::nullopt;
         path.copy(address.sun_path, path.size());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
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
         std::filesystem::create_symlink("b", f / "a");
         std::filesystem::create_symlink("a", f / "b");
         return f / "a";
       },
       "sembolik bağlar çok fazla ya da bir döngü oluşturuyor", unchanged(S_IFLNK)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Folder folder;
    const std::optional<std::string> path = c.setUp(folder);
    if (!path) {
      std::cout << "skipped (needs the superuser): " << c.what << "\n";
      continue;
    }
    const std::vector<std::string> before = folder.Names();
    const auto failure = WriteWholeFile(*path, "new");
    if (c.refusal) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(*failure, *c.refusal);
    } else {
      ASSERT_FALSE(failure) << *failure;
      EXPECT_EQ(ReadFile(*path), "new");
    }
    // No temporary file left behind, nothing else made.
    std::vector<std::string> expected = before;
    const std::filesystem::path written(*path);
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
TEST(FileWriter, NamesUpToTheLongestAllowed) {
  const Folder folder;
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
  EXPECT_EQ(folder.Names().size(), NAME_MAX - 240 + 2);
  EXPECT_TRUE(WriteWholeFile(folder / std::string(NAME_MAX + 1, 'a'), "x"));
}

TEST(FileWriter, SameFileFollowsLinksAndFolders) {
  const Folder folder;
  Put(folder / "a.gunes", "a");
  std::filesystem::create_symlink("a.gunes", folder / "link.gunes");
  std::filesystem::create_directory(folder / "sub");
  const std::string a = folder / "a.gunes";
  EXPECT_TRUE(SameFile(a, folder / "link.gunes"));
  EXPECT_TRUE(SameFile(a, folder / "sub/../a.gunes"));
  EXPECT_TRUE(SameFile(folder / "new.pdf", folder / "sub/../new.pdf"));
  EXPECT_FALSE(SameFile(a, folder / "new.pdf"));
  EXPECT_FALSE(SameFile(folder / "new.pdf", folder / "sub/new.pdf"));
}

}  // namespace
