// gunes-hesap-cli: runs a sizing from sizing options and an action script,
// without the window (see cli/tool.hpp).
#include "cli/std_io.hpp"

int main(int argc, char** argv) {
  gh::cli::StdIo io;
  return gh::cli::RunProcess(argc, argv, io);
}
