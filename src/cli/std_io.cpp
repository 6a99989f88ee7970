#include "cli/std_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gh::cli {

namespace {

bool ReadAll(std::FILE* f, std::string& out, std::string& error) {
  char buf[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buf, 1, sizeof buf, f);
    out.append(buf, got);
    if (got < sizeof buf) {
      if (!std::ferror(f)) return true;
      error = std::strerror(errno);
      return false;
    }
  }
}

}  // namespace

bool StdIo::ReadInput(std::string& out, std::string& error) { return ReadAll(stdin, out, error); }

bool StdIo::ReadFile(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "open " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool read = ReadAll(f, out, error);
  std::fclose(f);
  if (!read) error = "read " + path + ": " + error;
  return read;
}

bool StdIo::Write(std::string_view bytes) {
  errno = 0;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                  std::fflush(stdout) == 0;
  if (!ok) errno_ = errno;
  return ok;
}

std::string StdIo::WriteFailure() {
  if (errno_ == EPIPE) return {};  // a reader that went away (`| head`)
  return std::strerror(errno_);
}

void StdIo::WriteError(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }

}  // namespace gh::cli
