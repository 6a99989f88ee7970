// The scripting tool as a process of its own: what only a real process
// shows. Exit statuses and which stream gets what, a script from a file and
// from standard input, outputs that cannot be written (a full device, a
// reader that goes away), endless input, and a terminal on standard input.
// Everything else about the tool is tested in-process.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tool_run.hpp"

namespace {

using gh::test::Lines;
using gh::test::RunTool;
using gh::test::Streams;
using gh::test::ToolRun;

const std::string kSample = std::string(GH_SOURCE_DIR) + "/examples/sizing.txt";

TEST(CliProcess, ExitStatusAndStreams) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exit;
    bool output;                 // standard output holds something
    std::vector<std::string> errors;  // the lines of standard error start so
    std::optional<std::string> script = std::nullopt;  // on standard input
  };
  const std::vector<Case> cases = {
      {"a sizing", {kSample}, 0, true, {}},
      {"messages go to standard error", {"--city", "ANKARA"}, 0, true,
       {"temperature: Lütfen 35 ile 100 arası bir değer giriniz"}, "set Edit5 30\nleave Edit5\n"},
      {"an implausible option", {"--city", "ANKARA", "--temp", "30"}, 2, false,
       {"gunes-hesap-cli: --temp \"30\" is implausible; give a number from 35 to 100"}},
      {"a refused option", {"--litres", "47.5"}, 2, false, {"gunes-hesap-cli: --litres \"47.5\" is not a number"}},
      {"a missing script", {"/nonexistent/script.txt"}, 2, false,
       {"gunes-hesap-cli: cannot open /nonexistent/script.txt: No such file or directory", "Try "}},
      {"a wrong argument", {"--bogus"}, 2, false, {"gunes-hesap-cli: unknown option \"--bogus\"", "Try "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunTool(c.args, c.script);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_EQ(!r.out.empty(), c.output);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), c.errors.size()) << r.err;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.errors[i], 0), 0u) << lines[i];
  }
}

// A script on standard input, with no SCRIPT or with "-", runs as the same
// script from a file does; a refused one names its line.
TEST(CliProcess, ScriptFromStandardInput) {
  const std::string script = gh::test::ReadFile(kSample);
  const ToolRun fromFile = RunTool({"--json", kSample});
  ASSERT_EQ(fromFile.exit, 0) << fromFile.err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--json"}, std::vector<std::string>{"--json", "-"}}) {
    const ToolRun r = RunTool(args, std::nullopt, script);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, fromFile.out);
    EXPECT_EQ(r.err, "");
  }
  const ToolRun refused = RunTool({}, std::nullopt, "set Edit3 4\nfly\n");
  EXPECT_EQ(refused.exit, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "gunes-hesap-cli: script line 2: unknown action \"fly\"\n");
}

// A failed write of any output ends the tool with exit status 1 and one
// line on standard error (when standard error itself can be written).
TEST(CliProcess, WriteToAFullDevice) {
  const std::string full = "/dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
        std::vector<std::string>{"--list-items", "COMBOBOX2"}, std::vector<std::string>{"--json", kSample},
        std::vector<std::string>{kSample}}) {
    SCOPED_TRACE(args[0]);
    const ToolRun r = RunTool(args, std::nullopt, Streams{.outputPath = full});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "gunes-hesap-cli: cannot write to standard output: No space left on device\n");
  }
  // Standard error full: the messages of a run, a refusal.
  const ToolRun messages = RunTool({"--city", "ANKARA", "--temp", "30"}, std::nullopt, Streams{.errorPath = full});
  EXPECT_EQ(messages.exit, 1);
  const ToolRun refusal = RunTool({"--bogus"}, std::nullopt, Streams{.errorPath = full});
  EXPECT_EQ(refusal.exit, 1);
}

// A reader that stops early (`gunes-hesap-cli --trace … | head -n 1`): the
// tool is not killed by SIGPIPE and says nothing; it ends with status 1.
TEST(CliProcess, ReaderGoesAwayEarly) {
  std::string script = "choose ComboBox1 6\nset Edit3 4\nset Edit4 50\nset Edit5 45\nchoose ComboBox3 2\n";
  for (int i = 0; i < 200; ++i) script += "choose COMBOBOX2 " + std::to_string(i % 81) + "\n";
  gh::test::TempDir dir;
  const std::string scriptPath = dir.Write("script.txt", script);
  const std::string errPath = dir.File("err");
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);  // the tool must not hold the reading end
  const int in = open("/dev/null", O_RDONLY);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = gh::test::Spawn(GH_CLI_PATH, {"--trace", scriptPath}, in, pipeFds[1], err);
  close(in);
  close(err);
  close(pipeFds[1]);
  // Read the first line, then go away.
  std::string first;
  for (char ch = 0; first.find('\n') == std::string::npos && read(pipeFds[0], &ch, 1) == 1;) first += ch;
  close(pipeFds[0]);
  const ToolRun r = gh::test::Wait(pid);
  EXPECT_EQ(first.rfind(R"({"event":"user","cell":"ComboBox1")", 0), 0u) << first;
  EXPECT_FALSE(r.signalled) << "ended by signal " << r.exit - 128;
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(gh::test::ReadFile(errPath), "");
}

// Endless input, as a SCRIPT or on standard input, is refused once the
// script is longer than the tool reads; memory stays far below what reading
// all of it would take.
TEST(CliProcess, EndlessInputIsRefused) {
  const std::string refusal =
      "gunes-hesap-cli: the script is longer than 16 MiB (16777216 bytes), more than the tool reads; nothing ran\n";
  const ToolRun asScript = RunTool({"/dev/zero"});
  const ToolRun onInput = RunTool({}, std::nullopt, Streams{.inputPath = "/dev/zero"});
  for (const ToolRun* r : {&asScript, &onInput}) {
    EXPECT_EQ(r->exit, 2);
    EXPECT_EQ(r->out, "");
    EXPECT_EQ(r->err, refusal);
    EXPECT_LT(r->maxRssKb, 256 * 1024);
  }
}

// With standard input on a terminal and no script named, the tool says that
// it reads a script there and how to end it; it then reads it as usual.
TEST(CliProcess, TerminalOnStandardInputGetsAHint) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  gh::test::TempDir dir;
  const std::string outPath = dir.File("out"), errPath = dir.File("err");
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = gh::test::Spawn(GH_CLI_PATH, {"--json"}, terminal, out, err);
  close(terminal);
  close(out);
  close(err);
  // What a person types: a line, then Ctrl+D at the start of the next.
  const std::string typed = "set Edit3 4\n\x04";
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // Drain the echo so that the terminal never blocks the tool.
  const ToolRun r = [&] {
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
        char buf[256];
        if (read(master, buf, sizeof buf) <= 0) break;
      }
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ToolRun done;
        done.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return done;
      }
    }
    return gh::test::Wait(pid);
  }();
  close(master);
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(gh::test::ReadFile(errPath),
            "gunes-hesap-cli: reading a script from standard input, one action a line; end it with "
            "Ctrl+D at the start of a line (--help lists the actions)\n");
  EXPECT_NE(gh::test::ReadFile(outPath).find(R"("Edit3":"4")"), std::string::npos);

  // Not on a terminal: no hint.
  EXPECT_EQ(RunTool({"--json"}, std::nullopt, "set Edit3 4\n").err, "");
}


// The tool draws a PDF only with its module beside it (or installed in its
// library folder); a tool without one, or with a damaged one (cut short: it
// once ended the tool on SIGBUS), says so in one line, exits 1 and still
// prints the sizing. (The PDF itself is tested with the window's report.)
TEST(CliProcess, PdfWithoutItsModuleIsAFailedWrite) {
  const std::filesystem::path module = std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so";
  const std::string whole = gh::test::ReadFile(module);
  struct Case {
    const char* what;
    std::optional<std::string> module;  // the module's bytes beside the tool
    const char* named;                  // the line names it
  };
  const Case cases[] = {
      {"no module", std::nullopt, "gunes-hesap-pdf.so"},
      {"a module cut short", whole.substr(0, whole.size() / 2), ""},
      {"a module of a few bytes", std::string("\x7f" "ELF\x02\x01\x01"), "gunes-hesap-pdf.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.module && whole.empty()) continue;  // no module in this build
    gh::test::TempDir dir;
    const std::string tool = dir.File("gunes-hesap-cli");
    {
      std::ifstream in(GH_CLI_PATH, std::ios::binary);
      std::ofstream out(tool, std::ios::binary);
      out << in.rdbuf();
    }
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    if (c.module) dir.Write("gunes-hesap-pdf.so", *c.module);
    const std::string pdf = dir.File("rapor.pdf");
    const ToolRun r = gh::test::RunProgram(tool, {"--pdf", pdf, kSample});
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.exit, 1);
    EXPECT_FALSE(r.out.empty());
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("gunes-hesap-cli: " + pdf + ": PDF not written: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    EXPECT_NE(access(pdf.c_str(), F_OK), 0);
  }
}

// A file size limit (ulimit -f) is a failed write like any other: it once
// ended the tool on SIGXFSZ without a word and left a hidden temporary file.
TEST(CliProcess, FileSizeLimitIsAFailedWrite) {
  if (access((std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so").c_str(), F_OK) != 0)
    GTEST_SKIP() << "no PDF module in this build";
  gh::test::TempDir dir;
  const std::string pdf = dir.Write("old.pdf", "old"), saved = dir.File("a.gunes");
  const ToolRun r = gh::test::RunToolWithLimit({"--city", "ANKARA", "--persons", "4", "--csv", "--save", saved,
                                                "--pdf", pdf},
                                               RLIMIT_FSIZE, 10 << 10, /*ignoreSizeSignal=*/false);
  EXPECT_FALSE(r.signalled);
  EXPECT_EQ(r.exit, 1);
  EXPECT_FALSE(r.out.empty());
  EXPECT_EQ(r.err, "gunes-hesap-cli: " + pdf + ": PDF not written: the file size limit is exceeded\n");
  EXPECT_EQ(gh::test::ReadFile(pdf), "old");
  EXPECT_TRUE(gh::test::ReadFile(saved).starts_with("gunes-hesap-sizing 1\n"));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path()))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.gunes", "old.pdf"}));
}

// A --save or --pdf file that is the file behind a standard stream, by
// whatever name: refused before anything runs, the stream's file as it
// was. (It was once replaced, and the table printed after it went to a
// file no name led to.)
TEST(CliProcess, StreamsAreNotFilesToReplace) {
  struct Case {
    const char* option;
    const char* target;  // OUT, ERR and IN stand for the streams' files
    const char* stream;
  };
  const Case cases[] = {
      {"--save", "/dev/stdout", "standard output"},
      {"--save", "/proc/self/fd/1", "standard output"},
      {"--save", "OUT", "standard output"},
      {"--pdf", "/dev/stderr", "standard error"},
      {"--save", "ERR", "standard error"},
      {"--save", "/dev/stdin", "standard input"},
      {"--pdf", "IN", "standard input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.target);
    gh::test::TempDir dir;
    const std::string out = dir.Write("out.csv", "");
    const std::string err = dir.Write("err.txt", "");
    const std::string in = dir.Write("in.txt", "set Edit3 4\n");
    std::string target = c.target;
    if (target == "OUT") target = out;
    if (target == "ERR") target = err;
    if (target == "IN") target = in;
    struct stat before {};
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const ToolRun r = RunTool({"--csv", c.option, target}, std::nullopt,
                              Streams{.inputPath = in, .outputPath = out, .errorPath = err});
    EXPECT_EQ(r.exit, 2);
    const std::string said = gh::test::ReadFile(err);
    EXPECT_EQ(said, "gunes-hesap-cli: " + std::string(c.option) + " \"" + target + "\" is the file of " + c.stream +
                        "; a stream is not a file to replace; nothing ran\n");
    struct stat after {};
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "standard output's file was replaced";
    EXPECT_EQ(gh::test::ReadFile(out), "");
    EXPECT_EQ(gh::test::ReadFile(in), "set Edit3 4\n");
  }
}

// A name is the bytes it is, in the overlap check, the file written and
// the messages: a name that is no UTF-8 once became U+FFFD on its way
// through the PDF module and overwrote the opened sizing.
TEST(CliProcess, NamesAreTheirBytes) {
  const bool pdfModule =
      access((std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so").c_str(), F_OK) == 0;
  gh::test::TempDir dir;
  const std::string opened = dir.File("\xff.gunes");
  ASSERT_EQ(RunTool({"--city", "ANKARA", "--save", opened}).exit, 0);
  const std::string before = gh::test::ReadFile(opened);
  ASSERT_FALSE(before.empty());

  const ToolRun over = RunTool({"--open", opened, "--pdf", opened});
  EXPECT_EQ(over.exit, 2);
  EXPECT_EQ(Lines(over.err).at(0), "gunes-hesap-cli: --pdf \"" + opened.substr(0, opened.size() - 7) +
                                       "\\xFF.gunes\" would write over the file --open reads");
  EXPECT_EQ(gh::test::ReadFile(opened), before);

  if (pdfModule) {
    const std::string pdf = dir.File("\xfe.pdf");
    const ToolRun r = RunTool({"--open", opened, "--pdf", pdf});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(gh::test::ReadFile(pdf).starts_with("%PDF-"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("\xef\xbf\xbd.pdf")));
  }
  const std::string missing = opened.substr(0, opened.size() - 7) + "\xfd/x.gunes";
  const ToolRun r = RunTool({"--open", opened, "--save", missing});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("\\xFD/x.gunes: could not be saved"), std::string::npos) << r.err;
  EXPECT_EQ(gh::test::ReadFile(opened), before);
}

// The same inputs give the same PDF bytes on every run, its creation date
// the one SOURCE_DATE_EPOCH sets (Qt's hash seed once ordered its fonts).
TEST(CliProcess, PdfBytesAreTheSameOnEveryRun) {
  if (access((std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so").c_str(), F_OK) != 0)
    GTEST_SKIP() << "no PDF module in this build";
  gh::test::TempDir dir;
  ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1700000000", 1), 0);
  std::vector<std::string> pdfs;
  for (int run = 0; run < 4; ++run) {
    const std::string pdf = dir.File("r" + std::to_string(run) + ".pdf");
    const ToolRun r = RunTool({"--city", "ANKARA", "--persons", "4", "--litres", "50", "--temp", "45", "--month",
                               "3", "--model", "3", "--fuel", "lpg", "--fuel-price", "30", "--price", "60000",
                               "--customer", "Ayşe Yılmaz", "--pdf", pdf});
    EXPECT_EQ(r.exit, 0) << r.err;
    pdfs.push_back(gh::test::ReadFile(pdf));
  }
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_FALSE(pdfs[0].empty());
  EXPECT_NE(pdfs[0].find("/CreationDate (D:20231114221320"), std::string::npos);
  for (const std::string& pdf : pdfs) EXPECT_TRUE(pdf == pdfs[0]) << "the bytes differ from run to run";
}

// The files --save and --pdf write: what is never written over, and what
// is written through. Each refusal is one line and exit 1, the sizing still
// printed, the target as it was; a clash of files is refused before
// anything runs (exit 2, nothing printed).
TEST(CliProcess, OutputFilesThatAreNotWrittenOver) {
  const bool root = geteuid() == 0;
  const bool pdfModule = access((std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so").c_str(), F_OK) == 0;
  const std::string kNotRegular = "it is no regular file (a device, a pipe or a socket); not written over";
  struct Case {
    const char* what;
    // Makes the files in `dir`; the arguments, or nothing to skip.
    std::function<std::optional<std::vector<std::string>>(const std::string& dir)> setUp;
    int exit;
    std::string said;  // the one line on standard error (or its start, before "Try")
    std::function<void(const std::string& dir)> check;
  };
  const auto sizing = [](const std::string& dir) {
    const std::string path = dir + "/a.gunes";
    EXPECT_EQ(RunTool({"--city", "ANKARA", "--persons", "4", "--save", path}).exit, 0);
    return path;
  };
  const std::vector<Case> cases = {
      {"--save to a character device",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         // The superuser's own null device; for anyone else the system's.
         std::string device = "/dev/null";
         if (root) {
           device = dir + "/null";
           if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
         }
         return std::vector<std::string>{"--city", "ANKARA", "--save", device};
       },
       1, "could not be saved: " + kNotRegular,
       [&](const std::string& dir) {
         struct stat st {};
         ASSERT_EQ(lstat(root ? (dir + "/null").c_str() : "/dev/null", &st), 0);
         EXPECT_TRUE(S_ISCHR(st.st_mode));
         ASSERT_EQ(lstat("/dev/null", &st), 0);
         EXPECT_TRUE(S_ISCHR(st.st_mode));
       }},
      {"--pdf to a named pipe",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         if (!pdfModule || mkfifo((dir + "/pipe").c_str(), 0666) != 0) return std::nullopt;
         return std::vector<std::string>{"--city", "ANKARA", "--pdf", dir + "/pipe"};
       },
       1, "PDF not written: " + kNotRegular,
       [](const std::string& dir) {
         struct stat st {};
         ASSERT_EQ(lstat((dir + "/pipe").c_str(), &st), 0);
         EXPECT_TRUE(S_ISFIFO(st.st_mode));
       }},
      {"--save to a read-only file",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         std::ofstream(dir + "/ro.gunes") << "old";
         chmod((dir + "/ro.gunes").c_str(), 0444);
         return std::vector<std::string>{"--city", "ANKARA", "--save", dir + "/ro.gunes"};
       },
       1, "could not be saved: the file is read-only; not written over",
       [](const std::string& dir) { EXPECT_EQ(gh::test::ReadFile(dir + "/ro.gunes"), "old"); }},
      {"--save with the longest name allowed",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         return std::vector<std::string>{"--city", "ANKARA", "--save", dir + "/" + std::string(249, 'a') + ".gunes"};
       },
       0, "",
       [](const std::string& dir) {
         EXPECT_NE(gh::test::ReadFile(dir + "/" + std::string(249, 'a') + ".gunes").find("ANKARA"), std::string::npos);
       }},
      {"--save through a dangling link",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         std::filesystem::create_symlink("later.gunes", dir + "/link.gunes");
         return std::vector<std::string>{"--city", "ANKARA", "--save", dir + "/link.gunes"};
       },
       0, "",
       [](const std::string& dir) {
         EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.gunes"));
         EXPECT_NE(gh::test::ReadFile(dir + "/later.gunes").find("ANKARA"), std::string::npos);
       }},
      {"--pdf over the --open file",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         const std::string path = sizing(dir);
         return std::vector<std::string>{"--open", path, "--pdf", path};
       },
       2, "--pdf \"" + std::string("DIR/a.gunes") + "\" would write over the file --open reads",
       [](const std::string& dir) { EXPECT_TRUE(gh::test::ReadFile(dir + "/a.gunes").starts_with("gunes-hesap-sizing 1\n")); }},
      {"--pdf over the --open file through a link",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         const std::string path = sizing(dir);
         std::filesystem::create_symlink("a.gunes", dir + "/b.pdf");
         return std::vector<std::string>{"--open", path, "--pdf", dir + "/b.pdf"};
       },
       2, "--pdf \"DIR/b.pdf\" would write over the file --open reads",
       [](const std::string& dir) { EXPECT_TRUE(gh::test::ReadFile(dir + "/a.gunes").starts_with("gunes-hesap-sizing 1\n")); }},
      {"--save over the SCRIPT",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         std::ofstream(dir + "/s.txt") << "choose COMBOBOX2 6\n";
         return std::vector<std::string>{"--save", dir + "/s.txt", dir + "/s.txt"};
       },
       2, "--save \"DIR/s.txt\" would write over the file SCRIPT reads",
       [](const std::string& dir) { EXPECT_EQ(gh::test::ReadFile(dir + "/s.txt"), "choose COMBOBOX2 6\n"); }},
      {"--pdf over the --installer file",
       [&](const std::string& dir) -> std::optional<std::vector<std::string>> {
         std::ofstream(dir + "/i.conf") << "name = \"Usta\"\n";
         return std::vector<std::string>{"--city", "ANKARA", "--installer", dir + "/i.conf", "--pdf", dir + "/i.conf"};
       },
       2, "--pdf \"DIR/i.conf\" would write over the file --installer reads",
       [](const std::string& dir) { EXPECT_EQ(gh::test::ReadFile(dir + "/i.conf"), "name = \"Usta\"\n"); }},
      {"--save and --pdf to one file",
       [&](const std::string&) -> std::optional<std::vector<std::string>> {
         return std::vector<std::string>{"--city", "ANKARA", "--save", "DIR/x", "--pdf", "DIR/sub/../x"};
       },
       2, "--save and --pdf name the same file \"DIR/sub/../x\"",
       [](const std::string& dir) { EXPECT_FALSE(std::filesystem::exists(dir + "/x")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gh::test::TempDir temp;
    const std::string dir = std::filesystem::path(temp.File("d")).string();
    std::filesystem::create_directories(dir + "/sub");
    auto args = c.setUp(dir);
    if (!args) {
      std::cout << "skipped: " << c.what << "\n";
      std::filesystem::remove_all(dir);
      continue;
    }
    for (std::string& a : *args)
      if (a.starts_with("DIR/")) a = dir + a.substr(3);
    const ToolRun r = RunTool(*args);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    const auto lines = Lines(r.err);
    std::string said = c.said;
    for (std::size_t at; (at = said.find("DIR/")) != std::string::npos;) said.replace(at, 3, dir);
    if (c.exit == 0) {
      EXPECT_EQ(r.err, "");
    } else if (c.exit == 1) {
      ASSERT_EQ(lines.size(), 1u) << r.err;
      EXPECT_EQ(lines[0].substr(lines[0].size() - std::min(lines[0].size(), said.size())), said);
      EXPECT_FALSE(r.out.empty()) << "the sizing is still printed";
    } else {
      ASSERT_EQ(lines.size(), 2u) << r.err;
      EXPECT_EQ(lines[0], "gunes-hesap-cli: " + said);
      EXPECT_EQ(r.out, "");
    }
    c.check(dir);
    std::filesystem::remove_all(dir);
  }
}

// Under an address-space limit the PDF is drawn or refused with one line;
// the table, the CSV and the sizing are written whatever the drawing does
// (it runs in a process of its own; a signal there once ended the tool and
// took the CSV with it). Every megabyte from 60 to 110: the limits where
// the libraries load, start and draw, each failing in its own way.
TEST(CliProcess, PdfWithLittleMemoryIsAFailedWrite) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
#endif
  const std::string tool = gh::test::ToolPath();
  if (access((std::filesystem::path(tool).parent_path() / "gunes-hesap-pdf.so").c_str(), F_OK) != 0)
    GTEST_SKIP() << "no PDF module beside " << tool;
  gh::test::TempDir dir;
  const std::string saved = dir.File("a.gunes"), pdf = dir.File("a.pdf");
  const std::vector<std::string> sizing = {"--model", "3",  "--city", "ANKARA", "--persons", "4",
                                           "--litres", "50", "--temp", "45",     "--month",   "3"};
  std::vector<std::string> csvArgs = sizing;
  csvArgs.push_back("--csv");
  const std::string csv = gh::test::RunProgram(tool, csvArgs).out;
  ASSERT_FALSE(csv.empty());
  // The drawing must not spoil what it leaves behind either: fontconfig,
  // finding a font folder without a cache, writes one, and a drawing that
  // ran out of memory half-way once wrote it empty (as the superuser, the
  // system's; every later program lost those fonts). The runs here keep
  // their font caches in a folder of the test's own, emptied before each
  // run; every cache a limited run leaves there is the one a run without a
  // limit writes.
  namespace fs = std::filesystem;
  const fs::path caches = fs::path(dir.File("fonts.conf")).parent_path() / "font-caches";
  fs::create_directories(caches);
  const std::string fontConfig = dir.Write(
      "fonts.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                    "<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir><cachedir>" +
                        caches.string() + "</cachedir></fontconfig>\n");
  ASSERT_EQ(setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1), 0);
  const auto cacheFiles = [&] {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& e : fs::directory_iterator(caches)) files[e.path().filename()] = fs::file_size(e.path());
    return files;
  };
  const auto emptyCaches = [&] {
    for (const auto& e : fs::directory_iterator(caches)) fs::remove(e.path());
  };
  const std::string unlimited = dir.File("unlimited.pdf");
  std::vector<std::string> pdfArgs = sizing;
  pdfArgs.insert(pdfArgs.end(), {"--pdf", unlimited});
  ASSERT_EQ(gh::test::RunProgram(tool, pdfArgs).exit, 0);
  unlink(unlimited.c_str());
  const auto wholeCaches = cacheFiles();
  int failures = 0, written = 0;
  std::vector<rlim_t> limits;
  for (rlim_t megabytes = 60; megabytes <= 110; ++megabytes) limits.push_back(megabytes);
  limits.push_back(400);
  for (const rlim_t megabytes : limits) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    unlink(saved.c_str());
    unlink(pdf.c_str());
    emptyCaches();
    std::vector<std::string> args = csvArgs;
    args.insert(args.end(), {"--save", saved, "--pdf", pdf});
    const ToolRun r = gh::test::RunToolWithLimit(args, RLIMIT_AS, megabytes << 20);
    ASSERT_FALSE(r.signalled) << r.err;
    for (const auto& [name, size] : cacheFiles())
      EXPECT_EQ(size, wholeCaches.count(name) ? wholeCaches.at(name) : 0) << "a font cache spoilt: " << name;
    EXPECT_EQ(r.out, csv);
    EXPECT_TRUE(gh::test::ReadFile(saved).starts_with("gunes-hesap-sizing 1\n"));
    for (const auto& e : fs::directory_iterator(fs::path(pdf).parent_path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << "a stray file beside the outputs: " << e.path();
    if (r.exit == 0) {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(gh::test::ReadFile(pdf).starts_with("%PDF-"));
      ++written;
      continue;
    }
    ++failures;
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(access(pdf.c_str(), F_OK), -1);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("gunes-hesap-cli: " + pdf + ": PDF not written: ", 0), 0u) << lines[0];
  }
  EXPECT_GT(failures, 0) << "no limit was low enough to matter";
  EXPECT_GT(written, 0) << "no limit was high enough to draw";
  unsetenv("FONTCONFIG_FILE");
  fs::remove_all(caches);
}

}  // namespace
