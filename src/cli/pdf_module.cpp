#include "cli/pdf_module.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "session/file_writer.hpp"
#include "session/pdf_writer.hpp"
#include "session/report_document.hpp"
#include "sheet/text.hpp"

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

// Writes all of `bytes` to `fd`; false when it cannot.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The address space the drawing is given room for before it starts. A
// drawing that runs out of memory half-way does harm beyond itself:
// fontconfig, scanning a font folder it has no cache for, writes the cache
// of what it found so far, an empty one under an address-space limit (the
// system's own when run by the superuser), and every later program lacks
// those fonts. It needs some 64 MB to get that far and some 97 MB to draw
// (measured with the fonts of a Debian desktop); with less than this room
// it is not started.
constexpr std::size_t kDrawingRoom = std::size_t{80} << 20;

bool RoomToDraw() {
  void* room = ::mmap(nullptr, kDrawingRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kDrawingRoom);
  return true;
}

// The drawing process: loads the module, draws, and hands back "P" and the
// PDF's bytes, or "E" and the reason, on `result`. It never returns.
[[noreturn]] void DrawInChild(const Report& report, const session::Quotation* quote, int result) {
  // Qt orders the PDF's font objects by its hash seed: a fixed one makes
  // the bytes the same on every run.
  ::setenv("QT_HASH_SEED", "0", 1);
  std::string pdf, error;
  if (!RoomToDraw()) {
    error = session::FileErrorText(ENOMEM, session::Language::English) + " (drawing the PDF takes " +
            std::to_string(kDrawingRoom >> 20) + " MB of address space or more)";
  } else if (const std::string problem = Load(); !problem.empty()) {
    error = problem;
  } else {
    try {
      if (!session::RegisteredPdfWriter()(report, quote, pdf, error) && error.empty())
        error = "the report could not be drawn";
    } catch (...) {
      error = session::FileErrorText(ENOMEM, session::Language::English);
    }
  }
  const bool handed = error.empty() ? WriteAll(result, "P") && WriteAll(result, pdf) : WriteAll(result, "E" + error);
  // No exit handlers: Qt's and the tool's are the parent's business.
  ::_exit(handed && error.empty() ? 0 : 1);
}

// The last line the drawing process wrote on its standard error, without
// the program's name before it.
std::string LastLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  text.erase(0, text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  constexpr std::string_view kName = "gunes-hesap-cli: ";
  if (text.starts_with(kName)) text.erase(0, kName.size());
  text.erase(0, text.find_first_not_of(" \t"));
  return text;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGABRT: return "SIGABRT";
    case SIGKILL: return "SIGKILL";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    default: return "signal " + std::to_string(signal);
  }
}

}  // namespace

bool RenderReportPdf(const Report& report, const session::Quotation* quote, std::string& pdf,
                     std::string& error) {
  int result[2] = {-1, -1}, messages[2] = {-1, -1};
  if (::pipe2(result, O_CLOEXEC) != 0 || ::pipe2(messages, O_CLOEXEC) != 0) {
    error = "cannot start drawing the PDF: " + session::FileErrorText(errno, session::Language::English);
    for (const int fd : {result[0], result[1]})
      if (fd >= 0) ::close(fd);
    return false;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(result[0]);
    ::close(messages[0]);
    ::dup2(messages[1], STDOUT_FILENO);
    ::dup2(messages[1], STDERR_FILENO);
    DrawInChild(report, quote, result[1]);
  }
  const int forkError = errno;
  ::close(result[1]);
  ::close(messages[1]);
  if (child < 0) {
    ::close(result[0]);
    ::close(messages[0]);
    error = "cannot start drawing the PDF: " + session::FileErrorText(forkError, session::Language::English);
    return false;
  }
  // Both pipes are read as they fill, so that neither side waits for the other.
  std::string handed, said;
  pollfd fds[2] = {{result[0], POLLIN, 0}, {messages[0], POLLIN, 0}};
  std::string* into[2] = {&handed, &said};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[1 << 16];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0 && into[i]->size() < (std::size_t{1} << 30)) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) ::close(fd.fd);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string line = LastLine(said);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && handed.starts_with('P')) {
    pdf = handed.substr(1);
    return true;
  }
  if (handed.starts_with('E')) {
    error = Escaped(handed.substr(1));
  } else if (WIFSIGNALED(status)) {
    error = "the drawing library ended on " + SignalName(WTERMSIG(status)) +
            (line.empty() ? std::string() : " (" + Escaped(line) + ")");
  } else {
    error = line.empty() ? std::string("the drawing library failed") : Escaped(line);
  }
  return false;
}

bool WriteReportPdf(const Report& report, const session::Quotation* quote, const std::string& path,
                    std::string& error) {
  std::string pdf;
  if (!RenderReportPdf(report, quote, pdf, error)) return false;
  if (auto failure = session::WriteWholeFile(path, pdf, session::Language::English)) {
    error = std::move(*failure);
    return false;
  }
  return true;
}

}  // namespace gh::cli
