// The scripting tool's streams and files when it runs as a process: the
// process's standard streams and the file system.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/tool.hpp"

namespace gh::cli {

class StdIo : public ToolIo {
 public:
  bool ReadInput(std::string& out, std::size_t limit, std::string& error) override;
  bool ReadFile(const std::string& path, std::string& out, std::size_t limit,
                std::string& error) override;
  bool InputIsTerminal() override;
  bool ErrorIsTerminal() override;
  bool Write(std::string_view bytes) override;
  bool WriteError(std::string_view bytes) override;
  std::string WriteFailure() override;
  std::string StreamAt(const std::string& path) override;
  // With the PDF module (cli/pdf_module.hpp).
  bool WritePdf(const Report& report, const session::Quotation* quote, const std::string& path,
                std::string& error) override;

 private:
  bool Put(std::FILE* stream, std::string_view bytes);

  int errno_ = 0;
};

// The tool as the process's main: runs it with the arguments after the
// program name on `io`; a closed pipe shows as a write error, not a signal.
int RunProcess(int argc, char** argv, StdIo& io);

}  // namespace gh::cli
