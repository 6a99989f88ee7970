// Fuzz target: the scripting tool as a whole, in-process: any bytes as its
// script, read by its script reader, run, and printed by its outputs.
//
// The first byte chooses how the tool runs:
//   bits 0-1  the output: the sheet, --json, --trace or --csv
//   bit 2     the first line holds sizing options, one argument after
//             another separated by tabs; the rest is the script ("-")
//   bit 3     standard output fails after 64 × (second byte) bytes
//   bit 4     standard error fails after 64 × (second byte) bytes
//   bit 5     standard input is a terminal
// The rest of the input is the script on standard input.
//
// Checks: the exit status is 0, 2 (a refusal) or, only when a write to a
// stream or to a --save or --pdf file failed, 1; a refusal prints nothing on standard output and says why on standard
// error, a refused script in one line naming a line of the script; a script
// the tool runs is one the reader accepts as a whole. Every output is
// well-formed: --json and each --trace line strict JSON of the documented
// shape (163 cells, 4 selections, at most 1000 messages with the count of
// the rest, a trace ending in its final event), the sheet a text without
// control characters, every message line "KIND: TEXT" of a known kind; and
// all of it valid UTF-8. --json and --trace agree on the final cells and
// the messages. A failed write to a stream ends the run with status 1 and
// one line; a --save or --pdf file that could not be written is named in one
// line each, and the outputs are still whole.
//
// Files the tool is asked to save go into a private folder the fuzzer makes
// in $TMPDIR (or /tmp) and removes: every path becomes one name in it, '/'
// made '%', so that no run writes anywhere else. The real writer writes
// them, and what was written is removed after each run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/script.hpp"
#include "cli/tool.hpp"
#include "sheet/cells.hpp"
#include "sheet/sheet.hpp"
#include "sheet/text.hpp"
#include "support/json.hpp"

namespace {

using gh::test::Json;
using gh::test::JsonReader;

constexpr std::string_view kProgram = "gunes-hesap-cli: ";

// The private folder the tool's files go to; removed at exit and before a
// failed check ends the process.
std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

void EmptyWorkFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void RemoveWorkFolder() {
  if (WorkFolder().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(WorkFolder(), ignored);
  WorkFolder().clear();
}

// The tool's streams in memory; a write fails once its stream has taken
// `limit` bytes.
class FuzzIo final : public gh::cli::ToolIo {
 public:
  explicit FuzzIo(std::string_view input) : input_(input) {}

  bool ReadInput(std::string& out, std::size_t limit, std::string&) override {
    out.append(input_.substr(0, limit + 1));
    return true;
  }
  bool ReadFile(const std::string& path, std::string&, std::size_t, std::string& error) override {
    error = "open " + path + ": no files here";
    return false;
  }
  bool InputIsTerminal() override { return terminal; }
  bool Write(std::string_view bytes) override { return Put(out, outLimit, bytes); }
  bool WriteError(std::string_view bytes) override { return Put(err, errLimit, bytes); }
  std::string WriteFailure() override { return "No space left on device"; }
  // The real writer, on the path made one name in the private folder.
  bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) override {
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '%');
    wroteFiles = true;
    const bool written = ToolIo::WriteFile(WorkFolder() + "/" + name, bytes, error);
    if (!written) failedFiles.push_back(path);
    return written;
  }
  bool WritePdf(const gh::Report& report, const gh::session::Quotation* quote, const std::string& path,
                std::string& error) override {
    const bool written = ToolIo::WritePdf(report, quote, path, error);  // writes nothing here
    if (!written) failedFiles.push_back(path);
    return written;
  }

  std::string out, err;
  std::vector<std::string> failedFiles;  // --save and --pdf files not written
  bool wroteFiles = false;
  std::size_t outLimit = SIZE_MAX, errLimit = SIZE_MAX;
  bool terminal = false;
  bool failed = false;  // a write failed

 private:
  bool Put(std::string& stream, std::size_t limit, std::string_view bytes) {
    if (stream.size() + bytes.size() > limit) {
      failed = true;
      return false;
    }
    stream.append(bytes);
    return true;
  }
  std::string_view input_;
};

[[noreturn]] void Failed(const char* what, std::string_view detail = {}) {
  RemoveWorkFolder();
  std::fprintf(stderr, "script check failed: %s\n", what);
  if (!detail.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(std::min<std::size_t>(detail.size(), 400)),
                 gh::Escaped(detail).c_str());
  std::abort();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  }
  return lines;
}

bool IsKindName(std::string_view name) {
  for (int k = 0; k <= static_cast<int>(gh::MessageKind::Cascade); ++k)
    if (gh::MessageKindName(static_cast<gh::MessageKind>(k)) == name) return true;
  return false;
}

Json ParseJsonOrFail(std::string_view text) {
  auto v = JsonReader::Parse(text);
  if (!v) Failed("output is not strict JSON", text);
  return *v;
}

// {"Edit1": "…", …} with every cell, {"ComboBox1": N, …} with every list.
void CheckCellsAndSelections(const Json& j) {
  const Json& cells = j["cells"];
  if (!cells.IsObject() || cells.Obj().size() != gh::kCells.size()) Failed("not 163 cells");
  for (std::size_t i = 0; i < gh::kCells.size(); ++i) {
    const auto& [name, text] = cells.Obj()[i];
    if (name != gh::kCells[i].control || !text.IsString()) Failed("a cell out of place", name);
    if (gh::CodePointCount(text.Str(), gh::kMaxCellText + 1) > gh::kMaxCellText)
      Failed("a cell holds more than a box takes", text.Str());
  }
  const Json& selected = j["selected"];
  if (!selected.IsObject() || selected.Obj().size() != gh::kListCells.size()) Failed("not 4 selections");
  for (std::size_t i = 0; i < gh::kListCells.size(); ++i) {
    const auto& [name, position] = selected.Obj()[i];
    if (name != gh::Info(gh::kListCells[i]).control || !position.IsNumber()) Failed("a selection out of place", name);
    const double p = position.Num();
    if (p < -1 || p >= static_cast<double>(gh::Info(gh::kListCells[i]).items.size())) Failed("selection out of range");
  }
}

void CheckMessage(const Json& m) {
  if (!m.IsObject() || !m["kind"].IsString() || !m["text"].IsString()) Failed("a message without kind and text");
  if (!IsKindName(m["kind"].Str())) Failed("unknown message kind", m["kind"].Str());
}

// The JSON object: cells, selections, messages and the count of the rest.
Json CheckJson(const std::string& out) {
  if (out.empty() || out.back() != '\n') Failed("--json does not end its line");
  const Json j = ParseJsonOrFail(out);
  CheckCellsAndSelections(j);
  const Json& messages = j["messages"];
  if (!messages.IsArray() || messages.Arr().size() > gh::cli::kMaxJsonMessages) Failed("messages beyond the bound");
  for (const Json& m : messages.Arr()) CheckMessage(m);
  if (const Json* rest = j.Find("messages_left_out")) {
    if (messages.Arr().size() != gh::cli::kMaxJsonMessages || !rest->IsNumber() || rest->Num() < 1)
      Failed("messages left out while there was room");
  }
  return j;
}

// The JSON Lines: events, the final one last; the final event and the
// messages as --json shows them.
Json CheckTrace(const std::string& out, std::vector<const Json*>& messages, std::vector<Json>& events) {
  const auto lines = SplitLines(out);
  if (lines.empty() || out.back() != '\n') Failed("--trace does not end its last line");
  for (const std::string_view line : lines) events.push_back(ParseJsonOrFail(line));
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i];
    if (!e["event"].IsString()) Failed("an event without its name", lines[i]);
    const std::string& name = e["event"].Str();
    if ((name == "final") != (i + 1 == events.size())) Failed("the final event is not last", lines[i]);
    if (name == "user" || name == "write") {
      if (!e["cell"].IsString() || !gh::CellByControl(e["cell"].Str()) || !e["text"].IsString())
        Failed("a change without cell and text", lines[i]);
    } else if (name == "message") {
      CheckMessage(e);
      messages.push_back(&e);
    } else if (name == "focus") {
      if (!e["cell"].IsString() || e["cell"].Str() != "Edit5") Failed("focus returned elsewhere", lines[i]);
    } else if (name != "final") {
      Failed("unknown event", lines[i]);
    }
  }
  CheckCellsAndSelections(events.back());
  return events.back();
}

// The sheet as a table: lines of text, control characters escaped.
void CheckTable(const std::string& out) {
  for (const char ch : out)
    if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') Failed("a control character in the table", out);
}

// Standard error of a run: one "KIND: TEXT" line per message.
void CheckMessageLines(const std::string& err) {
  for (const std::string_view line : SplitLines(err)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || !IsKindName(line.substr(0, colon))) Failed("not a message line", line);
    for (const char ch : line)
      if (static_cast<unsigned char>(ch) < 0x20) Failed("a control character in a message line", line);
  }
}

// The files --save and --pdf name in `args` (options end at "--").
std::vector<std::string_view> FileOptions(const std::vector<std::string>& args) {
  std::vector<std::string_view> paths;
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    for (const std::string_view option : {"--save", "--pdf"}) {
      if (args[i] == option && i + 1 < args.size())
        paths.push_back(args[i + 1]);
      else if (args[i].starts_with(std::string(option) + "="))
        paths.push_back(std::string_view(args[i]).substr(option.size() + 1));
    }
  }
  return paths;
}

// Standard error without the lines that name a --save or --pdf file that
// could not be written; fails unless every file the writer failed on has
// its line. `named` tells whether there was such a line.
std::string WithoutFileLines(const std::string& err, const std::vector<std::string_view>& paths,
                             const std::vector<std::string>& failed, bool& named) {
  const auto lineFor = [](std::string_view path) { return std::string(kProgram) + gh::Escaped(path) + ": "; };
  std::string rest;
  named = false;
  for (const std::string_view line : SplitLines(err)) {
    const bool fileLine = std::any_of(paths.begin(), paths.end(),
                                      [&](std::string_view p) { return line.starts_with(lineFor(p)); });
    named |= fileLine;
    if (!fileLine) (rest += line) += '\n';
  }
  for (const std::string& path : failed)
    if (err.find(lineFor(path)) == std::string::npos) Failed("a file not written without its line", err);
  return rest;
}

struct Run {
  int exit = -1;
  FuzzIo io;
  explicit Run(std::string_view input) : io(input) {}
};

void RunTool(Run& run, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  run.exit = gh::cli::RunTool(views, run.io);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/gunes-hesap-script-fuzz.XXXXXX";
  if (!::mkdtemp(folder.data())) {
    std::perror("script fuzzer: cannot make its private folder");
    std::exit(1);
  }
  WorkFolder() = folder;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t how = data[0];
  const std::size_t failAfter = 64 * std::size_t{data[1]};
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

  static constexpr const char* kModes[] = {nullptr, "--json", "--trace", "--csv"};
  const char* mode = kModes[how & 3];
  std::vector<std::string> args;
  if (mode) args.emplace_back(mode);
  const bool sizing = how & 4;
  if (sizing) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    while (!line.empty()) {
      const std::size_t tab = line.find('\t');
      args.emplace_back(line.substr(0, tab));
      line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    }
    args.emplace_back("-");
  }
  const std::string_view script = rest;

  Run run(script);
  if (how & 8) run.io.outLimit = failAfter;
  if (how & 16) run.io.errLimit = failAfter;
  run.io.terminal = how & 32;
  RunTool(run, args);
  if (run.io.wroteFiles) EmptyWorkFolder();
  const FuzzIo& io = run.io;

  for (const std::string* stream : {&io.out, &io.err})
    if (gh::FirstInvalidByte(*stream) != std::string_view::npos) Failed("output is not valid UTF-8", *stream);

  if (io.failed) {
    if (run.exit != gh::cli::kExitFailure) Failed("a failed write did not end the run with status 1");
    if (!(how & 16)) {  // standard error takes the line
      const auto lines = SplitLines(io.err);
      if (lines.empty() || !lines.back().starts_with("gunes-hesap-cli: cannot write to standard "))
        Failed("a failed write without its line", io.err);
    }
    return 0;
  }
  if (run.exit == gh::cli::kExitRefused) {
    if (!io.out.empty()) Failed("output of a refused run", io.out);
    if (io.err.empty() || io.err.back() != '\n') Failed("a refusal without its reason");
    // A refused script: its line names the script line (the words may also
    // stand quoted inside another refusal, e.g. of an unknown option).
    constexpr std::string_view kScriptLine = "gunes-hesap-cli: script line ";
    const auto lines = SplitLines(io.err);
    const auto named = std::find_if(lines.begin(), lines.end(),
                                    [&](std::string_view l) { return l.starts_with(kScriptLine); });
    if (named != lines.end()) {
      if (lines.size() != (io.terminal ? 2u : 1u)) Failed("a refused script in more than one line", io.err);
      const std::size_t line = std::strtoul(std::string(named->substr(kScriptLine.size())).c_str(), nullptr, 10);
      const auto refusal = gh::cli::CheckScript(script);
      if (!refusal || refusal->line != line) Failed("the refusal names another line than the reader", io.err);
    }
    return 0;
  }
  // A --save or --pdf file that could not be written: status 1, its line.
  bool fileNamed = false;
  const std::string err = WithoutFileLines(io.err, FileOptions(args), io.failedFiles, fileNamed);
  if (!io.failedFiles.empty() && run.exit != gh::cli::kExitFailure) Failed("a file not written, and status 0", io.err);
  if (run.exit == gh::cli::kExitFailure && !fileNamed) Failed("status 1 without a line naming a file", io.err);
  if (run.exit != gh::cli::kExitOk && run.exit != gh::cli::kExitFailure)
    Failed("exit status neither 0, 1 nor 2", io.err);
  if (gh::cli::CheckScript(script.substr(0, gh::cli::kMaxScriptBytes))) Failed("a refused script ran");

  const std::string_view modeName = mode ? mode : "";
  if (modeName == "--json") {
    CheckJson(io.out);
  } else if (modeName == "--trace") {
    std::vector<const Json*> traced;
    std::vector<Json> events;
    const Json final = CheckTrace(io.out, traced, events);
    // The same run with --json: the same cells, selections and messages.
    std::vector<std::string> jsonArgs = args;
    jsonArgs.front() = "--json";
    Run json(script);
    RunTool(json, jsonArgs);
    if (json.io.wroteFiles) EmptyWorkFolder();
    if (json.exit != run.exit) Failed("--json ended otherwise than --trace", json.io.err);
    const Json j = CheckJson(json.io.out);
    for (std::size_t i = 0; i < gh::kCells.size(); ++i)
      if (j["cells"].Obj()[i].second.Str() != final["cells"].Obj()[i].second.Str())
        Failed("--json and --trace end with other cells", gh::kCells[i].control);
    for (std::size_t i = 0; i < gh::kListCells.size(); ++i)
      if (j["selected"].Obj()[i].second.Num() != final["selected"].Obj()[i].second.Num())
        Failed("--json and --trace end with other selections");
    const auto& listed = j["messages"].Arr();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (i >= traced.size() || listed[i]["text"].Str() != (*traced[i])["text"].Str() ||
          listed[i]["kind"].Str() != (*traced[i])["kind"].Str())
        Failed("--json and --trace show other messages");
    }
    const double leftOut = j.Find("messages_left_out") ? j["messages_left_out"].Num() : 0;
    if (static_cast<double>(listed.size()) + leftOut != static_cast<double>(traced.size()))
      Failed("--json counts other messages than --trace shows");
  } else {
    if (modeName.empty()) CheckTable(io.out);
    std::string_view messages = err;
    if (io.terminal) messages.remove_prefix(std::min(messages.size(), messages.find('\n') + 1));
    CheckMessageLines(std::string(messages));
  }
  return 0;
}
