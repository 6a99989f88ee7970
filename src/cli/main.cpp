// gunes-hesap-cli: runs a sizing from sizing options and an action script,
// without the window (see cli/tool.hpp). Built so when the window is not
// built; app/cli_main.cpp adds the PDF report otherwise.
#include "cli/std_io.hpp"

int main(int argc, char** argv) {
  gh::cli::StdIo io;
  return gh::cli::RunProcess(argc, argv, io);
}
