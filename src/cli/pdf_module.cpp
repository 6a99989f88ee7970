#include "cli/pdf_module.hpp"

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>

#include "session/pdf_writer.hpp"
#include "session/report_document.hpp"

namespace gh::cli {

namespace {

// The module lays out the report document (session/report_document.cpp),
// which the tool itself never asks for; this keeps it in the tool, which
// exports it to the module.
[[gnu::used]] constexpr auto kReportDocumentForTheModule = &session::SplitFigures;

// The folder of the running program: the file the system was asked to run
// (links resolved), not argv[0].
std::string ProgramFolder() {
  const auto* executed = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (executed == nullptr) return {};
  char* real = realpath(executed, nullptr);
  if (real == nullptr) return {};
  std::string path(real);
  std::free(real);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Why no writer could be loaded, or empty once it is.
std::string Load() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return "the program's own folder is unknown";
  const std::string file(session::kPdfModuleFile);
  // Installed: the library folder beside bin/; a build tree: beside the program.
  const std::string candidates[] = {folder + "/" + GH_PDF_MODULE_RELDIR + "/" + file, folder + "/" + file};
  std::string problem;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    // Loading runs the module's registration (session::RegisterPdfWriter).
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr && session::RegisteredPdfWriter() != nullptr)
      return {};
    const char* why = dlerror();
    problem = why ? why : path + " gives no PDF writer";
  }
  return problem.empty() ? "PDF output is not installed (" + file + " not found)" : problem;
}

}  // namespace

bool WriteReportPdf(const Report& report, const session::Quotation* quote, const std::string& path,
                    std::string& error) {
  static const std::string problem = Load();
  if (!problem.empty()) {
    error = problem;
    return false;
  }
  return session::RegisteredPdfWriter()(report, quote, path, error);
}

}  // namespace gh::cli
