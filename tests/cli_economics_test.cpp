// The scripting tool's economic options, run in-process: the figures of its
// --json worked out by hand from the sheet's monthly cells, none on a stale
// sheet, refused values named, and the options kept by --save and --open.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/tool.hpp"
#include "session/economics.hpp"
#include "session/sizing_file.hpp"
#include "sheet/cells.hpp"
#include "sheet/report.hpp"
#include "support/json.hpp"
#include "support/json_check.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::test::InProcessRun;
using gh::test::Json;
using gh::test::ParseJson;
using gh::test::ReadFile;
using gh::test::TempDir;

// The README's sizing: TORVANA S QT2 in Ankara/Gölbaşı, 4 persons, 50 l.
const std::vector<std::string> kSizing = {
    "--model", "TORVANA S QT2", "--city", "ankara", "--persons", "4", "--litres", "50", "--temp", "45",
    "--occupancy", "1/1/1/1/1/0,8/0,5/0,5/1/1/1/1", "--month", "şubat", "--district", "ANKARA/Gölbaşı"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

InProcessRun RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
  return gh::test::RunInProcess(args, input);
}

// A cell's number as the sheet writes it ("7360", "8,2").
double CellNumber(const Json& cells, gh::CellId cell) {
  std::string text = cells[gh::Info(cell).control].Str();
  for (char& c : text)
    if (c == ',') c = '.';
  return std::stod(text);
}

// What the options `extra` add at the end of the output of `args`, which
// stays as it is before them.
std::string Added(const std::vector<std::string>& args, const std::vector<std::string>& extra) {
  const InProcessRun plain = RunCli(args);
  const InProcessRun with = RunCli(With(args, extra));
  EXPECT_EQ(with.exit, 0) << with.err;
  if (!with.out.starts_with(plain.out)) {
    ADD_FAILURE() << "the output before the figures changed:\n" << with.out;
    return {};
  }
  return with.out.substr(plain.out.size());
}

// A --json figure, rounded to 2 decimals there, against its value by hand.
void ExpectFigure(const Json& economics, const char* key, double expected) {
  const Json& figure = economics[key];
  ASSERT_TRUE(figure.IsNumber()) << key;
  EXPECT_NEAR(figure.Num(), expected, 0.005 + 1e-9 * std::fabs(expected)) << key;
}

// Natural gas with a price rise and a discount rate: each figure from the
// twelve months of GEREKLİ ENERJİ and SİSTEMİN TOPLAM ÜRETTİĞİ ENERJİ as the
// JSON shows them, by the documented conventions.
TEST(CliEconomics, GasFiguresFollowTheMonthsOfTheSheet) {
  const InProcessRun run = RunCli(With(kSizing, {"--json", "--fuel", "Doğalgaz", "--fuel-price", "12,5", "--price",
                                              "45000", "--support", "5000", "--price-rise", "10",
                                              "--discount-rate", "8", "--lifetime", "20"}));
  ASSERT_EQ(run.exit, 0) << run.err;
  const Json j = ParseJson(run.out);
  ASSERT_TRUE(j.IsObject());
  EXPECT_EQ(j.Obj().back().first, "economics");
  const Json& cells = j["cells"];
  const Json& e = j["economics"];

  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  double demandKcal = 0, usefulKcal = 0;
  for (int m = 1; m <= 12; ++m) {
    const double required = CellNumber(cells, gh::col::RequiredEnergy[m]);
    const double system = CellNumber(cells, gh::col::SystemEnergy[m]);
    demandKcal += std::max(0.0, required) * days[m - 1];
    usefulKcal += std::max(0.0, std::min(system, required)) * days[m - 1];
  }
  const double demand = demandKcal * 4.1868 / 3600, useful = usefulKcal * 4.1868 / 3600;
  const double fuelKwh = useful / 0.90;
  const double gas = fuelKwh / 10.64;  // m³
  const double saving = gas * 12.5;
  const double net = 45000 * 1.20 - 5000;  // the price with the default 20 % KDV, less the support
  double npv = -net, cumulative = 0;
  std::optional<double> discountedPayback;
  for (int t = 1; t <= 20; ++t) {
    const double year = saving * std::pow(1.10, t - 1) / std::pow(1.08, t);
    if (!discountedPayback && cumulative + year >= net) discountedPayback = t - 1 + (net - cumulative) / year;
    cumulative += year;
    npv += year;
  }
  ASSERT_TRUE(discountedPayback);  // the case must reach it

  std::vector<std::string> keys;
  for (const auto& member : e.Obj()) keys.push_back(member.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"demand_kwh", "useful_solar_kwh", "solar_fraction_percent",
                                            "fuel_saved", "fuel_unit", "saving_tl", "simple_payback_years",
                                            "discounted_payback_years", "npv_tl", "co2_avoided_kg"}));
  ExpectFigure(e, "demand_kwh", demand);
  ExpectFigure(e, "useful_solar_kwh", useful);
  ExpectFigure(e, "solar_fraction_percent", 100 * useful / demand);
  ExpectFigure(e, "fuel_saved", gas);
  EXPECT_EQ(e["fuel_unit"].Str(), "m3");
  ExpectFigure(e, "saving_tl", saving);
  ExpectFigure(e, "simple_payback_years", net / saving);
  ExpectFigure(e, "discounted_payback_years", *discountedPayback);
  ExpectFigure(e, "npv_tl", npv);
  ExpectFigure(e, "co2_avoided_kg", fuelKwh * 0.202);

  // The same figures in Turkish writing after the CSV rows and the default
  // output; the rest of both is as without a fuel.
  // (A negative figure stays a number for the spreadsheet: no "'" before it.)
  EXPECT_EQ(Added(With(kSizing, {"--csv"}), {"--fuel", "dogalgaz", "--fuel-price", "12,5", "--price", "90000", "--vat", "0"}),
            "\r\n"
            "Yıllık sıcak su ihtiyacı;2.376;kWh\r\n"
            "Yıllık güneş katkısı;2.229;kWh\r\n"
            "Güneş payı;93,8;%\r\n"
            "Tasarruf edilen yakıt;232,7;m³/yıl\r\n"
            "Yıllık tasarruf (ilk yıl);2.909,33;TL\r\n"
            "Geri ödeme süresi;30,9;yıl\r\n"
            "İndirgenmiş geri ödeme süresi;—;yıl\r\n"
            "Net bugünkü değer;-31.813,38;TL\r\n"
            "Önlenen CO₂ salımı;500;kg/yıl\r\n");
  EXPECT_EQ(Added(kSizing, {"--fuel", "dogalgaz", "--fuel-price", "12,5", "--price", "45000", "--support", "5000",
                            "--vat", "0", "--price-rise", "10", "--discount-rate", "20", "--lifetime", "15"}),
            "\n"
            "EKONOMİ\n"
            "  Yıllık sıcak su ihtiyacı            2.376 kWh\n"
            "  Yıllık güneş katkısı                2.229 kWh\n"
            "  Güneş payı                           93,8 %\n"
            "  Tasarruf edilen yakıt               232,7 m³/yıl\n"
            "  Yıllık tasarruf (ilk yıl)        2.909,33 TL\n"
            "  Geri ödeme süresi                    13,7 yıl\n"
            "  İndirgenmiş geri ödeme süresi           —\n"
            "  Net bugünkü değer              -18.794,65 TL\n"
            "  Önlenen CO₂ salımı                    500 kg/yıl\n");

  // Without a fuel no figure is computed: an economic option is refused
  // rather than ignored without a word.
  const std::string needsFuel =
      " needs a fuel: the economic figures and the quote are made only for a backup heater's fuel "
      "(--fuel, or a fuel in the --open file)\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--json", "--fuel-price", "12,5", "--price", "45000"},
        std::vector<std::string>{"--customer", "Ayşe", "--pdf", "x.pdf"}}) {
    const InProcessRun noFuel = RunCli(With(kSizing, args));
    EXPECT_EQ(noFuel.exit, gh::cli::kExitRefused);
    EXPECT_EQ(noFuel.out, "");
    EXPECT_EQ(noFuel.err, "gunes-hesap-cli: " + args[args[0] == "--json" ? 1 : 0] + needsFuel);
  }
}

// TORVANA S QT2, ANKARA, 4 persons, 50 l, 45 °C, MART; then the litres box
// is typed again: the system water keeps a count the sheet no longer holds,
// so the sheet's figures are stale and no economic figure is given.
TEST(CliEconomics, AStaleSheetGivesNoFigures) {
  const std::string retyped =
      "choose ComboBox1 6\nchoose COMBOBOX2 6\ntype Edit3 4\ntype Edit4 50\ntype Edit5 45\nleave Edit5\n"
      "choose ComboBox3 2\nset Edit4 5\ntype Edit4 0\n";
  const std::vector<std::string> economic = {"--fuel", "lpg", "--fuel-price", "40", "--price", "30000"};
  const InProcessRun run = RunCli(With({"--json"}, economic), retyped);
  ASSERT_EQ(run.exit, 0) << run.err;
  const Json j = ParseJson(run.out);
  EXPECT_FALSE(j["stale"].Arr().empty());
  for (const auto& [key, value] : j["economics"].Obj()) {
    if (key == "fuel_unit")
      EXPECT_EQ(value.Str(), "kg");
    else
      EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(value.value)) << key;
  }
  const InProcessRun csv = RunCli(With({"--csv"}, economic), retyped);
  EXPECT_NE(csv.out.find("\r\nYıllık tasarruf (ilk yıl);—;TL\r\n"), std::string::npos) << csv.out;

  // Computed afresh, the same inputs give figures.
  const Json recomputed = ParseJson(RunCli(With({"--json"}, economic), retyped + "recompute\n").out);
  EXPECT_TRUE(recomputed["economics"]["saving_tl"].IsNumber());
}

// A value that cannot be used refuses the run before anything runs, naming
// the option, or the file and its field.
// "--price 45.000" is forty-five thousand, as "--price 45000".
TEST(CliEconomics, GroupedThousandsAreTheSameNumber) {
  const InProcessRun grouped = RunCli(With(kSizing, {"--json", "--fuel", "dogalgaz", "--fuel-price", "12,5", "--price", "45.000"}));
  const InProcessRun plain = RunCli(With(kSizing, {"--json", "--fuel", "dogalgaz", "--fuel-price", "12,5", "--price", "45000"}));
  EXPECT_EQ(grouped.exit, 0) << grouped.err;
  EXPECT_EQ(grouped.out, plain.out);
}

TEST(CliEconomics, RefusedValuesNameTheirOption) {
  TempDir dir;
  const std::string good = dir.File("good.gunes");
  ASSERT_EQ(RunCli(With(kSizing, {"--save", good})).exit, 0);
  const std::string badFile = dir.Write("bad.gunes", ReadFile(good) + "fuel-price = \"12.5\"\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--fuel-price", "1.5"}, "--fuel-price: \"1.5\" is not a number (the decimal separator is a comma).\n"},
      {{"--fuel", "kömür"}, "--fuel: \"kömür\" is unknown; it is dogalgaz, elektrik or lpg.\n"},
      {{"--fuel=lpg", "--heater-efficiency", "1,2"}, "--heater-efficiency: \"1,2\" is above the upper limit, 1.\n"},
      {{"--fuel=lpg", "--heater-efficiency", "1e-320"},
       "--heater-efficiency: \"1e-320\" is below the lower limit, 0,3.\n"},
      {{"--price", "100", "--support", "200"},
       "--support: \"200\" is above the installation price with VAT, 120 TL.\n"},
      {{"--price", "100", "--vat", "0", "--support", "101"},
       "--support: \"101\" is above the installation price with VAT, 100 TL.\n"},
      {{"--vat", "-1"}, "--vat: \"-1\" is below the lower limit, 0 %.\n"},
      {{"--fuel-price", "1000000,01"}, "--fuel-price: \"1000000,01\" is above the upper limit, 1.000.000.\n"},
      {{"--price", "1e12"}, "--price: \"1e12\" is above the upper limit, 1.000.000.000 TL.\n"},
      {{"--discount-rate", "-99,99"}, "--discount-rate: \"-99,99\" is below the lower limit, -50 %.\n"},
      {{"--price-rise", "100,5"}, "--price-rise: \"100,5\" is above the upper limit, 100 %.\n"},
      {{"--lifetime", "101"}, "--lifetime: \"101\" is above the upper limit, 100 years.\n"},
      {{"--fuel", "lpg", "--quote-number", "\u202eTL 000.54"},
       "--quote-number: holds an invisible format character (U+202E), which can make the text show as another.\n"},
      {{"--fuel", "lpg", "--customer", "Ay\u200bşe"},
       "--customer: holds an invisible format character (U+200B), which can make the text show as another.\n"},
      {{"--lifetime", "2,5"}, "--lifetime: \"2,5\" is not a whole number.\n"},
      {{"--customer", "a\xff"}, "--customer: invalid UTF-8 (byte 2 of the value)\n"},
      {{"--fuel", "lpg", "--fuel", "lpg"}, "--fuel is given twice\nTry 'gunes-hesap-cli --help'.\n"},
      {{"--discount-rat", "5"}, "unknown option \"--discount-rat\"; did you mean --discount-rate?\n"
                                "Try 'gunes-hesap-cli --help'.\n"},
      {{"--open", badFile, "--fuel", "lpg"},
       badFile + ": field \"fuel-price\" (fuel price): \"12.5\" is not a number (the decimal separator is a comma).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const InProcessRun run = RunCli(With(kSizing, c.args));
    EXPECT_EQ(run.exit, gh::cli::kExitRefused);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "gunes-hesap-cli: " + c.err);
  }
  // An option over the file's faulty value is taken.
  EXPECT_EQ(RunCli({"--open", badFile, "--fuel", "lpg", "--fuel-price", "12,5"}).err, "");
}

// --save keeps the economic inputs, --open brings them back, an option
// stands over the file's value; what --pdf gets is the quote.
TEST(CliEconomics, SaveAndOpenKeepTheEconomicInputs) {
  TempDir dir;
  const std::string saved = dir.File("quote.gunes"), again = dir.File("again.gunes"), other = dir.File("other.gunes");
  const std::vector<std::string> economic = {
      "--fuel", "ELEKTRİK", "--fuel-price", "3,2", "--heater-efficiency", "0,98", "--price", "52000",
      "--support", "2000", "--vat", "18", "--price-rise", "25", "--discount-rate", "30", "--lifetime", "25",
      "--customer", "Ayşe \"Yılmaz\"", "--customer-place", "Gölbaşı\tANKARA", "--quote-number", "2026/17",
      "--quote-date", "15.12.2026", "--valid-until", "31.12.2026"};
  const InProcessRun first = RunCli(With(kSizing, With(economic, {"--json", "--save", saved})));
  ASSERT_EQ(first.exit, 0) << first.err;
  auto loaded = gh::session::LoadSizingFile(saved);
  ASSERT_TRUE(std::holds_alternative<gh::session::SizingFile>(loaded));
  const auto& texts = std::get<gh::session::SizingFile>(loaded).economics.texts;
  for (std::size_t row = 0; row < gh::session::kEconomicInputCount; ++row)
    EXPECT_EQ(texts[row], economic[2 * row + 1]) << gh::session::kEconomicInputs[row].fileKey;

  const InProcessRun opened = RunCli({"--json", "--open", saved, "--save", again});
  ASSERT_EQ(opened.exit, 0) << opened.err;
  EXPECT_EQ(ParseJson(opened.out)["economics"]["npv_tl"].Num(), ParseJson(first.out)["economics"]["npv_tl"].Num());
  EXPECT_EQ(ReadFile(again), ReadFile(saved));

  const InProcessRun over = RunCli({"--json", "--open", saved, "--price", "60000", "--save", other});
  ASSERT_EQ(over.exit, 0) << over.err;
  std::string expected = ReadFile(saved);
  expected.replace(expected.find("price = \"52000\""), 15, "price = \"60000\"");
  EXPECT_EQ(ReadFile(other), expected);
}

// The quote the tool hands to the PDF writer: the inputs and the figures
// with a fuel, nothing without one.
class PdfIo final : public gh::cli::ToolIo {
 public:
  bool ReadInput(std::string&, std::size_t, std::string&) override { return true; }
  bool ReadFile(const std::string&, std::string&, std::size_t, std::string& error) override {
    error = "no file";
    return false;
  }
  bool Write(std::string_view) override { return true; }
  bool WriteError(std::string_view bytes) override {
    err += bytes;
    return true;
  }
  bool WritePdf(const gh::Report&, const gh::session::Quotation* quote, const std::string&, std::string&) override {
    ++pdfs;
    if (quote) this->quote = *quote;
    return true;
  }
  std::string err;
  int pdfs = 0;
  std::optional<gh::session::Quotation> quote;
};

void RunOn(gh::cli::ToolIo& io, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  EXPECT_EQ(gh::cli::RunTool(views, io), 0);
}

TEST(CliEconomics, PdfGetsTheQuoteWithAFuel) {
  TempDir dir;
  const std::string pdf = dir.File("quote.pdf");
  PdfIo withFuel;
  RunOn(withFuel, With(kSizing, {"--fuel", "lpg", "--fuel-price", "40", "--customer", "Ayşe", "--pdf", pdf}));
  ASSERT_EQ(withFuel.pdfs, 1) << withFuel.err;
  ASSERT_TRUE(withFuel.quote);
  EXPECT_EQ(withFuel.quote->inputs.texts[gh::session::econ::Customer], "Ayşe");
  EXPECT_TRUE(withFuel.quote->economics.savingTl);
  EXPECT_TRUE(withFuel.quote->installer.Empty());

  PdfIo withoutFuel;
  RunOn(withoutFuel, With(kSizing, {"--pdf", pdf}));
  EXPECT_EQ(withoutFuel.pdfs, 1) << withoutFuel.err;
  EXPECT_FALSE(withoutFuel.quote);
}

}  // namespace
