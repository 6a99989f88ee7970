// Runs the scripting tool as a separate process, with its script and its
// standard input in a temporary directory, and collects what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gh::test {

struct ToolRun {
  int exit = -1;    // the exit status, or 128 + the signal that ended it
  bool signalled = false;
  std::string out;
  std::string err;
  long maxRssKb = 0;  // peak resident memory of the tool
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = testing::TempDir() + "gh_tool_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    for (const auto& f : files_) unlink(f.c_str());
    rmdir(path_.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }
  std::string Write(const std::string& name, std::string_view content) {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Starts `program` with `args` and the given descriptors as its standard
// input, output and error; returns its process id.
inline pid_t Spawn(const std::string& program, std::vector<std::string> args, int in, int out, int err) {
  std::vector<char*> argv;
  std::string path = program;
  argv.push_back(path.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for `pid` to end; its exit status and peak memory.
inline ToolRun Wait(pid_t pid) {
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ToolRun r;
  r.maxRssKb = usage.ru_maxrss;
  r.signalled = WIFSIGNALED(status);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// Where the tool's standard streams lead. By default standard input holds
// `input` and both outputs are collected; a path sends a stream to that
// file or device instead (/dev/zero, /dev/full), and that output is not
// collected.
struct Streams {
  std::string input = {};
  std::optional<std::string> inputPath = {};
  std::optional<std::string> outputPath = {};
  std::optional<std::string> errorPath = {};
};

// Runs `program` with `args`; `script`, when given, is passed as a file after
// them.
inline ToolRun RunProgram(const std::string& program, std::vector<std::string> args,
                          const std::optional<std::string>& script, const Streams& streams) {
  TempDir dir;
  if (script) args.push_back(dir.Write("script.txt", *script));
  const std::string inPath = streams.inputPath.value_or(dir.Write("in", streams.input));
  const std::string outPath = streams.outputPath.value_or(dir.File("out"));
  const std::string errPath = streams.errorPath.value_or(dir.File("err"));
  const int in = open(inPath.c_str(), O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = Spawn(program, std::move(args), in, out, err);
  close(in);
  close(out);
  close(err);
  ToolRun r = Wait(pid);
  if (!streams.outputPath) r.out = ReadFile(outPath);
  if (!streams.errorPath) r.err = ReadFile(errPath);
  return r;
}

// The same with `input` on standard input and both outputs collected.
inline ToolRun RunProgram(const std::string& program, std::vector<std::string> args,
                          const std::optional<std::string>& script = std::nullopt, const std::string& input = {}) {
  return RunProgram(program, std::move(args), script, Streams{.input = input});
}

#ifdef GH_CLI_PATH
// The tool a test runs: the one built with this tree, or the one
// GH_TEST_TOOL names (the test command runs the low-memory test so against
// the build scripts/run.sh makes too).
inline std::string ToolPath() {
  const char* other = std::getenv("GH_TEST_TOOL");
  return other != nullptr && *other != '\0' ? std::string(other) : std::string(GH_CLI_PATH);
}

// Runs the tool with the resource limit `resource` (RLIMIT_FSIZE: a full
// disk that root cannot get around; RLIMIT_AS: little memory) set to
// `limit`; standard output and error go to pipes, which the limits do not
// touch. A write past RLIMIT_FSIZE raises SIGXFSZ, as the shell leaves it,
// unless `ignoreSizeSignal`.
inline ToolRun RunToolWithLimit(std::vector<std::string> args, int resource, rlim_t limit,
                                bool ignoreSizeSignal = true) {
  std::vector<char*> argv;
  std::string program = ToolPath();
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    signal(SIGXFSZ, ignoreSizeSignal ? SIG_IGN : SIG_DFL);
    const rlimit r{limit, limit};
    setrlimit(static_cast<__rlimit_resource>(resource), &r);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  const auto drain = [](int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
  };
  ToolRun run;
  run.out = drain(out[0]);  // the tool's output is far below a pipe's buffer
  run.err = drain(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.signalled = WIFSIGNALED(status);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The scripting tool built with this tree.
inline ToolRun RunTool(std::vector<std::string> args, const std::optional<std::string>& script = std::nullopt,
                       const std::string& input = {}) {
  return RunProgram(GH_CLI_PATH, std::move(args), script, input);
}
inline ToolRun RunTool(std::vector<std::string> args, const std::optional<std::string>& script,
                       const Streams& streams) {
  return RunProgram(GH_CLI_PATH, std::move(args), script, streams);
}
#endif

}  // namespace gh::test
