// The scripting tool run in-process: its standard input is a string, its
// outputs are collected, its files are read from disk.
#pragma once

#include <algorithm>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.hpp"

namespace gh::test {

class StringIo final : public cli::ToolIo {
 public:
  explicit StringIo(std::string input = {}) : input_(std::move(input)) {}

  bool ReadInput(std::string& out, std::size_t limit, std::string& error) override {
    ++inputReads;
    if (readThrows) std::rethrow_exception(readThrows);
    if (failInput) {
      error = "Input/output error";
      return false;
    }
    out.append(input_, 0, limit == std::string::npos ? limit : limit + 1);
    return true;
  }
  bool ReadFile(const std::string& path, std::string& out, std::size_t limit,
                std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "open " + path + ": No such file or directory";
      return false;
    }
    char buf[1 << 16];
    std::size_t taken = 0;
    while (taken <= limit && in) {
      in.read(buf, static_cast<std::streamsize>(std::min(sizeof buf, limit + 1 - taken)));
      const auto got = static_cast<std::size_t>(in.gcount());
      out.append(buf, got);
      taken += got;
    }
    return true;
  }
  bool InputIsTerminal() override { return terminal; }
  bool ErrorIsTerminal() override { return errorTerminal; }
  bool Write(std::string_view bytes) override {
    if (failWrites) return false;
    outBytes += bytes.size();
    if (keepOutput) out.append(bytes);
    return true;
  }
  bool WriteError(std::string_view bytes) override {
    if (failErrorWrites) return false;
    errBytes += bytes.size();
    if (keepOutput) err.append(bytes);
    return true;
  }
  std::string WriteFailure() override { return failure; }

  std::string out;
  std::string err;
  std::size_t outBytes = 0;  // written, whether kept or not
  std::size_t errBytes = 0;
  bool keepOutput = true;        // false: only count what is written
  bool terminal = false;         // standard input is a terminal
  bool errorTerminal = false;    // standard error is a terminal
  bool failInput = false;        // reading standard input fails
  std::exception_ptr readThrows;  // reading standard input throws this (a fault inside)
  bool failWrites = false;       // every write to standard output fails
  bool failErrorWrites = false;  // every write to standard error fails
  std::string failure = "No space left on device";
  int inputReads = 0;

 private:
  std::string input_;
};

struct InProcessRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the tool with `args` on `io`.
inline InProcessRun RunInProcess(const std::vector<std::string>& args, StringIo& io) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  const int exit = cli::RunTool(views, io);
  return {exit, io.out, io.err};
}

// Runs the tool with `args` and `input` on standard input.
inline InProcessRun RunInProcess(const std::vector<std::string>& args, std::string input = {}) {
  StringIo io(std::move(input));
  return RunInProcess(args, io);
}

}  // namespace gh::test
