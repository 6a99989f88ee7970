// The scripting tool's streams and files when it runs as a process: the
// process's standard streams and the file system.
#pragma once

#include <string>
#include <string_view>

#include "cli/tool.hpp"

namespace gh::cli {

class StdIo : public ToolIo {
 public:
  bool ReadInput(std::string& out, std::string& error) override;
  bool ReadFile(const std::string& path, std::string& out, std::string& error) override;
  bool Write(std::string_view bytes) override;
  std::string WriteFailure() override;
  void WriteError(std::string_view bytes) override;

 private:
  int errno_ = 0;
};

}  // namespace gh::cli
