// Sizing files: what is written and read back, every fault of a file refused
// naming its line or field before anything runs, the inputs entered again as
// a person enters them, and saving whole or not at all; in-process and
// through the scripting tool's --open and --save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.hpp"
#include "session/file_writer.hpp"
#include "session/names.hpp"
#include "session/sizing_file.hpp"
#include "sheet/text.hpp"
#include "support/recording_host.hpp"
#include "support/sheet_state.hpp"
#include "support/tool_run.hpp"

namespace {

using namespace gh;
using namespace gh::session;
using test::Differences;
using test::ReadFile;
using test::RunTool;
using test::RunToolWithLimit;
using test::StateOf;
using test::TempDir;
using test::ToolRun;

// ---------------------------------------------------------------------------
// Helpers

SizingFile Parsed(std::string_view text) {
  auto parsed = ParseSizingFile(text);
  if (auto* problem = std::get_if<FileProblem>(&parsed)) ADD_FAILURE() << problem->message;
  return std::get_if<SizingFile>(&parsed) ? std::get<SizingFile>(parsed) : SizingFile{};
}

std::string Saved(const Engine& engine) {
  auto inputs = SheetInputs(engine.sheet());
  if (auto* problem = std::get_if<FileProblem>(&inputs)) {
    ADD_FAILURE() << problem->message;
    return {};
  }
  return FormatSizingFile(std::get<SizingFile>(inputs));
}

std::size_t Pick(std::mt19937& rng, std::size_t n) {
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}
bool Chance(std::mt19937& rng, double p) { return std::bernoulli_distribution(p)(rng); }
template <std::size_t N>
std::string From(std::mt19937& rng, const std::array<const char*, N>& pool) {
  return pool[Pick(rng, N)];
}

// District items whose text occurs more than once in the list (" Merkez" …).
const std::vector<std::size_t>& SharedDistrictNames() {
  static const std::vector<std::size_t> shared = [] {
    std::vector<std::size_t> out;
    const auto items = Info(cell::District).items;
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = 0; j < items.size(); ++j)
        if (i != j && items[i] == items[j]) {
          out.push_back(i);
          break;
        }
    return out;
  }();
  return shared;
}

// What a person enters, in the order the window is filled.
struct Fill {
  std::optional<std::size_t> model, city;
  std::string persons, litres, temp;  // "" when not typed
  std::array<std::optional<std::string>, kMonths> occupancy;  // none: the box keeps its "1"
  std::optional<std::size_t> month, district;
};

Fill RandomFill(std::mt19937& rng) {
  Fill f;
  if (Chance(rng, 0.9)) f.model = Pick(rng, Info(cell::CollectorType).items.size());
  if (Chance(rng, 0.9)) f.city = Pick(rng, Info(cell::City).items.size());
  if (Chance(rng, 0.9))
    f.persons = From(rng, std::array{"1", "2", "3", "4", "5", "6", "8", "10", "12", "25", "4,5", " 4"});
  if (Chance(rng, 0.9)) f.litres = From(rng, std::array{"30", "40", "45", "50", "60", "75", "100", "47,5"});
  if (Chance(rng, 0.9)) f.temp = From(rng, std::array{"40", "45", "50", "55", "60", "42,5", "30", "120"});
  for (auto& ratio : f.occupancy)
    if (Chance(rng, 0.3)) ratio = From(rng, std::array{"0", "0,5", "0,8", "0,75", "1", "0,25", "2", "1,5", ""});
  if (Chance(rng, 0.85)) f.month = Pick(rng, kMonths);
  if (Chance(rng, 0.3)) {
    f.district = SharedDistrictNames()[Pick(rng, SharedDistrictNames().size())];
  } else if (Chance(rng, 0.8)) {
    f.district = Pick(rng, Info(cell::District).items.size());
  }
  return f;
}

// Types `text` key by key into a box whose whole text is selected: the
// first key replaces it.
void TypeKeys(Engine& engine, CellId cell, std::string_view text) {
  if (text.empty()) {
    engine.Edit(cell, "");
    return;
  }
  std::string now;
  for (const char ch : text) {
    now += ch;  // the pools hold ASCII only
    engine.Edit(cell, now);
  }
}

// The person's actions in the window's order, written independently of the
// tool's FillActions.
void Perform(Engine& engine, const Fill& f) {
  if (f.model) engine.Choose(cell::CollectorType, static_cast<int>(*f.model));
  if (f.city) engine.Choose(cell::City, static_cast<int>(*f.city));
  if (!f.persons.empty()) TypeKeys(engine, cell::Persons, f.persons);
  if (!f.litres.empty()) TypeKeys(engine, cell::UnitConsumption, f.litres);
  if (!f.temp.empty()) {
    TypeKeys(engine, cell::DesiredTemp, f.temp);
    engine.Leave(cell::DesiredTemp);
  }
  for (int m = 1; m <= kMonths; ++m)
    if (const auto& ratio = f.occupancy[static_cast<std::size_t>(m - 1)]) TypeKeys(engine, col::Occupancy[m], *ratio);
  if (f.month) engine.Choose(cell::DesignMonth, static_cast<int>(*f.month));
  if (f.district) engine.Choose(cell::District, static_cast<int>(*f.district));
}

// The same session as a script of the scripting tool.
std::string ScriptOf(const Fill& f) {
  std::string s;
  const auto choose = [&](CellId list, const std::optional<std::size_t>& item) {
    if (item) s += "choose " + std::string(Info(list).control) + " " + std::to_string(*item) + "\n";
  };
  const auto type = [&](CellId cell, const std::string& text) {
    const std::string control(Info(cell).control);
    s += "set " + control + " " + text.substr(0, 1) + "\n";
    if (text.size() > 1) s += "type " + control + " " + text.substr(1) + "\n";
  };
  choose(cell::CollectorType, f.model);
  choose(cell::City, f.city);
  if (!f.persons.empty()) type(cell::Persons, f.persons);
  if (!f.litres.empty()) type(cell::UnitConsumption, f.litres);
  if (!f.temp.empty()) {
    type(cell::DesiredTemp, f.temp);
    s += "leave Edit5\n";
  }
  for (int m = 1; m <= kMonths; ++m)
    if (const auto& ratio = f.occupancy[static_cast<std::size_t>(m - 1)]) type(col::Occupancy[m], *ratio);
  choose(cell::DesignMonth, f.month);
  choose(cell::District, f.district);
  return s;
}

// The "cells" and "selected" members of the tool's --json output.
std::string CellsAndSelected(const std::string& json) {
  const std::size_t end = json.find(",\"messages\"");
  EXPECT_NE(end, std::string::npos) << json.substr(0, 200);
  return json.substr(0, end);
}

const char* const kReadmeFile =
    "gunes-hesap-sizing 1\n"
    "# Güneş Hesap boyutlandırması: yalnız girişler; sonuçlar dosya açılınca yeniden hesaplanır.\n"
    "model = \"TORVANA S QT2\"\n"
    "city = \"ANKARA\"\n"
    "persons = \"4\"\n"
    "litres = \"50\"\n"
    "temp = \"45\"\n"
    "occupancy.1 = \"1\"\n"
    "occupancy.2 = \"1\"\n"
    "occupancy.3 = \"1\"\n"
    "occupancy.4 = \"1\"\n"
    "occupancy.5 = \"1\"\n"
    "occupancy.6 = \"0,8\"\n"
    "occupancy.7 = \"0,5\"\n"
    "occupancy.8 = \"0,5\"\n"
    "occupancy.9 = \"1\"\n"
    "occupancy.10 = \"1\"\n"
    "occupancy.11 = \"1\"\n"
    "occupancy.12 = \"1\"\n"
    "month = \"ŞUBAT\"\n"
    "district-province = \"ANKARA\"\n"
    "district = \" Gölbaşı \"\n";

const std::vector<std::string> kReadmeOptions = {
    "--model", "TORVANA S QT2", "--city", "ankara", "--persons", "4", "--litres", "50", "--temp", "45",
    "--occupancy", "1/1/1/1/1/0,8/0,5/0,5/1/1/1/1", "--month", "şubat", "--district", "ANKARA/Gölbaşı"};

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ---------------------------------------------------------------------------
// The format

// The file of the README's sizing, line for line; the sizing options and
// the opened file make the same actions, so their traces agree event by event.
TEST(SizingFile, OpeningRunsTheActionsOfTheSizingOptions) {
  TempDir dir;
  const std::string saved = dir.File("readme.gunes");
  std::vector<std::string> args = kReadmeOptions;
  args.insert(args.end(), {"--trace", "--save", saved});
  const ToolRun bySizingOptions = RunTool(args);
  ASSERT_EQ(bySizingOptions.exit, 0) << bySizingOptions.err;
  EXPECT_EQ(ReadFile(saved), kReadmeFile);

  const ToolRun byFile = RunTool({"--trace", "--open", saved});
  ASSERT_EQ(byFile.exit, 0) << byFile.err;
  EXPECT_EQ(byFile.out, bySizingOptions.out);
  EXPECT_EQ(byFile.err, bySizingOptions.err);
}

TEST(SizingFile, AnyTextsSurviveWritingAndReading) {
  std::mt19937 rng(12);
  const std::array<std::string, 12> texts = {"",        " ",          "4",       "47,5",     " 4 ",
                                             "\"q\"",   "a\\b",       "1\t2\r\n3", "\x01\x1f\x7f", "İĞÜŞÖÇığüşöç",
                                             "#= x", std::string(kMaxCellText, '9')};
  for (int run = 0; run < 200; ++run) {
    SizingFile f;
    const auto item = [&](CellId list) -> std::optional<std::size_t> {
      if (Chance(rng, 0.2)) return std::nullopt;
      return Pick(rng, Info(list).items.size());
    };
    f.model = item(cell::CollectorType);
    f.city = item(cell::City);
    f.month = item(cell::DesignMonth);
    f.district = item(cell::District);
    f.persons = texts[Pick(rng, texts.size())];
    f.litres = texts[Pick(rng, texts.size())];
    f.temp = texts[Pick(rng, texts.size())];
    for (auto& ratio : f.occupancy) ratio = texts[Pick(rng, texts.size())];
    for (std::size_t row = 0; row < kEconomicInputCount; ++row) {
      std::string& text = f.economics.texts[row];
      if (row == econ::Fuel)
        text = Chance(rng, 0.3) ? "" : From(rng, std::array<const char*, 4>{"dogalgaz", " Doğal Gaz", "ELEKTRİK", "lpg"});
      else if (Chance(rng, 0.7))
        text = texts[Pick(rng, texts.size())];
    }
    const std::string written = FormatSizingFile(f);
    EXPECT_EQ(FirstInvalidByte(written), std::string_view::npos);
    EXPECT_EQ(Parsed(written), f) << written;
    EXPECT_EQ(FormatSizingFile(Parsed(written)), written);
  }
}

// The economic and quote inputs stand after the sizing, as typed, each only
// when given: a file without them is written as it always was.
TEST(SizingFile, KeepsTheEconomicInputsAfterTheSizing) {
  const SizingFile old = Parsed(kReadmeFile);
  EXPECT_TRUE(old.economics.Empty());
  EXPECT_EQ(FormatSizingFile(old), kReadmeFile);

  SizingFile f = old;
  f.economics.texts = {" Doğal gaz ", "12,50", "0,9", "45.000", "\"5\" bin", "", "-2,5",
                       "1e3",         "20 ",   "Ayşe \"Yılmaz\"\\", "Gölbaşı\nANKARA", "#= 7\t", "", ""};
  const std::string written = FormatSizingFile(f);
  EXPECT_TRUE(written.starts_with(kReadmeFile)) << written;
  EXPECT_EQ(written.substr(std::string_view(kReadmeFile).size()),
            "fuel = \" Doğal gaz \"\n"
            "fuel-price = \"12,50\"\n"
            "heater-efficiency = \"0,9\"\n"
            "price = \"45.000\"\n"
            "support = \"\\\"5\\\" bin\"\n"
            "price-rise = \"-2,5\"\n"
            "discount-rate = \"1e3\"\n"
            "lifetime = \"20 \"\n"
            "customer = \"Ayşe \\\"Yılmaz\\\"\\\\\"\n"
            "customer-place = \"Gölbaşı\\nANKARA\"\n"
            "quote-number = \"#= 7\\t\"\n");
  EXPECT_EQ(Parsed(written), f);

  // Any order, among the sizing's own fields.
  const std::string mixed = Replace(kReadmeFile, "city = ", "quote-date = \"1 Mart\"\nfuel = \"LPG\"\ncity = ");
  EXPECT_EQ(Parsed(mixed).economics.texts[econ::QuoteDate], "1 Mart");
  EXPECT_EQ(Parsed(mixed).economics.texts[econ::Fuel], "LPG");
}

// A hand-written file: comments, blank lines, CR LF, blanks around the
// names, fields in any order, items named as the tool's options name them.
TEST(SizingFile, ReadsAHandWrittenFile) {
  std::string text =
      "\xEF\xBB\xBFgunes-hesap-sizing 1\r\n"
      "\r\n"
      "   # a comment\r\n"
      "district = \" Gölbaşı \"\r\n"
      "district-province =\"ankara\"\r\n"
      "  model  =  \"torvana s qt2\"  \r\n"
      "city=\"  Ankara\"\r\n"
      "persons = \"4\"\r\nlitres = \"50\"\r\ntemp = \"\"\r\nmonth = \"şubat\"\r\n";
  for (int m = 1; m <= kMonths; ++m) text += "occupancy." + std::to_string(m) + " = \"1\"\r\n";
  const SizingFile f = Parsed(text);
  EXPECT_EQ(f.model, Parsed(kReadmeFile).model);
  EXPECT_EQ(f.city, Parsed(kReadmeFile).city);
  EXPECT_EQ(f.month, Parsed(kReadmeFile).month);
  EXPECT_EQ(f.district, Parsed(kReadmeFile).district);
  EXPECT_EQ(f.temp, "");
  EXPECT_EQ(f.persons, "4");
}

// The input table holds every cell a person fills, once: a cell missing
// there would be neither saved, nor opened, nor asked about before closing.
TEST(SizingFile, TheInputTableHoldsEveryInputCellOnce) {
  std::size_t inputs = 0;
  for (const CellInfo& info : kCells) {
    if (!IsInputCell(info.id)) continue;
    ++inputs;
    const auto row = InputRow(info.id);
    ASSERT_TRUE(row) << info.control;
    EXPECT_EQ(kInputs[*row].kind == InputKind::List, info.kind == CellKind::List) << info.control;
  }
  EXPECT_EQ(inputs, kInputCount);
  std::set<std::string_view> keys;
  for (const InputInfo& input : kInputs) EXPECT_TRUE(keys.insert(input.fileKey).second) << input.fileKey;
}

// One rule finds a place of the District list, on the command line
// (--district PROVINCE/PLACE or PLACE) and in a file (district-province and
// district): the same item, or a refusal in both.
TEST(SizingFile, DistrictLookupIsTheSameOnTheCommandLineAndInAFile) {
  constexpr std::size_t kAnkara = 63, kCankaya = 70, kBurdurKemer = 208;
  struct Case {
    std::string written;   // --district
    std::string province;  // the file's district-province
    std::string place;     // the file's district
    std::optional<std::size_t> item;  // none: refused
  };
  const std::vector<Case> cases = {
      {"ANKARA", "", "ANKARA", kAnkara},
      {"ankara", "", "ankara", kAnkara},
      {"ANKARA/ANKARA", "ANKARA", "ANKARA", kAnkara},  // the province's own entry
      {"ANKARA/Çankaya", "ANKARA", "Çankaya", kCankaya},
      {"ankara/ÇANKAYA", "ankara", "ÇANKAYA", kCankaya},
      {"BURDUR/Kemer", "BURDUR", "Kemer", kBurdurKemer},
      {"Kemer", "", "Kemer", std::nullopt},  // in ANTALYA and in BURDUR
      {"ANKARA/Kemer", "ANKARA", "Kemer", std::nullopt},
      {"Çankya", "", "Çankya", std::nullopt},
      {"ANKARA/Çankya", "ANKARA", "Çankya", std::nullopt},
      {"ANKRA/Çankaya", "ANKRA", "Çankaya", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    gh::cli::SizingOptions options;
    options.Give(*gh::cli::SizingOptionByName("--district"), c.written);
    const auto actions = options.Actions();
    std::optional<std::size_t> byOption;
    if (const auto* made = std::get_if<std::vector<gh::cli::Action>>(&actions)) {
      ASSERT_EQ(made->size(), 1u);
      byOption = made->front().number;
    }
    const std::string text = Replace(Replace(kReadmeFile, "district-province = \"ANKARA\"",
                                             "district-province = \"" + c.province + "\""),
                                     "district = \" Gölbaşı \"", "district = \"" + c.place + "\"");
    const auto parsed = ParseSizingFile(text);
    std::optional<std::size_t> byFile;
    if (const auto* file = std::get_if<SizingFile>(&parsed)) byFile = file->district;
    EXPECT_EQ(byOption, c.item);
    EXPECT_EQ(byFile, c.item);
  }
}

// Why the file at `path` (when given), or else a new file in `dir` holding
// `content`, is refused; its path in `used`.
FileProblem Refusal(TempDir& dir, const std::string& content, const std::string& path, std::string& used) {
  static int made = 0;
  used = path.empty() ? dir.Write("bad" + std::to_string(made++) + ".gunes", content) : path;
  auto loaded = LoadSizingFile(used);
  if (auto* problem = std::get_if<FileProblem>(&loaded)) return std::move(*problem);
  ADD_FAILURE() << used << " was opened";
  return {};
}

// Every fault is refused before anything runs, with a message that names the
// line, or the field, or what is wrong with the file as a whole.
TEST(SizingFile, FaultyFilesAreRefusedNamingTheLineOrField) {
  TempDir dir;
  const std::string longText(kMaxCellText + 1, '4');
  struct Case {
    const char* what;
    std::string content;  // written to a file, unless `path` is given
    std::string path;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"unknown version", Replace(kReadmeFile, "sizing 1", "sizing 2"), {}, {"Satır 1", "sürümü 2", "sürüm 1"}},
      {"unreadable version", Replace(kReadmeFile, "sizing 1", "sizing bir"), {}, {"Satır 1", "\"bir\""}},
      {"another file", "AYLAR;ŞEBEKE\n", {}, {"Satır 1", "boyutlandırma dosyası değil"}},
      {"empty file", "", {}, {"Satır 1", "boyutlandırma dosyası değil"}},
      {"item not in its list", Replace(kReadmeFile, "\"ANKARA\"\npersons", "\"İSTANBL\"\npersons"), {},
       {"Satır 4", "\"city\"", "ŞEHİR", "\"İSTANBL\"", "listesinde yok"}},
      {"model not in its list", Replace(kReadmeFile, "TORVANA S QT2", "TORVANA X"), {},
       {"Satır 3", "\"model\"", "\"TORVANA X\"", "listesinde yok"}},
      {"design month not a month", Replace(kReadmeFile, "\"ŞUBAT\"", "\"ŞUBATT\""), {},
       {"Satır 20", "\"month\"", "listesinde yok"}},
      {"district of another province", Replace(kReadmeFile, "\" Gölbaşı \"", "\"Kemer\""), {},
       {"Satır 22", "\"district\"", "\"Kemer\"", "\"ANKARA\" ilinin altında yok"}},
      {"province that is none", Replace(kReadmeFile, "province = \"ANKARA\"", "province = \"Çankaya\""), {},
       {"Satır 21", "\"district-province\"", "bir il değil"}},
      {"district in several provinces", Replace(kReadmeFile, "province = \"ANKARA\"", "province = \"\""), {},
       {"Satır 22", "birden çok", "\"district-province\""}},
      {"field twice", std::string(kReadmeFile) + "city = \"ADANA\"\n", {}, {"Satır 23", "\"city\"", "ilki satır 4"}},
      {"economic field twice", std::string(kReadmeFile) + "price = \"1\"\nfuel = \"lpg\"\nprice = \"\"\n", {},
       {"Satır 25", "\"price\"", "Tesisat fiyatı", "ilki satır 23"}},
      {"economic text too long", std::string(kReadmeFile) + "customer = \"" + longText + "\"\n", {},
       {"Satır 23", "\"customer\"", "1000 karakterden uzun"}},
      {"missing field", Replace(kReadmeFile, "month = \"ŞUBAT\"\n", ""), {}, {"\"month\"", "eksik"}},
      {"missing fields", "gunes-hesap-sizing 1\nmodel = \"\"\n", {}, {"Eksik alanlar", "\"city\"", "\"district\""}},
      {"unknown field", Replace(kReadmeFile, "litres", "liters"), {}, {"Satır 6", "bilinmeyen alan", "\"liters\""}},
      {"line that is no field", Replace(kReadmeFile, "persons = \"4\"", "persons 4"), {}, {"Satır 5", "ALAN ="}},
      {"text not quoted", Replace(kReadmeFile, "\"4\"", "4"), {}, {"Satır 5", "\"persons\"", "çift tırnak"}},
      {"text not closed", Replace(kReadmeFile, "\"4\"", "\"4"), {}, {"Satır 5", "kapatan çift tırnak yok"}},
      {"unknown escape", Replace(kReadmeFile, "\"4\"", "\"4\\q\""), {}, {"Satır 5", "kaçış dizisi", "\\q"}},
      {"something after the text", Replace(kReadmeFile, "\"4\"", "\"4\" 5"), {}, {"Satır 5", "sonra"}},
      {"raw control character", Replace(kReadmeFile, "\"4\"", "\"4\t\""), {}, {"Satır 5", "denetim karakteri"}},
      {"text too long", Replace(kReadmeFile, "\"4\"", "\"" + longText + "\""), {},
       {"Satır 5", "\"persons\"", "1000 karakterden uzun"}},
      {"not UTF-8", Replace(kReadmeFile, "\"50\"", "\"5\xff\""), {}, {"Satır 6", "UTF-8", "12. baytı"}},
      {"larger than the limit", std::string(kReadmeFile) + std::string(kMaxSizingFileBytes, '#'), {},
       {"çok büyük", std::to_string(kMaxSizingFileBytes)}},
      {"a directory", {}, "/tmp", {"klasör"}},
      {"missing", {}, "/nonexistent/sizing.gunes", {"bulunamadı"}},
      {"unreadable", {}, "/proc/self/mem", {"okunamadı"}},
      {"a device", {}, "/dev/null", {"sıradan bir dosya değil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path;
    const FileProblem problem = Refusal(dir, c.content, c.path, path);
    const std::string& message = problem.message;
    for (const std::string& part : c.said) {
      EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    EXPECT_LT(message.size(), 400u) << message;
    EXPECT_LT(problem.english.size(), 400u) << problem.english;
    EXPECT_EQ(problem.Text(Language::Turkish), message);
    EXPECT_EQ(problem.Text(Language::English), problem.english);

    // The tool speaks English: no Turkish word of the message's own (the
    // sheet's captions and the file's texts stay as they are).
    const ToolRun r = RunTool({"--open", path, "--json"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_TRUE(r.out.empty()) << "the tool ran with a faulty file";
    EXPECT_EQ(r.err, "gunes-hesap-cli: " + path + ": " + problem.english + "\n");
    for (const char* turkish : {"Satır", "alan", "Dosya", "listesinde", "değil", "eksik", "olmalı"})
      EXPECT_EQ(problem.english.find(turkish), std::string::npos) << problem.english;
  }
  if (::geteuid() != 0) {  // root reads a file without read permission
    const std::string locked = dir.Write("locked.gunes", kReadmeFile);
    ::chmod(locked.c_str(), 0);
    auto loaded = LoadSizingFile(locked);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(loaded));
    EXPECT_NE(std::get<FileProblem>(loaded).message.find("izni yok"), std::string::npos);
    EXPECT_EQ(std::get<FileProblem>(loaded).english, "no permission to read the file.");
  }
}

// The same fault in the two languages, whole: the window's Turkish text
// as it always was, the tool's line in English with the sheet's captions
// (ŞEHİR) and the file's own texts unchanged.
TEST(SizingFile, ToolSaysTheFaultInEnglishTheWindowInTurkish) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string content;  // written to a file, unless `path` is given
    std::string path;
    std::string turkish;
    std::string english;
  };
  const std::vector<Case> cases = {
      {"item not in its list", Replace(kReadmeFile, "\"ANKARA\"\npersons", "\"ANKRA\"\npersons"), {},
       "Satır 4, \"city\" alanı (ŞEHİR): \"ANKRA\" ŞEHİR listesinde yok.",
       "line 4, field \"city\" (ŞEHİR): \"ANKRA\" is not in the ŞEHİR list."},
      {"district of another province", Replace(kReadmeFile, "\" Gölbaşı \"", "\"Kemer\""), {},
       "Satır 22, \"district\" alanı (İL/İLÇE): \"Kemer\", \"ANKARA\" ilinin altında yok.",
       "line 22, field \"district\" (İL/İLÇE): \"Kemer\" is not under the province \"ANKARA\"."},
      {"field twice", std::string(kReadmeFile) + "persons = \"3\"\n", {},
       "Satır 23, \"persons\" alanı (KİŞİ SAYISI): alan ikinci kez verilmiş (ilki satır 5).",
       "line 23, field \"persons\" (KİŞİ SAYISI): the field is given twice (first on line 5)."},
      {"missing field", Replace(kReadmeFile, "temp = \"45\"\n", ""), {},
       "\"temp\" alanı (İSTENİLEN SU SICAKLIĞI (°C)) eksik.",
       "field \"temp\" (İSTENİLEN SU SICAKLIĞI (°C)) is missing."},
      {"unknown fuel", std::string(kReadmeFile) + "fuel = \"kömür\"\n", {},
       "Satır 23, \"fuel\" alanı (Yedek ısıtıcı): \"kömür\" bilinmiyor; Doğalgaz, Elektrik ya da LPG olmalı.",
       "line 23, field \"fuel\" (backup heater fuel): \"kömür\" is unknown; it is dogalgaz, elektrik or lpg."},
      {"economic field twice", std::string(kReadmeFile) + "fuel-price = \"1\"\nfuel-price = \"2\"\n", {},
       "Satır 24, \"fuel-price\" alanı (Yakıt fiyatı): alan ikinci kez verilmiş (ilki satır 23).",
       "line 24, field \"fuel-price\" (fuel price): the field is given twice (first on line 23)."},
      {"unknown version", Replace(kReadmeFile, "sizing 1", "sizing 2"), {},
       "Satır 1: dosya biçiminin sürümü 2; bu program yalnız sürüm 1 dosyalarını açabilir.",
       "line 1: the file format's version is 2; this program opens only version 1 files."},
      {"text not closed", Replace(kReadmeFile, "\"4\"", "\"4"), {},
       "Satır 5, \"persons\" alanı (KİŞİ SAYISI): metni kapatan çift tırnak yok.",
       "line 5, field \"persons\" (KİŞİ SAYISI): no double quote closes the text."},
      {"larger than the limit", std::string(kMaxSizingFileBytes + 1, '#'), {},
       "Dosya çok büyük (262145 bayt); bir boyutlandırma dosyası en çok 262144 bayt olabilir.",
       "the file is too large (262145 bytes); a sizing file holds at most 262144 bytes."},
      {"a directory", {}, "/tmp", "Bu bir klasör, dosya değil.", "this is a folder, not a file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path;
    const FileProblem problem = Refusal(dir, c.content, c.path, path);
    EXPECT_EQ(problem.message, c.turkish);
    EXPECT_EQ(problem.english, c.english);
    EXPECT_EQ(RunTool({"--open", path}).err, "gunes-hesap-cli: " + path + ": " + c.english + "\n");
  }
}

// ---------------------------------------------------------------------------
// Saving and opening sessions

// A host that keeps what it is told, as the window's boxes do.
struct Mirror : SheetHost {
  void CellChanged(CellId cell, const std::string& text, Origin) override { texts[cell] = text; }
  std::array<std::string, kCellSlots> texts;
};

// A person fills the window in its order; saving and opening the file gives
// back every cell text and every chosen item of the session, byte for byte,
// whatever the sheet held before it was opened.
TEST(SizingFile, FillOrderSessionsComeBackByteForByte) {
  std::mt19937 rng(2024);
  for (int run = 0; run < 300; ++run) {
    const Fill fill = RandomFill(rng);
    Engine session;
    session.Activate();
    Perform(session, fill);
    const std::string file = Saved(session);

    Mirror mirror;
    Engine opened(&mirror);
    opened.Activate();
    Perform(opened, RandomFill(rng));  // something else was open before
    for (const CellInfo& c : kCells) mirror.texts[c.id] = opened.Text(c.id);
    EnterSizing(opened, Parsed(file));
    ASSERT_EQ(StateOf(opened), StateOf(session)) << "run " << run << "\n"
                                                 << Differences(StateOf(opened), StateOf(session)) << file;
    EXPECT_EQ(Saved(opened), file);
    // The host was told of every change, so a window shows the opened sizing.
    for (const CellInfo& c : kCells) EXPECT_EQ(mirror.texts[c.id], opened.Text(c.id)) << c.control;
  }
}

// The same through the scripting tool: a person's session as a script,
// saved with --save, opened with --open.
TEST(SizingFile, FillOrderSessionsComeBackThroughTheTool) {
  std::mt19937 rng(77);
  TempDir dir;
  int implausible = 0;
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(run);
    const Fill fill = RandomFill(rng);
    const std::string path = dir.File("session" + std::to_string(run) + ".gunes");
    const ToolRun session = RunTool({"--json", "--save", path}, ScriptOf(fill));
    ASSERT_EQ(session.exit, 0) << session.err;
    const ToolRun opened = RunTool({"--json", "--open", path});
    // A file whose sizing makes no sense is refused by the tool, naming its field.
    if (session.out.find(R"("implausible":[])") == std::string::npos) {
      EXPECT_EQ(opened.exit, 2);
      EXPECT_NE(opened.err.find(" is implausible; give "), std::string::npos) << opened.err;
      ++implausible;
      continue;
    }
    ASSERT_EQ(opened.exit, 0) << opened.err;
    EXPECT_EQ(CellsAndSelected(opened.out), CellsAndSelected(session.out));
    const ToolRun resaved = RunTool({"--open", path, "--save", path + ".2"});
    ASSERT_EQ(resaved.exit, 0) << resaved.err;
    EXPECT_EQ(ReadFile(path + ".2"), ReadFile(path));
    ::unlink((path + ".2").c_str());
  }
  EXPECT_LT(implausible, 12);  // most come back
}

// True when typing `text` key by key over an occupancy box passes through a
// ratio outside 0 to 1 before its end: the box's rule then puts "1" back
// and the typing goes on after it.
bool TypingResetsOccupancy(std::string_view text) {
  for (std::size_t end = 1; end < text.size(); ++end) {
    Real ratio = 0;
    if (TryParseNumber(text.substr(0, end), ratio) && (ratio < 0 || ratio > 1)) return true;
  }
  return false;
}

// Any session, in any order, with texts a person can type or paste: save,
// open, save gives the same file, and opening is deterministic. The one
// exception is an occupancy text that cannot be typed without passing
// through a ratio the box resets (a pasted "2x"): opening types it, the
// reset happens as it would for the person, and the file written then stays
// as it is from that save on.
TEST(SizingFile, AnySessionSavesOpensAndSavesTheSameFile) {
  std::mt19937 rng(99);
  const std::array<const char*, 22> texts = {"4",   "45",  "0,5", "",    " 12 ", "2",   "abc", "1.5",
                                             "-3",  "1E3", "0,",  ",",   "2x",   "ı",   "Ş",   "0",
                                             "100", "35",  "4 5", "1\t", "0,25", "99999999999999999999"};
  const std::array<CellId, 15> typed = {cell::Persons,       cell::UnitConsumption, cell::DesiredTemp,
                                        col::Occupancy[1],   col::Occupancy[2],     col::Occupancy[3],
                                        col::Occupancy[4],   col::Occupancy[5],     col::Occupancy[6],
                                        col::Occupancy[7],   col::Occupancy[8],     col::Occupancy[9],
                                        col::Occupancy[10],  col::Occupancy[11],    col::Occupancy[12]};
  int refused = 0, resets = 0;
  for (int run = 0; run < 400; ++run) {
    Engine session;
    session.Activate();
    const int actions = 1 + static_cast<int>(Pick(rng, 25));
    for (int a = 0; a < actions; ++a) {
      const std::size_t kind = Pick(rng, 10);
      if (kind < 4) {
        const CellId list = kListCells[Pick(rng, kListCells.size())];
        session.Choose(list, static_cast<int>(Pick(rng, Info(list).items.size())));
      } else if (kind < 8) {
        session.Edit(typed[Pick(rng, typed.size())], texts[Pick(rng, texts.size())]);
      } else if (kind == 8) {
        const CellId list = kListCells[Pick(rng, kListCells.size())];
        session.Edit(list, Chance(rng, 0.5) ? "" : "ANKAR");  // typed into a list box
      } else if (Chance(rng, 0.5)) {
        session.Leave(cell::DesiredTemp);
      } else {
        session.Activate();
      }
    }
    auto inputs = SheetInputs(session.sheet());
    if (const auto* problem = std::get_if<FileProblem>(&inputs)) {
      ++refused;
      bool typedList = false;
      for (const CellId list : kListCells) {
        const std::string& text = session.Text(list);
        const int at = session.Selected(list);
        if (!text.empty() && (at < 0 || Info(list).items[static_cast<std::size_t>(at)] != text)) typedList = true;
      }
      EXPECT_TRUE(typedList) << problem->message;
      EXPECT_NE(problem->message.find("listeden seçilmiş bir öğe değil"), std::string::npos);
      continue;
    }
    const SizingFile& kept = std::get<SizingFile>(inputs);
    const std::string first = FormatSizingFile(kept);

    Engine once, twice;
    once.Activate();
    Perform(once, RandomFill(rng));
    EnterSizing(once, Parsed(first));
    EnterSizing(twice, Parsed(first));
    ASSERT_EQ(StateOf(once), StateOf(twice)) << Differences(StateOf(once), StateOf(twice));

    bool resetting = false;
    for (const std::string& ratio : kept.occupancy) resetting = resetting || TypingResetsOccupancy(ratio);
    const std::string second = Saved(once);
    if (!resetting) {
      EXPECT_EQ(second, first) << "run " << run;
    } else {
      ++resets;
      Engine again;
      EnterSizing(again, Parsed(second));
      EXPECT_EQ(Saved(again), second) << "run " << run;
    }
  }
  // The random sessions reach both exceptions, and mostly neither.
  EXPECT_GT(refused, 0);
  EXPECT_GT(resets, 0);
  EXPECT_LT(refused + resets, 200);
}

// Messages that entering a hand-edited file raises are the ones the person's
// own entries raise; the sheet ends as the rules leave it.
TEST(SizingFile, EnteringAFileShowsTheMessagesOfTheEntries) {
  const std::string edited =
      Replace(Replace(kReadmeFile, "occupancy.3 = \"1\"", "occupancy.3 = \"2\""), "temp = \"45\"", "temp = \"20\"");
  test::RecordingHost host;
  Engine engine(&host);
  host.sheet = &engine.sheet();
  EnterSizing(engine, Parsed(edited));
  EXPECT_EQ(host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Temperature, MessageKind::Occupancy}));
  EXPECT_EQ(engine.Text(col::Occupancy[3]), "1");
  EXPECT_EQ(engine.Text(cell::DesiredTemp), "20");

  TempDir dir;
  // The tool refuses such a file before anything runs, naming the first
  // field that makes no sense.
  const std::string path = dir.Write("edited.gunes", edited);
  const ToolRun r = RunTool({"--open", path, "--csv"});
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "gunes-hesap-cli: " + path + ": field \"temp\" (İSTENİLEN SU SICAKLIĞI (°C)): \"20\" is implausible; give a number from 35 to 100\n");
}

// A list box holding a typed text that is no chosen item cannot be kept as
// an item: the save is refused and says which box.
TEST(SizingFile, TypedListTextIsNotSaved) {
  TempDir dir;
  const std::string path = dir.File("typed.gunes");
  const ToolRun r = RunTool({"--save", path}, "choose COMBOBOX2 5\nset COMBOBOX2 ANKAR\nset Edit3 4\n");
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find(path + ": not saved: the \"ŞEHİR\" box holds \"ANKAR\", which is not an item chosen from "
                                "the list. To save, choose an item from the list or empty the box.\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(r.out.empty()) << "the sheet is still shown";
  EXPECT_FALSE(std::filesystem::exists(path));
}

// ---------------------------------------------------------------------------
// Saving whole or not at all

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SizingFile, AFailedSaveLeavesTheOldFileWhole) {
  const std::string folder = testing::TempDir() + "gh_save_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/kept.gunes";
  const std::string old = Replace(kReadmeFile, "\"4\"", "\"6\"");
  ASSERT_FALSE(WriteWholeFile(path, old));
  ::chmod(path.c_str(), 0640);

  // The disk fills up halfway through the new file (its first 100 bytes fit).
  const ToolRun full = RunToolWithLimit({"--open", path, "--persons", "8", "--save", path}, RLIMIT_FSIZE, 100);
  EXPECT_EQ(full.exit, 1);
  EXPECT_EQ(full.err, "gunes-hesap-cli: " + path + ": could not be saved: the file size limit is exceeded\n");
  EXPECT_FALSE(full.out.empty());
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"kept.gunes"}) << "a temporary file was left";

  // Where the file cannot be written at all.
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {{folder, "bu bir klasör"},
                        {folder + "/missing/x.gunes", "böyle bir dosya ya da klasör yok"},
                        {"/proc/x.gunes", ""}};
  for (const Case& c : cases) {
    const auto failure = WriteWholeFile(c.path, old);
    ASSERT_TRUE(failure) << c.path;
    if (!c.reason.empty()) {
      EXPECT_EQ(*failure, c.reason);
    }
  }

  // A save that goes through replaces the file whole, keeps its permissions
  // and, through a symbolic link, replaces the file the link points to.
  const std::string link = folder + "/link.gunes";
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  const ToolRun saved = RunTool({"--open", path, "--persons", "8", "--save", link});
  EXPECT_EQ(saved.exit, 0) << saved.err;
  EXPECT_EQ(ReadFile(path), Replace(kReadmeFile, "\"4\"", "\"8\""));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"kept.gunes", "link.gunes"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
