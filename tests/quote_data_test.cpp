// What a quote and a desktop document program need of the session, without
// Qt: the price block with KDV and the net price, the letterheads, the quote's dates, the
// installer's and the maker's files of NAME = "TEXT" lines, "Yeni", undo
// and redo of the sheet's inputs, and the name a new file is offered under.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "session/fields_file.hpp"
#include "session/report_document.hpp"
#include "session/session.hpp"

namespace gh::session {
namespace {

TEST(QuoteData, PriceBlockWithKdvAndTheNetPrice) {
  struct Case {
    const char* price;
    const char* vat;
    const char* support;
    std::vector<std::string> captions;
    std::vector<std::string> amounts;  // "—" for none
  };
  const Case cases[] = {
      {"45000", "", "5000", {"Tesisat fiyatı (KDV hariç)", "KDV (%20)", "KDV dahil fiyat", "Destek / indirim",
                             "Ödenecek net tutar"}, {"45.000", "9.000", "54.000", "-5.000", "49.000"}},
      {"12345,6", "18", "", {}, {"12.345,60", "2.222,21", "14.567,81", "0", "14.567,81"}},
      {"1000", "8,5", "1085", {"", "KDV (%8,50)"}, {"1.000", "85", "1.085", "-1.085", "0"}},
      {"", "", "", {}, {"—", "—", "—", "—", "—"}},
      {"1000", "101", "", {"", "KDV (%—)"}, {"—", "—", "—", "—", "—"}},  // refused: no price block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price + std::string(" ") + c.vat);
    EconomicInputs inputs;
    inputs.texts[econ::Price] = c.price;
    inputs.texts[econ::Vat] = c.vat;
    inputs.texts[econ::Support] = c.support;
    const QuoteBlock block = PriceBlock(ComputeEconomics(Sheet(), true, inputs));
    ASSERT_EQ(block.rows.size(), 5u);
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
      if (i < c.captions.size() && !c.captions[i].empty()) {
        EXPECT_EQ(block.rows[i].caption, c.captions[i]);
      }
      ASSERT_EQ(block.rows[i].cells.size(), 1u);
      EXPECT_EQ(block.rows[i].cells[0].value, c.amounts[i]) << i;
      EXPECT_EQ(block.rows[i].cells[0].unit, "TL");
    }
  }
  // The support is at most the price with KDV.
  EconomicInputs over;
  over.texts[econ::Price] = "1000";
  over.texts[econ::Support] = "1201";
  EXPECT_EQ(ReadEconomicInputs(over).problems.size(), 1u);
  over.texts[econ::Support] = "1200";
  EXPECT_TRUE(ReadEconomicInputs(over).problems.empty());
}

TEST(QuoteData, DatesOfTheQuote) {
  EXPECT_EQ(ReadDate("15.12.2026"), (CivilDate{2026, 12, 15}));
  EXPECT_EQ(ReadDate(" 1/2/2024 "), (CivilDate{2024, 2, 1}));
  EXPECT_EQ(ReadDate("2024-02-29"), (CivilDate{2024, 2, 29}));
  for (const char* bad : {"29.02.2023", "31.04.2026", "15.12.26", "15.12-2026", "15.13.2026", "yarın", "", "1.1.1.2026"})
    EXPECT_FALSE(ReadDate(bad)) << bad;
  EXPECT_EQ(TurkishDate(AddDays({2026, 12, 15}, 30)), "14.01.2027");
  EXPECT_EQ(TurkishDate(AddDays({2024, 2, 10}, 30)), "11.03.2024");  // over a leap day

  const CivilDate today{2026, 6, 1};
  struct Case {
    const char* quoted;
    const char* valid;
    const char* shownQuoted;
    const char* shownValid;
  };
  const Case cases[] = {
      {"", "", "01.06.2026", "01.07.2026"},
      {"15.12.2026", "", "15.12.2026", "14.01.2027"},
      {"15 Aralık 2026", "", "15 Aralık 2026", "01.07.2026"},  // no date: 30 days after today
      {"15.12.2026", "31 Ocak", "15.12.2026", "31 Ocak"},
  };
  for (const Case& c : cases) {
    EconomicInputs inputs;
    inputs.texts[econ::QuoteDate] = c.quoted;
    inputs.texts[econ::ValidUntil] = c.valid;
    const QuoteDates dates = QuoteDatesOf(inputs, today);
    EXPECT_EQ(dates.quoted, c.shownQuoted);
    EXPECT_EQ(dates.validUntil, c.shownValid);
  }
}

TEST(QuoteData, InstallerAndMakerFiles) {
  Installer installer;
  installer.name = "Güneş \"Tesisat\" Ltd.";
  installer.address = "Atatürk Bulvarı 12\nAnkara";
  installer.taxNumber = "1234567890";
  installer.logo = "/home/usta/logo.png";
  const std::string written = FormatInstallerFile(installer);
  EXPECT_NE(written.find("name = \"Güneş \\\"Tesisat\\\" Ltd.\"\n"), std::string::npos) << written;
  EXPECT_NE(written.find("tax-office = \"\"\n"), std::string::npos);
  const auto read = ParseInstallerFile(written);
  ASSERT_TRUE(std::holds_alternative<Installer>(read));
  EXPECT_EQ(std::get<Installer>(read), installer);
  // Written by hand: comments, blanks, fields in any order, some missing.
  const auto hand = ParseInstallerFile("# mine\n\n  tax-number = \"42\"  \r\nname=\"Usta\"\n");
  ASSERT_TRUE(std::holds_alternative<Installer>(hand));
  EXPECT_EQ(std::get<Installer>(hand).name, "Usta");
  EXPECT_EQ(std::get<Installer>(hand).taxNumber, "42");
  EXPECT_EQ(std::get<Installer>(hand).phone, "");

  struct Bad {
    const char* bytes;
    const char* english;
  };
  const Bad bad[] = {
      {"name = \"A\"\nname = \"B\"\n", "line 2: field \"name\" is given twice (first on line 1)."},
      {"fax = \"1\"\n", "line 1: unknown field \"fax\""},
      {"name Usta\n", "line 1: this line is not a field"},
      {"name = \"Usta\n", "line 1, field \"name\": no double quote closes the text."},
      {"name = \"\xff\"\n", "line 1: the file is not UTF-8 text."},
  };
  for (const Bad& b : bad) {
    const auto problem = ParseInstallerFile(b.bytes);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(problem)) << b.bytes;
    EXPECT_EQ(std::get<FileProblem>(problem).english.rfind(b.english, 0), 0u) << std::get<FileProblem>(problem).english;
  }

  // The maker's banner: the build's texts, each replaced by the file's.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gh-maker-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / kMakerFileName).string();
  EXPECT_EQ(LoadMaker(path).maker, BuiltInMaker());
  EXPECT_FALSE(LoadMaker(path).problem);  // no file is no problem
  std::ofstream(path) << "name = \"Örnek Kollektör A.Ş.\"\nphone = \"0212 111 11 11\"\n";
  Maker expected = BuiltInMaker();
  expected.name = "Örnek Kollektör A.Ş.";
  expected.phone = "0212 111 11 11";
  EXPECT_EQ(LoadMaker(path).maker, expected);
  std::ofstream(path) << "name = Örnek\n";
  const MakerBanner faulty = LoadMaker(path);
  EXPECT_EQ(faulty.maker, BuiltInMaker());
  ASSERT_TRUE(faulty.problem);
  fs::remove_all(dir);

  // The letterheads: the installer's parts that are given, labelled.
  EXPECT_EQ(InstallerLetterhead(installer).lines,
            (std::vector<std::string>{"Atatürk Bulvarı 12\\nAnkara", "Vergi no: 1234567890"}));  // shown escaped
  installer.phone = "0312";
  installer.taxOffice = "Çankaya";
  EXPECT_EQ(InstallerLetterhead(installer).lines[1], "Tel: 0312");
  EXPECT_EQ(InstallerLetterhead(installer).lines[2], "Vergi dairesi: Çankaya    Vergi no: 1234567890");
  Quotation quote;
  quote.installer = installer;
  EXPECT_EQ(LetterheadOf(BuiltInMaker(), &quote).name, BuiltInMaker().name);  // no fuel: no quote
  quote.inputs.texts[econ::Fuel] = "lpg";
  EXPECT_EQ(LetterheadOf(BuiltInMaker(), &quote).name, installer.name);
  EXPECT_EQ(LetterheadOf(BuiltInMaker(), &quote).logo, installer.logo);
}

TEST(QuoteData, NewUndoRedoAndTheOfferedFileName) {
  Session s;
  s.TrackHistory(true);
  s.Activate();
  EXPECT_FALSE(s.CanUndo());
  s.Choose(cell::City, 6);  // ANKARA
  for (const char* typed : {"4", "45"}) s.Edit(cell::Persons, typed);  // one step: one box in a row
  s.Choose(cell::City, 40);  // İSTANBUL
  const std::string istanbul = s.Text(col::MainsTemp[1]);
  ASSERT_EQ(s.Text(cell::City), "İSTANBUL");

  Outcome undone = s.Undo();  // the province change
  EXPECT_TRUE(undone.showChosenItems);
  EXPECT_EQ(s.Text(cell::City), "ANKARA");
  EXPECT_EQ(s.Text(cell::Persons), "45");
  EXPECT_NE(s.Text(col::MainsTemp[1]), istanbul);
  s.Undo();  // the persons
  EXPECT_EQ(s.Text(cell::Persons), gh::Info(cell::Persons).startText);
  EXPECT_EQ(s.Text(cell::City), "ANKARA");
  s.Undo();
  EXPECT_EQ(s.Text(cell::City), "");
  EXPECT_FALSE(s.CanUndo());
  EXPECT_TRUE(s.Undo().changed.empty());  // nothing more

  s.Redo();
  s.Redo();
  s.Redo();
  EXPECT_FALSE(s.CanRedo());
  EXPECT_EQ(s.Text(cell::City), "İSTANBUL");
  EXPECT_EQ(s.Text(cell::Persons), "45");
  EXPECT_EQ(s.Text(col::MainsTemp[1]), istanbul);
  s.Undo();
  s.Edit(cell::Persons, "3");  // a new step: nothing to redo
  EXPECT_FALSE(s.CanRedo());

  // The name offered for the file: the customer and the date.
  EXPECT_EQ(s.DefaultFileName({2026, 12, 17}), "boyutlandirma-2026-12-17");
  s.SetEconomicInput(econ::Customer, "  Ayşe  Yılmaz-Öztürk (Çankaya) / İĞNE ");
  EXPECT_EQ(s.DefaultFileName({2026, 1, 5}), "ayse-yilmaz-ozturk-cankaya-igne-2026-01-05");
  s.SetEconomicInput(econ::Customer, "../..");
  EXPECT_EQ(s.DefaultFileName({2026, 1, 5}), "boyutlandirma-2026-01-05");

  // "Yeni": no input, no economic inputs, no file, no history, unmodified.
  s.SaveFile((std::filesystem::temp_directory_path() / ("gh-new-" + std::to_string(::getpid()) + ".gunes")).string());
  std::filesystem::remove(s.path());
  s.Edit(cell::Persons, "5");
  EXPECT_TRUE(s.IsModified());
  const Outcome fresh = s.New();
  EXPECT_TRUE(fresh.showChosenItems);
  EXPECT_EQ(s.Text(cell::City), "");
  EXPECT_EQ(s.Text(cell::Persons), gh::Info(cell::Persons).startText);
  EXPECT_TRUE(s.economicInputs().Empty());
  EXPECT_EQ(s.path(), "");
  EXPECT_FALSE(s.IsModified());
  EXPECT_FALSE(s.CanUndo());
  // Without tracking (the tool) no history is kept.
  Session tool;
  tool.Activate();
  tool.Choose(cell::City, 6);
  EXPECT_FALSE(tool.CanUndo());
  Session untouched;
  untouched.Activate();
  for (const gh::CellInfo& info : gh::kCells) EXPECT_EQ(s.Text(info.id), untouched.Text(info.id)) << info.control;
}

}  // namespace
}  // namespace gh::session
