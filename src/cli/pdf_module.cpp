#include "cli/pdf_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace gh::cli {

namespace {

// The folder of the running program, from the kernel (not from argv[0] or
// the environment, which the caller controls).
std::string ProgramFolder() {
  std::array<char, PATH_MAX> buf{};
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct Module {
  WriteReportPdfEntry* entry = nullptr;
  std::string problem;  // why there is no entry
};

Module Load() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {nullptr, "the program's own folder is unknown"};
  // Installed: the library folder beside bin/; a build tree: beside the program.
  const std::string candidates[] = {
      folder + "/" + GH_PDF_MODULE_RELDIR + "/" + std::string(kPdfModuleFile),
      folder + "/" + std::string(kPdfModuleFile),
  };
  std::string problem;
  for (const std::string& file : candidates) {
    if (access(file.c_str(), F_OK) != 0) continue;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      problem = why ? why : "cannot load " + file;
      continue;
    }
    if (void* entry = dlsym(handle, kPdfModuleEntry))
      return {reinterpret_cast<WriteReportPdfEntry*>(entry), {}};
    problem = file + " has no " + kPdfModuleEntry;
  }
  if (problem.empty())
    problem = "PDF output is not installed (" + std::string(kPdfModuleFile) + " not found)";
  return {nullptr, problem};
}

}  // namespace

bool WriteReportPdf(const Report& report, const std::string& path, std::string& error) {
  static const Module module = Load();
  if (module.entry == nullptr) {
    error = module.problem;
    return false;
  }
  return module.entry(report, path.c_str(), error);
}

}  // namespace gh::cli
