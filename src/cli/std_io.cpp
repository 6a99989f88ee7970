/*
 * Implements the tool's streams for a real process: standard input or a file is read in 64 KiB
 * chunks up to a byte limit, and each write to standard output or error is flushed at once. The
 * errno of a failed write is kept so WriteFailure can word it, and StreamAt matches a path to a
 * standard stream by device and inode. RunProcess ignores SIGPIPE and SIGXFSZ so failed writes
 * come back as errors, then runs the tool and turns an escaping exception into one line and the
 * failure status.
 */
#include "cli/std_io.hpp"

#include "cli/pdf_module.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <vector>
#include <cstdio>
#include <cstring>

namespace gh::cli {

namespace {

// Reads to the end, or until more than `limit` bytes have been read.
bool ReadAll(std::FILE* f, std::string& out, std::size_t limit, std::string& error) {
  constexpr std::size_t kChunk = 1 << 16;
  std::size_t taken = 0;
  // At most limit + 1 bytes are read, so a caller sees an input that is too long as out.size() >
  // limit: with limit 10, an 11-byte read ends the loop, which still returns true. Bytes are
  // appended to `out`, which is not cleared.
  while (taken <= limit) {
    const std::size_t want = std::min(kChunk, limit + 1 - taken);
    const std::size_t at = out.size();
    out.resize(at + want);
    const std::size_t got = std::fread(out.data() + at, 1, want, f);
    // Shrinks back to what fread delivered, so `out` never keeps the unfilled room it grew by.
    out.resize(at + got);
    taken += got;
    if (got < want) {
      // A short read is either end of file (success) or an error; ferror tells them apart.
      if (!std::ferror(f)) return true;
      error = std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

bool StdIo::ReadInput(std::string& out, std::size_t limit, std::string& error) {
  return ReadAll(stdin, out, limit, error);
}

bool StdIo::ReadFile(const std::string& path, std::string& out, std::size_t limit,
                     std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "open " + path + ": " + std::strerror(errno);
    return false;
  }
  // The file is closed whether or not the read failed, and the error is then prefixed with the
  // path.
  const bool read = ReadAll(f, out, limit, error);
  std::fclose(f);
  if (!read) error = "read " + path + ": " + error;
  return read;
}

bool StdIo::InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StdIo::ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StdIo::Write(std::string_view bytes) { return Put(stdout, bytes); }

bool StdIo::WriteError(std::string_view bytes) { return Put(stderr, bytes); }

bool StdIo::Put(std::FILE* stream, std::string_view bytes) {
  // Cleared first so the saved value comes from this write or flush.
  errno = 0;
  // Flushing on every call makes a failure surface at the write that caused it.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                  std::fflush(stream) == 0;
  // errno_ keeps the last failure; a later successful write does not reset it.
  if (!ok) errno_ = errno;
  return ok;
}

std::string StdIo::WriteFailure() {
  if (errno_ == EPIPE) return {};  // a reader that went away (`| head`)
  return std::strerror(errno_);
}

// A path that cannot be stat'ed, such as one not yet created, names no stream; otherwise the first
// of stdin, stdout and stderr on the same device and inode wins.
std::string StdIo::StreamAt(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return {};
  constexpr struct {
    int fd;
    const char* name;
  } kStreams[] = {{STDIN_FILENO, "standard input"}, {STDOUT_FILENO, "standard output"},
                  {STDERR_FILENO, "standard error"}};
  for (const auto& stream : kStreams) {
    struct stat st {};
    if (::fstat(stream.fd, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return stream.name;
  }
  return {};
}

bool StdIo::WritePdf(const Report& report, const session::Quotation* quote, const std::string& path,
                     std::string& error) {
  return WriteReportPdf(report, quote, path, error);
}

int RunProcess(int argc, char** argv, StdIo& io) {
  // With SIGPIPE ignored, a write to a closed pipe fails with EPIPE, which WriteFailure turns into
  // no message, instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  // A write past the file size limit (ulimit -f) fails with EFBIG and is
  // told as such, instead of ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return RunTool(args, io);
  } catch (const std::exception& e) {
    io.WriteError(std::string("gunes-hesap-cli: ") + e.what() + "\n");
    return kExitFailure;
  }
}

}  // namespace gh::cli
