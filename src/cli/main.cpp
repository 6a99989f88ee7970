// gunes-hesap-cli: runs a sizing from sizing options and an action script,
// without the window (see cli/tool.hpp).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.hpp"

namespace {

// The process's own standard streams and files.
class StdIo final : public gh::cli::ToolIo {
 public:
  bool ReadInput(std::string& out, std::string& error) override {
    return ReadAll(stdin, out, error);
  }
  bool ReadFile(const std::string& path, std::string& out, std::string& error) override {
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
  bool Write(std::string_view bytes) override {
    errno = 0;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                    std::fflush(stdout) == 0;
    if (!ok) errno_ = errno;
    return ok;
  }
  std::string WriteFailure() override {
    if (errno_ == EPIPE) return {};  // a reader that went away (`| head`)
    return std::strerror(errno_);
  }
  void WriteError(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }

 private:
  static bool ReadAll(std::FILE* f, std::string& out, std::string& error) {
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
  int errno_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a write error instead
  StdIo io;
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return gh::cli::RunTool(args, io);
  } catch (const std::exception& e) {
    io.WriteError(std::string("gunes-hesap-cli: ") + e.what() + "\n");
    return gh::cli::kExitFailure;
  }
}
