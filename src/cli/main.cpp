// gunes-hesap-cli: runs a sizing from sizing options and an action script,
// without the window (see cli/tool.hpp).
#include <csignal>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/std_io.hpp"

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a write error instead
  gh::cli::StdIo io;
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return gh::cli::RunTool(args, io);
  } catch (const std::exception& e) {
    io.WriteError(std::string("gunes-hesap-cli: ") + e.what() + "\n");
    return gh::cli::kExitFailure;
  }
}
