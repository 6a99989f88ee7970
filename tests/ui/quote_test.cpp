// The report as a quote: with economic inputs naming a fuel, a second A4
// page with the customer and the quote's dates, the price with KDV, the
// economics, the cash flow, the signature lines and the assumptions; both
// pages under the installer's letterhead. Saves build/tests/ui/quote_page-*.png,
// quote_tool-*.png, quote_window-*.png and quote_stale-2.png for a person to
// look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "calc/engine.hpp"
#include "gui_test.hpp"
#include "report/report_page.hpp"
#include "session/action.hpp"
#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "session/report_document.hpp"
#include "session/fresh_entry.hpp"
#include "sheet/report.hpp"
#include "ui/economics_window.hpp"
#include "ui/sizing_files.hpp"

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
  static session::Installer TheInstaller() {
    session::Installer installer;
    installer.name = "Güneş Tesisat Ltd. Şti.";
    installer.address = "Atatürk Bulvarı No: 12, Kızılay, Ankara";
    installer.phone = "0312 000 00 00";
    installer.email = "teklif@example.com";
    installer.taxOffice = "Kavaklıdere";
    installer.taxNumber = "1234567890";
    return installer;
  }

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
    quote.installer = TheInstaller();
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

// Two A4 pages under the installer's letterhead: the sheet's page as without
// a quote (but its letterhead and its footer numbered), then the quote with
// the customer, the price block, the figures as the window shows them, the
// cash flow, the signature lines and the assumptions.
TEST_F(Quote, WithAFuelTheReportGainsTheQuotePage) {
  const Quotation quote = QuoteOf(GasInputs());
  ASSERT_TRUE(quote.economics.savingTl);
  ASSERT_TRUE(quote.economics.discountedPaybackYears);
  const QString plain = Pdf("rapor.pdf", nullptr);
  const QString quoted = Pdf("teklif.pdf", &quote);
  EXPECT_EQ(Pages(plain), 1);
  ASSERT_EQ(Pages(quoted), 2);
  EXPECT_TRUE(RunProgram("pdfinfo", {quoted}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]")));

  // Below the letterhead page 1 is the page without a quote.
  const auto below = [](QString text) {
    text.remove("1/2");
    return text.simplified().section(QString::fromUtf8(report::kReportTitle), 1);
  };
  const QString first = PageText(quoted, 1);
  EXPECT_TRUE(first.contains("1/2"));
  EXPECT_EQ(below(first), below(PageText(plain, 1)));
  EXPECT_FALSE(PageText(plain, 1).contains("Güneş Tesisat"));

  const QString text = PageText(quoted, 2);
  const auto has = [&](const QString& expected) { EXPECT_TRUE(text.contains(expected)) << expected.toStdString(); };
  for (const char* expected :
       {"Ayşe Yılmaz", "Çankaya, Ankara", "Müşteri adresi", "2026-014", "15.12.2026", "Geçerlilik tarihi 14.01.2027",
        "Güneş Tesisat Ltd. Şti.", "Atatürk Bulvarı No: 12, Kızılay, Ankara", "0312 000 00 00", "teklif@example.com",
        "Vergi dairesi: Kavaklıdere", "Vergi no: 1234567890", "Tesisat fiyatı (KDV hariç) 30.000 TL",
        "KDV (%20) 6.000 TL", "KDV dahil fiyat 36.000 TL", "Destek / indirim -5.000 TL",
        "Ödenecek net tutar 31.000 TL", "TESİSATÇI (kaşe / imza)", "MÜŞTERİ (ad soyad / imza)",
        "İndirgeme oranı (paranın zaman değeri)", "Geri ödeme", "CO₂", "VARSAYIMLAR",
        "31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31", "4,1868", "10,64 kWh/m³", "9155 kcal/m³", "12,78 kWh/kg",
        "0,202", "0,227", "0,439", "Doğalgaz", "TL/m³", "2/2"})
    has(Q(expected));
  EXPECT_FALSE(text.contains("İskonto"));
  // Every figure stands once on the page: the economics, the prices and the
  // inputs used.
  QStringList figures;
  for (const session::EconomicFigure& f : session::kEconomicFigures) {
    has(Q(f.caption));
    figures << Q(session::FigureText(f, quote.economics));
  }
  for (const session::QuoteRow& row : session::PriceBlock(quote.economics).rows) figures << Q(row.cells[0].value);
  figures << "12,5" << "1234567890";
  for (const QString& figure : figures) {
    // (The cash flow's axis may have a tick at the price, "-30.000".)
    const QRegularExpression alone("(^|[^0-9.,-])" + QRegularExpression::escape(figure) + "($|[^0-9])");
    EXPECT_EQ(text.count(alone), 1) << figure.toStdString() << "\n" << text.toStdString();
  }
  // The parties' names: in the letterhead or the customer's block, and
  // under the line each signs on.
  for (const char* name : {"Ayşe Yılmaz", "Güneş Tesisat Ltd. Şti."}) EXPECT_EQ(text.count(Q(name)), 2) << name;

  Picture(quoted, "quote_page");
  Picture(plain, "quote_plain");

  // A logo stands in the letterhead of both pages; an unreadable one is
  // left out.
  QImage logo(240, 80, QImage::Format_RGB32);
  logo.fill(QColor(0, 0, 128));
  const QString logoFile = dir_.filePath("logo.png");
  ASSERT_TRUE(logo.save(logoFile));
  for (const QString& file : {dir_.filePath("yok.png"), logoFile}) {
    Quotation withLogo = quote;
    withLogo.installer.logo = file.toStdString();
    const QString pdf = Pdf("logolu.pdf", &withLogo);
    const QString images = RunProgram("pdfimages", {"-list", pdf});
    for (const char* page : {"\n   1 ", "\n   2 "})
      EXPECT_EQ(images.contains(page), file == logoFile) << file.toStdString() << page << images.toStdString();
  }
  Picture(dir_.filePath("logolu.pdf"), "quote_logo");
}

// The quote as the tool and as the window write it, with the installer's
// details from an installer file (written by the "Ekonomi" window, read by
// the tool's --installer): both pages carry the installer's name and tax
// number, and the second the KDV, the net price, the validity date and the
// lines to sign on.
TEST_F(Quote, TheToolAndTheWindowPrintTheInstallersQuote) {
  const QString installerFile = dir_.filePath("tesisatci.conf");
  {
    SizingWindow window;
    EconomicsWindow& economics = *window.economicsWindow();
    window.session().SetInstaller(TheInstaller());
    ASSERT_TRUE(economics.WriteInstallerFile(installerFile));
    window.session().SetInstaller({});
    ASSERT_TRUE(economics.ReadInstallerFile(installerFile));
    EXPECT_EQ(window.session().installer(), TheInstaller());
    EXPECT_EQ(economics.InstallerInput(EconomicsWindow::TaxNumber)->text(), "1234567890");
    window.session().SetInstaller({});
  }
  QFile sizing(dir_.filePath("ankara.gunes"));
  {
    SizingWindow window;
    FillSheet(window.engine());
    window.Recompute();
    session::EconomicInputs inputs = GasInputs();
    inputs.texts[session::econ::Vat] = "18";
    window.SetEconomicInputs(inputs);
    ASSERT_TRUE(window.economicsWindow()->ReadInstallerFile(installerFile));
    // The Ekonomi window shows the price as the quote prints it.
    EXPECT_EQ(window.economicsWindow()->PriceCaption(1)->text(), "KDV (%18)");
    EXPECT_EQ(window.economicsWindow()->PriceValue(1)->text(), "5.400");
    EXPECT_EQ(window.economicsWindow()->PriceValue(4)->accessibleName(), "Ödenecek net tutar: 30.400 TL");
    window.files()->SetReportDate(QDate(2026, 12, 15));
    ASSERT_TRUE(window.files()->SaveFile(sizing.fileName()));
    ASSERT_TRUE(window.files()->SavePdfFile(dir_.filePath("pencere.pdf")));
    window.session().SetInstaller({});
  }
  QProcess tool;
  tool.start(GH_CLI_PATH, {"--open", sizing.fileName(), "--installer", installerFile, "--pdf", dir_.filePath("arac.pdf")});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  for (const char* name : {"pencere", "arac"}) {
    SCOPED_TRACE(name);
    const QString pdf = dir_.filePath(QString(name) + ".pdf");
    ASSERT_EQ(Pages(pdf), 2);
    for (int page = 1; page <= 2; ++page) {
      const QString text = PageText(pdf, page);
      for (const char* expected : {"Güneş Tesisat Ltd. Şti.", "Vergi no: 1234567890"})
        EXPECT_TRUE(text.contains(Q(expected))) << page << ": " << expected;
    }
    const QString second = PageText(pdf, 2);
    for (const char* expected : {"KDV (%18)", "5.400 TL", "KDV dahil fiyat 35.400 TL", "Ödenecek net tutar 30.400 TL",
                                 "Geçerlilik tarihi 14.01.2027", "TESİSATÇI (kaşe / imza)", "MÜŞTERİ (ad soyad / imza)"})
      EXPECT_TRUE(second.contains(Q(expected))) << expected << "\n" << second.toStdString();
    Picture(pdf, QString("quote_") + (QString(name) == "arac" ? "tool" : "window"));
  }
  // Below the dates the two quotes are the same.
  const auto body = [&](const char* name) { return PageText(dir_.filePath(QString(name) + ".pdf"), 2).section("Tarih:", 1).section('\n', 1); };
  EXPECT_EQ(body("pencere"), body("arac"));

  // The tool's banner without an installer: the maker file's, and a faulty
  // one said on standard error, the build's banner printed.
  QTemporaryDir config;
  QDir().mkpath(config.filePath("gunes-hesap"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.path());
  tool.setProcessEnvironment(env);
  for (const char* banner : {"name = \"Örnek Kollektör A.Ş.\"\n", "name = Örnek\n"}) {
    QFile file(config.filePath("gunes-hesap/banner.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(banner);
    file.close();
    tool.start(GH_CLI_PATH, {"--open", sizing.fileName(), "--pdf", dir_.filePath("banner.pdf")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    const QString page = PageText(dir_.filePath("banner.pdf"), 1);
    if (QByteArray(banner).contains('"')) {
      EXPECT_EQ(err, "");
      EXPECT_TRUE(page.contains("Örnek Kollektör A.Ş.")) << page.toStdString();
    } else {
      EXPECT_TRUE(err.contains("banner.conf: line 1, field \"name\": the text must stand between double quotes."))
          << err.toStdString();
      EXPECT_TRUE(err.contains("The built-in banner is used."));
      EXPECT_TRUE(page.contains(Q(session::BuiltInMaker().name)));
    }
  }
  tool.setProcessEnvironment(QProcessEnvironment::systemEnvironment());

  // A faulty installer file is refused before anything runs.
  QFile bad(dir_.filePath("bozuk.conf"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("name = \"Güneş\"\nfax = \"0\"\n");
  bad.close();
  tool.start(GH_CLI_PATH, {"--open", sizing.fileName(), "--installer", bad.fileName(), "--pdf", dir_.filePath("x.pdf")});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 2);
  EXPECT_TRUE(tool.readAllStandardError().contains("line 2: unknown field \"fax\""));
  EXPECT_FALSE(QFile::exists(dir_.filePath("x.pdf")));
  // The Ekonomi window says so too, and keeps the installer it had.
  SizingWindow window;
  window.session().SetInstaller(TheInstaller());
  MessageWatcher watcher;
  EXPECT_FALSE(window.economicsWindow()->ReadInstallerFile(bad.fileName()));
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].name, "FileErrorBox");
  EXPECT_TRUE(watcher.seen()[0].text.contains("Satır 2: bilinmeyen alan")) << watcher.seen()[0].text.toStdString();
  EXPECT_EQ(window.session().installer(), TheInstaller());
  window.session().SetInstaller({});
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
  EXPECT_FALSE(text.contains("Geri ödeme (indirgenmiş)"));
  for (const session::EconomicFigure& f : session::kEconomicFigures)
    EXPECT_TRUE(text.contains(Q(f.caption) + " —")) << f.caption << "\n" << text.toStdString();
  Picture(pdf, "quote_stale");
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
