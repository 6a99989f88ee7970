// The report as a quote: with economic inputs naming a fuel, a second A4
// page with the customer and the installer, the yearly summary, the
// economics, the cash flow and the assumptions; page 1 as before. Saves
// build/tests/ui/quote_page-1.png, quote_page-2.png and quote_stale-2.png
// for a person to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "calc/engine.hpp"
#include "gui_test.hpp"
#include "report/report_page.hpp"
#include "session/action.hpp"
#include "session/economics.hpp"
#include "session/fresh_entry.hpp"
#include "sheet/report.hpp"

namespace gh::ui::testing {
namespace {

using session::econ::CustomerPlace;
using session::Quotation;

int Pages(const QString& pdf) {
  const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)\\n").match(RunProgram("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page) {
  return RunProgram("pdftotext", {"-raw", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

const QString kPictures = QStringLiteral(GH_BINARY_DIR "/tests/ui");

class Quote : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
      GTEST_SKIP() << "poppler-utils is not installed (scripts/deps.sh test installs it)";
    // TORVANA S QT2, ANKARA, 4 persons, 50 l, 45 °C, MART.
    engine_.Activate();
    Choose(cell::CollectorType, 6);
    Choose(cell::City, 6);
    Set(cell::Persons, "4");
    Set(cell::UnitConsumption, "50");
    Set(cell::DesiredTemp, "45");
    Choose(cell::DesignMonth, 2);
    ASSERT_TRUE(fresh_.Compare(engine_.sheet()).empty());
  }

  void Choose(CellId list, std::uint64_t item) { Act(session::Verb::Choose, list, item, {}); }
  void Set(CellId box, std::string_view text) { Act(session::Verb::Set, box, 0, text); }
  void Act(session::Verb verb, CellId cell, std::uint64_t number, std::string_view text) {
    session::Action a;
    a.verb = verb;
    a.cell = cell;
    a.number = number;
    a.text = text;
    session::Perform(engine_, a, scratch_);
  }

  // Natural gas at 12,5 TL/m³, 30.000 TL less 5.000 TL support, for Ayşe
  // Yılmaz, by an installer with every detail.
  static session::EconomicInputs GasInputs() {
    session::EconomicInputs inputs;
    using namespace session::econ;
    inputs.texts[Fuel] = "dogalgaz";
    inputs.texts[FuelPrice] = "12,5";
    inputs.texts[Price] = "30000";
    inputs.texts[Support] = "5000";
    inputs.texts[PriceRise] = "10";
    inputs.texts[DiscountRate] = "12";
    inputs.texts[Customer] = "Ayşe Yılmaz";
    inputs.texts[CustomerPlace] = "Çankaya, Ankara";
    inputs.texts[QuoteNumber] = "2026-014";
    inputs.texts[QuoteDate] = "15.12.2026";
    return inputs;
  }

  Quotation QuoteOf(const session::EconomicInputs& inputs) {
    Quotation quote;
    quote.inputs = inputs;
    quote.economics = session::ComputeEconomics(engine_.sheet(), !Stale().empty(), inputs);
    quote.installer = {"Güneş Tesisat Ltd. Şti.", "Atatürk Bulvarı No: 12, Kızılay, Ankara", "0312 000 00 00",
                       "teklif@example.com"};
    return quote;
  }

  std::vector<CellId> Stale() { return fresh_.Compare(engine_.sheet()); }

  // The report as a PDF in `dir`, under `name`.
  QString Pdf(const QString& name, const Quotation* quote) {
    const QString path = dir_.filePath(name);
    QString error;
    Report report = MakeReport(engine_.sheet());
    report.stale = Stale();
    EXPECT_TRUE(report::SaveReportPdf(path, report, QDate(2026, 12, 15), error, session::Language::Turkish, quote))
        << error.toStdString();
    return path;
  }

  // Pictures of the PDF's pages, `name`-1.png, `name`-2.png…, at 100 dpi.
  static void Picture(const QString& pdf, const QString& name) {
    QDir().mkpath(kPictures);
    RunProgram("pdftoppm", {"-png", "-r", "100", pdf, kPictures + "/" + name});
    std::printf("quote pictures: %s/%s-*.png\n", qPrintable(kPictures), qPrintable(name));
  }

  Engine engine_;
  session::FreshEntry fresh_;
  std::string scratch_;
  QTemporaryDir dir_;
};

// Two A4 pages: the sheet's page as without a quote (only its footer
// numbered), then the quote with the customer, the installer, the figures as
// the window shows them, the payback on the cash flow and the assumptions.
TEST_F(Quote, WithAFuelTheReportGainsTheQuotePage) {
  const Quotation quote = QuoteOf(GasInputs());
  ASSERT_TRUE(quote.economics.savingTl);
  ASSERT_TRUE(quote.economics.discountedPaybackYears);
  const QString plain = Pdf("rapor.pdf", nullptr);
  const QString quoted = Pdf("teklif.pdf", &quote);
  EXPECT_EQ(Pages(plain), 1);
  ASSERT_EQ(Pages(quoted), 2);
  EXPECT_TRUE(RunProgram("pdfinfo", {quoted}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]")));

  QString first = PageText(quoted, 1);
  EXPECT_TRUE(first.contains("1/2"));
  first.remove("1/2");
  EXPECT_EQ(first.simplified(), PageText(plain, 1).simplified());

  const QString text = PageText(quoted, 2);
  const auto has = [&](const QString& expected) { EXPECT_TRUE(text.contains(expected)) << expected.toStdString(); };
  for (const char* expected :
       {"Ayşe Yılmaz", "Çankaya, Ankara", "Müşteri adresi", "2026-014", "15.12.2026", "Güneş Tesisat Ltd. Şti.",
        "Atatürk Bulvarı No: 12, Kızılay, Ankara", "0312 000 00 00", "teklif@example.com", "Geri ödeme", "CO₂",
        "VARSAYIMLAR", "31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31", "4,1868", "10,64 kWh/m³",
        "9155 kcal/m³", "12,78 kWh/kg", "0,202", "0,227", "0,439", "Doğalgaz", "TL/m³", "2/2"})
    has(Q(expected));
  for (const session::EconomicFigure& f : session::kEconomicFigures) {
    has(Q(f.caption));
    has(Q(session::FigureText(f, quote.economics)));
  }
  has("Geri ödeme: " + Q(session::FormatTurkish(*quote.economics.discountedPaybackYears, 1)) + " yıl");
  has(Q(session::FormatTurkish(*quote.economics.demandKcal, 0)) + " kcal");
  has(Q(session::FormatTurkish(*quote.economics.usefulSolarKcal, 0)) + " kcal");

  // The first page is drawn as without a quote: the pictures differ only
  // in the footer.
  Picture(quoted, "quote_page");
  Picture(plain, "quote_plain");
  const QImage one(kPictures + "/quote_page-1.png"), alone(kPictures + "/quote_plain-1.png");
  ASSERT_EQ(one.size(), alone.size());
  const int footer = static_cast<int>((15.0 / 25.4 + ((297.0 - 30.0) / 25.4 * 72.0 - 13) / 72.0) * 100);
  EXPECT_EQ(one.copy(0, 0, one.width(), footer), alone.copy(0, 0, alone.width(), footer));
}

// What the quote shows when its figures cannot all be worked out: the
// payback not reached within the lifetime, no price, a refused input; and
// a customer's details left out when empty. Without a fuel, one page.
TEST_F(Quote, PartsThatCannotBeWorkedOutSaySo) {
  struct Case {
    const char* name;
    std::size_t row;
    const char* text;
    std::vector<const char*> shown;
    int pages;
    const char* picture = nullptr;  // the second page saved under this name
  };
  const std::vector<Case> cases = {
      {"no payback", session::econ::Price, "900000", {"ömür içinde gerçekleşmiyor"}, 2},
      {"no price", session::econ::Price, "", {"Nakit akışı için", "—"}, 2},
      {"refused", session::econ::FuelPrice, "abc", {"Yakıt fiyatı: ", "abc"}, 2},
      {"no place", CustomerPlace, "", {"Ayşe Yılmaz"}, 2},
      {"electricity", session::econ::Fuel, "ELEKTRİK", {"Elektrik", "TL/kWh", "kWh/yıl", "Isıtıcı verimi 1"}, 2},
      {"no fuel", session::econ::Fuel, "", {}, 1},
      {"a century and a long place",
       session::econ::Lifetime,
       "100",
       {"100", "Çankaya"},
       2,
       "quote_century"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session::EconomicInputs inputs = GasInputs();
    inputs.texts[c.row] = c.text;
    if (c.picture) {
      inputs.texts[CustomerPlace] =
          "Kavaklıdere Mahallesi, Tunalı Hilmi Caddesi No: 123/45, Uzun Apartmanı Kat 6 Daire 12, Çankaya, Ankara, "
          "Türkiye, posta kodu 06680, kapıcıya bırakılabilir; hafta içi 09.00–18.00 arası aranabilir";
    }
    const Quotation quote = QuoteOf(inputs);
    const QString pdf = Pdf(QString("durum.pdf"), &quote);
    ASSERT_EQ(Pages(pdf), c.pages);
    if (c.pages == 1) continue;
    if (c.picture) Picture(pdf, c.picture);
    const QString text = PageText(pdf, 2);
    for (const char* expected : c.shown) {
      EXPECT_TRUE(text.contains(Q(expected))) << expected << "\n" << text.toStdString();
    }
    if (c.row == CustomerPlace) {
      EXPECT_FALSE(text.contains("Müşteri adresi"));
    }
  }
}

// A figure is printed whole or not at all: a long one in a smaller size
// (an NPV of 3.492.359.546.784,62 TL once printed as "3.492.359.546.78…"),
// one too long for any size refuses the report with a message naming it.
TEST_F(Quote, LargeFiguresArePrintedWholeOrRefused) {
  struct Case {
    const char* fuelPrice;
    const char* rise;
    const char* lifetime;
    bool printed;
  };
  const Case cases[] = {{"1000000", "40", "60", true}, {"1000000", "100", "30", true}, {"1000000", "100", "100", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rise) + " % over " + c.lifetime);
    session::EconomicInputs inputs = GasInputs();
    inputs.texts[session::econ::FuelPrice] = c.fuelPrice;
    inputs.texts[session::econ::PriceRise] = c.rise;
    inputs.texts[session::econ::DiscountRate] = "0";
    inputs.texts[session::econ::Lifetime] = c.lifetime;
    const Quotation quote = QuoteOf(inputs);
    ASSERT_TRUE(quote.economics.npvTl);
    const QString npv = Q(session::FormatTurkish(*quote.economics.npvTl, 2));
    ASSERT_GT(npv.size(), 16) << "a figure that fits at any size shows nothing";
    const QString path = dir_.filePath(QStringLiteral("buyuk.pdf"));
    QFile::remove(path);
    QString error;
    Report report = MakeReport(engine_.sheet());
    report.stale = Stale();
    const bool saved =
        report::SaveReportPdf(path, report, QDate(2026, 12, 15), error, session::Language::Turkish, &quote);
    EXPECT_EQ(saved, c.printed) << error.toStdString();
    if (c.printed) {
      const QString text = PageText(path, 2);
      EXPECT_TRUE(text.contains(npv)) << npv.toStdString() << "\n" << text.toStdString();
      EXPECT_FALSE(text.contains(QStringLiteral("…")));
    } else {
      EXPECT_EQ(error, QStringLiteral("teklif sayfası “") + npv +
                           QStringLiteral("” değerini tam yazamıyor, değer çok büyük; ekonomik girişleri denetleyin"));
      EXPECT_FALSE(QFile::exists(path));
    }
  }
}

// On a sheet whose figures do not follow its inputs the quote shows "—" for
// every figure, says why and draws no cash flow.
TEST_F(Quote, AStaleSheetShowsDashes) {
  Set(cell::Persons, "6");  // the system water keeps the old count
  ASSERT_FALSE(Stale().empty());
  const Quotation quote = QuoteOf(GasInputs());
  const QString pdf = Pdf("eski.pdf", &quote);
  ASSERT_EQ(Pages(pdf), 2);
  const QString text = PageText(pdf, 2);
  EXPECT_TRUE(text.contains("şimdiki girişlerden hesaplanmamıştır")) << text.toStdString();
  EXPECT_TRUE(text.contains("nakit akışı çizilmedi"));
  EXPECT_FALSE(text.contains("Geri ödeme:"));
  for (const session::EconomicFigure& f : session::kEconomicFigures)
    EXPECT_TRUE(text.contains(Q(f.caption) + " —")) << f.caption << "\n" << text.toStdString();
  Picture(pdf, "quote_stale");
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
