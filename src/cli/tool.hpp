// gunes-hesap-cli as a library: the whole tool behind an interface to its
// standard streams and files, so that it runs in-process as well as in a
// process of its own (main.cpp).
//
//   gunes-hesap-cli [--json | --trace | --csv] [--open FILE] [SIZING-OPTION...]
//                   [ECONOMIC-OPTION...] [--save FILE] [--pdf FILE] [SCRIPT]
//   gunes-hesap-cli --list-items CELL
//   gunes-hesap-cli --help | --version
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace gh {
struct Report;
}
namespace gh::session {
struct Quotation;
}

namespace gh::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // an output could not be written, or an internal fault
inline constexpr int kExitRefused = 2;  // a refused script or bad arguments

// The longest script the tool reads (16 MiB); a longer one is refused
// without being read to its end.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// --json lists the first kMaxJsonMessages messages and counts the rest.
inline constexpr std::size_t kMaxJsonMessages = 1000;

// The tool's streams and files.
class ToolIo {
 public:
  virtual ~ToolIo() = default;
  // Appends standard input, or the file at `path`, to `out` up to its end,
  // or until more than `limit` bytes have been read: then `out` has grown
  // by more than `limit` bytes and the rest is left unread. On a failure
  // returns false with the reason in `error`.
  virtual bool ReadInput(std::string& out, std::size_t limit, std::string& error) = 0;
  virtual bool ReadFile(const std::string& path, std::string& out, std::size_t limit,
                        std::string& error) = 0;
  // True when standard input is a terminal: a person types the script.
  virtual bool InputIsTerminal() { return false; }
  // True when standard error is a terminal: a person reads the notes.
  virtual bool ErrorIsTerminal() { return false; }
  // Write to standard output and standard error; false when the write
  // failed. `WriteFailure` then says why, or is empty when the reader went
  // away (a closed pipe), which needs no message.
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool WriteError(std::string_view bytes) = 0;
  virtual std::string WriteFailure() { return "write error"; }
  // The standard stream (standard input, output or error) that is the same
  // file as `path`, by device and inode, whatever name reaches it
  // (/dev/stdout, /proc/self/fd/1, the file standard output was sent to);
  // empty when none is.
  virtual std::string StreamAt(const std::string& path) {
    (void)path;
    return {};
  }
  // Writes a file whole or not at all (by default session::WriteWholeFile); on
  // failure returns false with the reason in `error`.
  virtual bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);
  // Writes the printed report of the sheet as a PDF (a quote of two pages
  // with a `quote` that names a fuel); without a PDF writer (the default) it
  // fails and says so.
  virtual bool WritePdf(const Report& report, const session::Quotation* quote, const std::string& path,
                        std::string& error);
};

// Runs the tool with `args` (without the program name); returns the exit
// status. A failed write, or a fault inside the tool, ends the run with
// kExitFailure and one line on standard error.
int RunTool(std::span<const std::string_view> args, ToolIo& io);

}  // namespace gh::cli
