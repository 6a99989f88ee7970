// The scripting tool run in-process: its standard input is a string, its
// outputs are collected, its files are read from disk.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.hpp"

namespace gh::test {

class StringIo final : public cli::ToolIo {
 public:
  explicit StringIo(std::string input = {}) : input_(std::move(input)) {}

  bool ReadInput(std::string& out, std::string&) override {
    out += input_;
    return true;
  }
  bool ReadFile(const std::string& path, std::string& out, std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "open " + path + ": No such file or directory";
      return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out += s.str();
    return true;
  }
  bool Write(std::string_view bytes) override {
    if (failWrites) return false;
    out.append(bytes);
    return true;
  }
  std::string WriteFailure() override { return failure; }
  void WriteError(std::string_view bytes) override { err.append(bytes); }

  std::string out;
  std::string err;
  bool failWrites = false;
  std::string failure = "No space left on device";

 private:
  std::string input_;
};

struct InProcessRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the tool with `args` and `input` on standard input.
inline InProcessRun RunInProcess(const std::vector<std::string>& args, std::string input = {}) {
  StringIo io(std::move(input));
  const std::vector<std::string_view> views(args.begin(), args.end());
  const int exit = cli::RunTool(views, io);
  return {exit, std::move(io.out), std::move(io.err)};
}

}  // namespace gh::test
