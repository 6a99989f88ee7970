// The "Ekonomi" window: opened from "HESAP" and with Ctrl+Shift+E, reached by
// the keyboard, its figures following the sheet and the inputs (equal to
// session::ComputeEconomics on the window's sheet), "—" on a stale sheet or
// for a refused input whose message stands under its box, the inputs saved
// and opened with the sizing and marking it unsaved, the installer kept in
// the user's settings, the quotation handed to the report. Saves
// build/tests/ui/economics_window.png for a person to look at.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>

#include "gui_test.hpp"
#include "session/economics.hpp"
#include "ui/economics_window.hpp"
#include "ui/sizing_files.hpp"

namespace gh::ui::testing {
namespace {

using session::EconomicInputs;
namespace econ = session::econ;

class Economics : public WindowTest {
 protected:
  EconomicsWindow& Ekonomi() {
    EconomicsWindow* window = form().economicsWindow();
    if (!window->isVisible()) {
      form().economicsAction()->trigger();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return *window;
  }

  // Types `text` over the box's text, key by key, as the person does.
  void TypeIn(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
      if (c.unicode() < 128) {
        QTest::keyClick(box, c.toLatin1());
      } else {  // a letter the test's key table lacks ("ş"), as a keyboard layout sends it
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), {});
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), {});
      }
    }
    QApplication::processEvents();
  }
  void TypeIn(std::size_t row, const QString& text) { TypeIn(Ekonomi().Input(row), text); }

  // Picks the fuel's row in the list with the arrow keys (row 0: none).
  void PickFuel(int row) {
    QComboBox* fuel = Ekonomi().fuelBox();
    fuel->setFocus();
    QTest::keyClick(fuel, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(fuel, Qt::Key_Down);
    QApplication::processEvents();
  }

  // A gas heater at 12 TL/m³, an installation of 30 000 TL less 5 000.
  void EnterGas() {
    PickFuel(1);
    TypeIn(econ::FuelPrice, "12");
    TypeIn(econ::Price, "30000");
    TypeIn(econ::Support, "5000");
  }

  // The figures as the window shows them, and as the economics of the
  // window's sheet and inputs give them.
  std::vector<QString> Shown() {
    std::vector<QString> shown;
    for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i) {
      shown.push_back(Ekonomi().FigureValue(i)->text() + " " + Ekonomi().FigureUnitLabel(i)->text());
    }
    return shown;
  }
  std::vector<QString> Expected() {
    const session::Economics e =
        session::ComputeEconomics(form().session().sheet(), !form().staleCells().empty(), form().economicInputs());
    std::vector<QString> expected;
    for (const session::EconomicFigure& figure : session::kEconomicFigures)
      expected.push_back(Q(session::FigureText(figure, e)) + " " + Q(session::FigureUnit(figure, e)));
    return expected;
  }
  std::vector<QString> AllDashes() {
    std::vector<QString> texts;
    for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i) texts.push_back(Ekonomi().FigureValue(i)->text());
    return texts;
  }
};

TEST_F(Economics, MenuEntryAndCtrlShiftEOpenIt) {
  QMenu* hesap = form().menuBar()->findChild<QMenu*>(QStringLiteral("HESAP"));
  ASSERT_NE(hesap, nullptr);
  EXPECT_EQ(hesap->actions()[1], form().economicsAction());
  EXPECT_EQ(form().economicsAction()->text(), "Ekonomi…");
  EXPECT_EQ(form().economicsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));

  // Ctrl+Shift+E with the focus in a box of the sizing window, as the person
  // presses it: the window opens, not modal, with the keyboard in the fuel.
  Click(cell::Persons);
  QTest::keyClick(Focus(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EconomicsWindow* window = form().economicsWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), "Ekonomi");
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
  EXPECT_EQ(Focus(), window->fuelBox()) << (Focus() ? Focus()->metaObject()->className() : "none") << " " << (Focus() ? Focus()->window()->objectName().toStdString() : "");

  // Escape closes it; the menu opens it again.
  QTest::keyClick(Focus(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  hesap->popup(form().mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hesap->isVisible(); }));
  hesap->setActiveAction(form().economicsAction());
  QTest::keyClick(hesap, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
}

// Nothing of the sizing window moves or changes for the window.
TEST_F(Economics, SizingWindowStaysAsItIs) {
  FillAnkara();
  const auto places = [&] {
    std::vector<std::pair<QRect, QString>> shown;
    for (QWidget* w : form().client()->findChildren<QWidget*>()) {
      auto* label = qobject_cast<QLabel*>(w);
      shown.emplace_back(w->geometry(), label ? label->text() : QString());
    }
    return shown;
  };
  const auto before = places();
  const QRect frame = form().geometry();
  EnterGas();
  EXPECT_EQ(places(), before);
  EXPECT_EQ(form().geometry(), frame);
  EXPECT_EQ(Ekonomi().parentWidget(), &form());
  EXPECT_TRUE(Ekonomi().isWindow());
}

// Gas after the Ankara sizing: every figure is the economics of the
// window's sheet in Turkish writing, and follows the sheet and the inputs.
TEST_F(Economics, FiguresFollowTheSheetAndTheInputs) {
  FillAnkara();
  EnterGas();
  EXPECT_EQ(form().economicInputs().texts[econ::Fuel], "Doğalgaz");
  EXPECT_EQ(form().economicInputs().texts[econ::FuelPrice], "12");
  EXPECT_EQ(form().economicInputs().texts[econ::Support], "5000");
  EXPECT_EQ(Shown(), Expected());
  for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i)
    EXPECT_NE(Ekonomi().FigureValue(i)->text(), "—") << session::kEconomicFigures[i].caption;
  EXPECT_EQ(Ekonomi().FigureUnitLabel(3)->text(), "m³/yıl");  // the fuel saved
  EXPECT_FALSE(Ekonomi().staleNotice()->isVisible());
  // Turkish writing: the saving has a decimal comma and two decimals.
  EXPECT_TRUE(Ekonomi().FigureValue(4)->text().contains(QRegularExpression("^[0-9.]+,[0-9]{2}$")))
      << Ekonomi().FigureValue(4)->text().toStdString();
  // Screen readers read a figure by its caption.
  EXPECT_EQ(Ekonomi().FigureValue(4)->accessibleName(),
            "Yıllık tasarruf (ilk yıl): " + Ekonomi().FigureValue(4)->text() + " TL");

  // The sheet changes: six persons need more heat.
  const QString demand = Ekonomi().FigureValue(0)->text();
  form().activateWindow();
  Type(cell::Persons, "6");  // the figures follow at once, no F5
  QApplication::processEvents();
  ASSERT_TRUE(form().staleCells().empty());
  EXPECT_NE(Ekonomi().FigureValue(0)->text(), demand);
  EXPECT_EQ(Shown(), Expected());

  // An input changes: electricity, its unit and default efficiency.
  PickFuel(2);
  EXPECT_EQ(Ekonomi().UnitLabel(econ::FuelPrice)->text(), "TL/kWh");
  EXPECT_EQ(Ekonomi().Input(econ::HeaterEfficiency)->placeholderText(), "1");
  EXPECT_EQ(Ekonomi().FigureUnitLabel(3)->text(), "kWh/yıl");
  TypeIn(econ::PriceRise, "10");
  TypeIn(econ::DiscountRate, "15");
  EXPECT_EQ(Shown(), Expected());
  PickFuel(0);  // no fuel: only the yearly heat
  EXPECT_EQ(form().economicInputs().texts[econ::Fuel], "");
  EXPECT_EQ(Ekonomi().UnitLabel(econ::FuelPrice)->text(), "TL/birim");
  EXPECT_EQ(Ekonomi().FigureValue(4)->text(), "—");
  EXPECT_NE(Ekonomi().FigureValue(0)->text(), "—");
}

TEST_F(Economics, StaleSheetShowsDashesUntilRecomputed) {
  KeepCascadeFigures();
  FillAnkara();
  EnterGas();
  form().activateWindow();
  Type(cell::UnitConsumption, "50");  // again: a figure no longer follows
  QApplication::processEvents();
  ASSERT_FALSE(form().staleCells().empty());
  EXPECT_EQ(AllDashes(), std::vector<QString>(session::kEconomicFigures.size(), "—"));
  EXPECT_TRUE(Ekonomi().staleNotice()->isVisible());
  EXPECT_EQ(Ekonomi().staleNotice()->text(), "Değerler güncel değil: Yeniden hesapla (F5)");

  // F5 in the window recomputes the sheet.
  Ekonomi().activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Ekonomi(); }));
  Ekonomi().Input(econ::Price)->setFocus();
  QTest::keyClick(Focus(), Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_TRUE(form().staleCells().empty());
  EXPECT_FALSE(Ekonomi().staleNotice()->isVisible());
  EXPECT_EQ(Shown(), Expected());
  EXPECT_NE(Ekonomi().FigureValue(4)->text(), "—");
}

// A refused input: its message under its box, naming the field, in the
// box's description; the figures that need it show "—"; no box opens.
TEST_F(Economics, RefusedInputNamesItsField) {
  FillAnkara();
  EnterGas();
  TypeIn(econ::Lifetime, "30");
  const std::vector<QString> good = AllDashes();
  struct Case {
    std::size_t row;
    const char* text;
    const char* message;                 // begins the problem's text
    std::vector<std::size_t> dashed;     // figures that show "—"
  };
  const Case cases[] = {
      {econ::FuelPrice, "abc", "Yakıt fiyatı: ", {4, 5, 6, 7}},
      {econ::HeaterEfficiency, "1,5", "Isıtıcı verimi: ", {3, 4, 5, 6, 7, 8}},
      {econ::Support, "40000", "Destek / indirim: ", {5, 6, 7}},
      {econ::DiscountRate, "-100", "İndirgeme oranı (paranın zaman değeri): ", {6, 7}},
      {econ::Lifetime, "2,5", "Ömür: ", {6, 7}},
  };
  MessageWatcher watcher;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString before = Q(form().economicInputs().texts[c.row]);
    TypeIn(c.row, c.text);
    QLabel* problem = Ekonomi().ProblemLabel(c.row);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith(c.message)) << problem->text().toStdString();
    EXPECT_EQ(Ekonomi().Input(c.row)->accessibleDescription(), problem->text());
    std::vector<QString> expected = good;
    for (std::size_t i : c.dashed) expected[i] = "—";
    EXPECT_EQ(AllDashes(), expected);
    EXPECT_EQ(Shown(), Expected());
    TypeIn(c.row, before);
    EXPECT_FALSE(problem->isVisible());
    EXPECT_EQ(AllDashes(), good);
  }
  EXPECT_TRUE(watcher.seen().empty());
}

// Tab goes down the inputs, the quote, the installer and the figures; every
// box has its caption as its name and its label as its buddy.
TEST_F(Economics, KeyboardReachesEveryBox) {
  EconomicsWindow& window = Ekonomi();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
  std::vector<QWidget*> expected{window.fuelBox()};
  for (std::size_t row = 1; row < session::kEconomicInputCount; ++row) expected.push_back(window.Input(row));
  for (auto field : {EconomicsWindow::Name, EconomicsWindow::Address, EconomicsWindow::Phone, EconomicsWindow::Email,
                     EconomicsWindow::TaxOffice, EconomicsWindow::TaxNumber, EconomicsWindow::Logo})
    expected.push_back(window.InstallerInput(field));
  expected.push_back(window.readInstallerButton());
  expected.push_back(window.writeInstallerButton());
  for (std::size_t i = 0; i < EconomicsWindow::kPriceRows; ++i) expected.push_back(window.PriceValue(i));
  for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i) expected.push_back(window.FigureValue(i));

  window.fuelBox()->setFocus();
  std::vector<QWidget*> visited{Focus()};
  for (std::size_t i = 1; i < expected.size(); ++i) {
    Key(Qt::Key_Tab);
    visited.push_back(Focus());
  }
  EXPECT_EQ(visited, expected);

  const QList<QLabel*> labels = window.findChildren<QLabel*>();
  for (std::size_t row = 0; row < session::kEconomicInputCount; ++row) {
    QWidget* box = row == econ::Fuel ? static_cast<QWidget*>(window.fuelBox()) : window.Input(row);
    EXPECT_EQ(box->accessibleName(), Q(session::kEconomicInputs[row].caption));
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == box; }))
        << session::kEconomicInputs[row].caption;
  }
  EXPECT_EQ(window.InstallerInput(EconomicsWindow::Email)->accessibleName(), "Tesisatçı e-postası");
}

// The economic and quote inputs are the sizing's: typing marks it unsaved,
// a save and an open keep them, opening a file without them empties them.
TEST_F(Economics, InputsAreSavedWithTheSizing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ekonomi.gunes");
  FillAnkara();
  ASSERT_TRUE(form().files()->SaveFile(path));
  const QString plain = dir.filePath("plain.gunes");
  ASSERT_TRUE(form().files()->SaveFile(plain));
  EXPECT_FALSE(form().isWindowModified());

  EnterGas();
  EXPECT_TRUE(form().files()->HasUnsavedChanges());
  EXPECT_TRUE(form().isWindowModified());
  const char* texts[] = {nullptr,       "12,5",           "0,85",       "30000",      "5000",
                         "18",          "8",              "12,5",       "25",         "Ayşe Yılmaz",
                         "Çankaya, Ankara", "T-2026/041", "15.12.2026", "14.01.2027"};
  static_assert(std::size(texts) == session::kEconomicInputCount);
  for (std::size_t row = 1; row < session::kEconomicInputCount; ++row) TypeIn(row, Q(texts[row]));
  const EconomicInputs entered = form().economicInputs();
  ASSERT_TRUE(form().files()->SaveFile(path));
  EXPECT_FALSE(form().isWindowModified());

  // A file without them empties the window; the saved one fills it again.
  ASSERT_TRUE(form().files()->OpenFile(plain));
  EXPECT_TRUE(form().economicInputs().Empty());
  EXPECT_EQ(Ekonomi().fuelBox()->currentIndex(), 0);
  EXPECT_EQ(Ekonomi().Input(econ::Customer)->text(), "");
  ASSERT_TRUE(form().files()->OpenFile(path));
  EXPECT_EQ(form().economicInputs(), entered);
  EXPECT_EQ(Ekonomi().fuelBox()->currentText(), "Doğalgaz");
  for (std::size_t row = 1; row < session::kEconomicInputCount; ++row)
    EXPECT_EQ(Ekonomi().Input(row)->text(), Q(texts[row])) << session::kEconomicInputs[row].fileKey;
  EXPECT_FALSE(form().files()->HasUnsavedChanges());
  EXPECT_EQ(Shown(), Expected());

  // A file written by the tool names the fuel by its key.
  QFile tool(path);
  ASSERT_TRUE(tool.open(QIODevice::ReadOnly));
  QByteArray bytes = tool.readAll();
  tool.close();
  ASSERT_TRUE(bytes.contains("fuel = \"Doğalgaz\""));
  bytes.replace("fuel = \"Doğalgaz\"", "fuel = \"lpg\"");
  const QString lpg = dir.filePath("lpg.gunes");
  QFile written(lpg);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.write(bytes);
  written.close();
  ASSERT_TRUE(form().files()->OpenFile(lpg));
  EXPECT_EQ(Ekonomi().fuelBox()->currentText(), "LPG");
  EXPECT_EQ(Ekonomi().UnitLabel(econ::FuelPrice)->text(), "TL/kg");
  EXPECT_FALSE(form().isWindowModified());

  // A change asks before the window closes.
  TypeIn(econ::Customer, "Ali Veli");
  EXPECT_TRUE(form().isWindowModified());
  MessageWatcher cancel({}, "İptal");
  EXPECT_FALSE(form().close());
  ASSERT_EQ(cancel.seen().size(), 1u);
  EXPECT_EQ(cancel.seen()[0].name, "UnsavedChangesBox");
}

// The installer's details are the person's, kept in the user's settings
// across windows, and no input of the sizing.
TEST_F(Economics, InstallerIsKeptInTheSettings) {
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Name), "Güneş Tesisat Ltd. Şti.");
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Email), "satis@ornek.com.tr");
  EXPECT_FALSE(form().files()->HasUnsavedChanges());
  form_.reset();

  SizingWindow second;
  EconomicsWindow* window = second.economicsWindow();
  EXPECT_EQ(window->InstallerInput(EconomicsWindow::Name)->text(), "Güneş Tesisat Ltd. Şti.");
  EXPECT_EQ(window->InstallerInput(EconomicsWindow::Email)->text(), "satis@ornek.com.tr");
  EXPECT_EQ(window->InstallerInput(EconomicsWindow::Phone)->text(), "");
  const session::Installer kept = LoadInstaller();
  EXPECT_EQ(kept.name, "Güneş Tesisat Ltd. Şti.");
  EXPECT_EQ(kept.email, "satis@ornek.com.tr");
  SaveInstaller({});
  EXPECT_TRUE(LoadInstaller().Empty());
}

// The report becomes a quotation when a fuel is given: the inputs, their
// figures on the sheet and the installer.
TEST_F(Economics, QuotationForTheReport) {
  FillAnkara();
  EXPECT_FALSE(form().Quotation().has_value());
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Phone), "0312 000 00 00");
  EnterGas();
  TypeIn(econ::Customer, "Ayşe Yılmaz");
  const std::optional<session::Quotation> quote = form().Quotation();
  ASSERT_TRUE(quote.has_value());
  EXPECT_EQ(quote->inputs, form().economicInputs());
  EXPECT_EQ(quote->installer.phone, "0312 000 00 00");
  const session::Economics e = session::ComputeEconomics(engine().sheet(), false, form().economicInputs());
  EXPECT_EQ(quote->economics.savingTl, e.savingTl);
  EXPECT_EQ(quote->economics.npvTl, e.npvTl);
  SaveInstaller({});

  // A PDF with the quotation is written (its pages are the report's).
  QTemporaryDir dir;
  EXPECT_TRUE(form().files()->SavePdfFile(dir.filePath("teklif.pdf")));
  EXPECT_GT(QFileInfo(dir.filePath("teklif.pdf")).size(), 0);
}

// A quote whose figure is too large to print whole is neither saved as a
// PDF nor printed: a box says why, and the window goes on.
TEST_F(Economics, QuoteWithAFigureTooLargeIsRefusedWithABox) {
  FillAnkara();
  EnterGas();
  TypeIn(econ::FuelPrice, "1000000");
  TypeIn(econ::PriceRise, "100");
  TypeIn(econ::Lifetime, "100");
  QTemporaryDir dir;
  MessageWatcher watcher;
  EXPECT_FALSE(form().files()->SavePdfFile(dir.filePath("teklif.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("teklif.pdf")));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("yazdirilan.pdf"));
  EXPECT_FALSE(form().files()->PrintOn(printer));
  EXPECT_FALSE(QFile::exists(dir.filePath("yazdirilan.pdf")));
  ASSERT_EQ(watcher.seen().size(), 2u);
  for (const SeenBox& box : watcher.seen()) {
    EXPECT_EQ(box.name, "FileErrorBox");
    EXPECT_TRUE(box.text.contains(QStringLiteral("değerini tam yazamıyor"))) << box.text.toStdString();
  }
  TypeIn(econ::Lifetime, "20");
  EXPECT_TRUE(form().files()->SavePdfFile(dir.filePath("teklif.pdf")));
}

// The picture of the window for a person to look at, filled as an
// installer fills it, and with a refused input.
TEST_F(Economics, Picture) {
  FillAnkara();
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Name), "Güneş Tesisat Ltd. Şti.");
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Address), "Atatürk Bulvarı 123/4, Çankaya, Ankara");
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Phone), "0312 000 00 00");
  TypeIn(Ekonomi().InstallerInput(EconomicsWindow::Email), "satis@ornek.com.tr");
  EnterGas();
  TypeIn(econ::PriceRise, "25");
  TypeIn(econ::DiscountRate, "30");
  TypeIn(econ::Lifetime, "2,5");
  TypeIn(econ::Customer, "Ayşe Yılmaz");
  TypeIn(econ::CustomerPlace, "Gölbaşı, Ankara");
  TypeIn(econ::QuoteNumber, "T-2026/041");
  TypeIn(econ::QuoteDate, "15.12.2026");
  QApplication::processEvents();
  SaveInstaller({});

  // Every caption and figure fits its label.
  for (QLabel* label : Ekonomi().findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
  }
  const QString dir = QString::fromUtf8(GH_BINARY_DIR) + "/tests/ui";
  QDir().mkpath(dir);
  EXPECT_TRUE(Ekonomi().grab().toImage().save(dir + "/economics_window.png"));
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
