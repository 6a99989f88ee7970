// gunes-hesap-cli as a library: the whole tool behind an interface to its
// standard streams and files, so that it runs in-process as well as in a
// process of its own (main.cpp).
//
//   gunes-hesap-cli [--json | --trace | --csv] [--open FILE] [SIZING-OPTION...]
//                   [--save FILE] [--pdf FILE] [SCRIPT]
//   gunes-hesap-cli --list-items CELL
//   gunes-hesap-cli --help | --version
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gh {
struct Report;
}

namespace gh::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // output could not be written, or an internal fault
inline constexpr int kExitRefused = 2;  // a refused script or bad arguments

// The tool's streams and files.
class ToolIo {
 public:
  virtual ~ToolIo() = default;
  // Appends all of standard input, or of the file at `path`, to `out`; on
  // failure returns false with the reason in `error`.
  virtual bool ReadInput(std::string& out, std::string& error) = 0;
  virtual bool ReadFile(const std::string& path, std::string& out, std::string& error) = 0;
  // Writes to standard output; false when the write failed. `WriteFailure`
  // then says why, or is empty when the reader went away (a closed pipe),
  // which needs no message.
  virtual bool Write(std::string_view bytes) = 0;
  virtual std::string WriteFailure() { return "write error"; }
  // Writes to standard error.
  virtual void WriteError(std::string_view bytes) = 0;
  // Writes a file whole or not at all (by default WriteFileAtomically); on
  // failure returns false with the reason in `error`.
  virtual bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);
  // Writes the printed report of the sheet as a PDF; without a PDF writer
  // (the default) it fails and says so.
  virtual bool WritePdf(const Report& report, const std::string& path, std::string& error);
};

std::string_view Usage();

// Runs the tool with `args` (without the program name); returns the exit
// status.
int RunTool(std::span<const std::string_view> args, ToolIo& io);

}  // namespace gh::cli
