// Figures that no longer follow the inputs, in the window that keeps the
// cascade's own figures (as after an unexpected failure): the marks and the
// line that counts them, "Yeniden hesapla" (F5) through real key events, one
// box per action with its counts, the open list's type-ahead, and the
// question before closing a sheet whose input no file holds. Saves
// build/tests/ui/main_window_stale.png and main_window_follows.png (the
// litres typed again, as the window shows it) for a person to look at.
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "gui_test.hpp"
#include "session/fresh_entry.hpp"
#include "ui/sizing_files.hpp"

namespace gh::ui::testing {
namespace {

class Stale : public WindowTest {
 protected:
  std::vector<QRect> Geometries() {
    std::vector<QRect> places;
    for (const CellInfo& info : kCells) places.push_back(form().Cell(info.id)->geometry());
    for (QLabel* label : form().client()->findChildren<QLabel*>()) places.push_back(label->geometry());
    places.push_back(form().headerGroup()->geometry());
    return places;
  }
};

bool Contains(const std::vector<CellId>& cells, CellId cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST_F(Stale, RetypedLitresAreMarkedAndF5RecomputesThem) {
  KeepCascadeFigures();
  FillAnkara();
  ASSERT_EQ(Text(col::FlowTemp[4]), "64");
  EXPECT_TRUE(form().staleCells().empty());
  EXPECT_FALSE(form().staleNotice()->isVisible());
  const std::vector<QRect> before = Geometries();

  Type(cell::UnitConsumption, "50");  // again: "5", then "50"
  EXPECT_EQ(Text(col::FlowTemp[4]), "545");
  const std::vector<CellId>& stale = form().staleCells();
  ASSERT_TRUE(Contains(stale, col::FlowTemp[4]));
  for (const CellInfo& info : kCells) {
    CellEdit* box = form().EditCell(info.id);
    if (!box || !box->computed()) continue;
    SCOPED_TRACE(info.control);
    const bool marked = Contains(stale, info.id);
    EXPECT_EQ(box->stale(), marked);
    EXPECT_EQ(box->accessibleDescription(), marked ? SizingWindow::StaleWords() : QString());
    EXPECT_EQ(box->toolTip().contains(SizingWindow::StaleWords()), marked);
  }
  EXPECT_FALSE(Contains(stale, col::MainsTemp[4]));
  QWidget* nisan = form().Cell(col::FlowTemp[4]);
  EXPECT_EQ(nisan->grab().toImage().pixelColor(nisan->width() - 5, 5), StaleBackground());
  EXPECT_TRUE(form().staleNotice()->isVisible());
  EXPECT_EQ(form().staleNotice()->text(),
            QStringLiteral("%1 değer güncel değil · Yeniden hesapla: F5").arg(stale.size()));
  EXPECT_EQ(Geometries(), before);  // nothing of the layout moves

  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  EXPECT_TRUE(form().client()->grab(QRect(0, 0, 1112, 733)).save(dir + "/main_window_stale.png"));

  // F5 with the focus in a box, as the person presses it.
  ASSERT_EQ(Focus(), form().Cell(cell::UnitConsumption));
  QTest::keyClick(Focus(), Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_EQ(Text(col::FlowTemp[4]), "64");
  EXPECT_TRUE(form().staleCells().empty());
  EXPECT_FALSE(form().staleNotice()->isVisible());
  EXPECT_FALSE(form().EditCell(col::FlowTemp[4])->stale());
  EXPECT_EQ(form().EditCell(col::FlowTemp[4])->accessibleDescription(), QString());
  EXPECT_EQ(form().ListCell(cell::City)->currentIndex(), 6);
  EXPECT_EQ(form().ListCell(cell::City)->currentText(), "ANKARA");
  EXPECT_EQ(Geometries(), before);
}

// Everyday actions after the README's sizing, one after the other. Keeping
// the cascade's own figures, each leaves some stale (the flow temperatures
// of the retyped litres, the previous province's count, the collector
// count kept from before); the window as it starts brings them to the fresh
// entry in the same action: every box shows the fresh entry's text, nothing
// is marked, no box opens, and the cascade still runs as it does (its own
// 545 °C of the retyped litres stays on the engine).
TEST_F(Stale, EveryActionLeavesTheFiguresOfTheFreshEntry) {
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const int izmir = 41;
  ASSERT_EQ(Info(cell::City).items[izmir], "İZMİR");
  const Step steps[] = {
      {"the litres typed again", [&] { Type(cell::UnitConsumption, "50"); }},
      {"İZMİR after ANKARA", [&] { Pick(cell::City, izmir); }},
      {"persons 4 -> 5", [&] { Type(cell::Persons, "5"); }},
      {"undo in the persons box", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }},
  };
  for (const bool follows : {false, true}) {
    SCOPED_TRACE(follows ? "following the inputs" : "the cascade's own figures");
    TearDown();
    SetUp();
    if (!follows) KeepCascadeFigures();
    FillAnkara();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      ForgetChanges();
      const MessageWatcher watcher;
      step.act();
      QApplication::processEvents();
      EXPECT_TRUE(watcher.seen().empty());
      session::FreshEntry fresh;
      const std::vector<CellId>& stale = fresh.Compare(form().session().sheet());
      if (!follows) {
        EXPECT_FALSE(stale.empty());
        EXPECT_EQ(form().staleCells(), stale);
        continue;
      }
      EXPECT_TRUE(stale.empty());
      EXPECT_TRUE(form().staleCells().empty());
      EXPECT_FALSE(form().staleNotice()->isVisible());
      for (const CellInfo& info : kCells) {
        const QString shown = form().ListCell(info.id) ? form().ListCell(info.id)->currentText()
                                                       : form().EditCell(info.id)->text();
        EXPECT_EQ(shown, Q(fresh.sheet().Text(info.id))) << info.control;
        if (CellEdit* box = form().EditCell(info.id)) {
          EXPECT_FALSE(box->stale()) << info.control;
        }
      }
    }
    if (follows) {
      EXPECT_EQ(Text(cell::Persons), "4");  // the undo
      EXPECT_EQ(Text(cell::City), "İZMİR");
    }
  }
  // The retyped litres' cascade runs as it does and keeps its own figure on
  // the engine; the window shows the fresh entry's.
  TearDown();
  SetUp();
  FillAnkara();
  ForgetChanges();
  Type(cell::UnitConsumption, "50");
  ASSERT_FALSE(RuleWritesOf(col::FlowTemp[4]).empty());
  EXPECT_EQ(RuleWritesOf(col::FlowTemp[4]).back(), "545");
  EXPECT_EQ(Q(engine().Text(col::FlowTemp[4])), "545");
  EXPECT_EQ(Text(col::FlowTemp[4]), "64");
  EXPECT_EQ(form().EditCell(col::FlowTemp[4])->text(), "64");
  EXPECT_FALSE(form().staleNotice()->isVisible());
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  EXPECT_TRUE(form().client()->grab(QRect(0, 0, 1112, 733)).save(dir + "/main_window_follows.png"));
}

// A report of a stale sheet asks first: "Yeniden hesapla" (the default)
// recomputes, "Olduğu gibi" marks the stale figures, "İptal" gives nothing.
TEST_F(Stale, ReportsOfAStaleSheetAskFirst) {
  KeepCascadeFigures();
  FillAnkara();
  Type(cell::UnitConsumption, "50");
  const std::size_t stale = form().staleCells().size();
  ASSERT_GT(stale, 0u);
  QApplication::clipboard()->setText("önce");
  {
    MessageWatcher cancel({}, "İptal");
    form().copySheetAction()->trigger();
    ASSERT_EQ(cancel.seen().size(), 1u);
    EXPECT_EQ(cancel.seen()[0].name, "StaleReportBox");
    EXPECT_EQ(cancel.seen()[0].buttons, 3);
    EXPECT_EQ(QApplication::clipboard()->text(), "önce");
  }
  {
    MessageWatcher asIs({}, "Olduğu gibi");
    form().copySheetAction()->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("Şimdiki girişlerden hesaplanmamış değerler (yeniden hesaplanmadan kopyalandı): "
                                "NİSAN SABİT DEBİDE SU SICAKLIĞI"))
        << copied.right(300).toStdString();
  }
  {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("olduğu_gibi.pdf");
    form().files()->SetPathChooser([&](SizingFiles::Purpose, const QString&) { return pdf; });
    MessageWatcher asIs({}, "Olduğu gibi");
    form().files()->SavePdf();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Turuncu zeminli %1 değer").arg(stale))) << text.right(300).toStdString();
    EXPECT_FALSE(text.contains("Değerler girişlerden hesaplanmıştır"));
  }
  {
    QString defaultButton;
    MessageWatcher recompute(
        [&](const SeenBox&) {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            defaultButton = box->defaultButton()->text();
        },
        "Yeniden hesapla");
    form().copySheetAction()->trigger();
    EXPECT_EQ(defaultButton, "Yeniden hesapla");
    EXPECT_TRUE(form().staleCells().empty());
    EXPECT_EQ(Text(col::FlowTemp[4]), "64");
    EXPECT_FALSE(QApplication::clipboard()->text().contains("hesaplanmamış"));
  }
}

// "Yeniden hesapla" stands first in "HESAP", between "DOSYA" and "ÇIKIŞ",
// followed by "Ekonomi…", then "Geri al" and "Yinele", then "Tabloyu
// kopyala".
TEST_F(Stale, RecomputeHasAMenuOfItsOwn) {
  const QList<QAction*> bar = form().menuBar()->actions();
  ASSERT_EQ(bar.size(), 4);
  EXPECT_EQ(bar[0]->text(), "DOSYA");
  ASSERT_NE(bar[1]->menu(), nullptr);
  EXPECT_EQ(bar[1]->text(), "HESAP");
  QList<QAction*> entries;
  for (QAction* a : bar[1]->menu()->actions())
    if (!a->isSeparator()) entries.push_back(a);
  EXPECT_EQ(entries, (QList<QAction*>{form().recomputeAction(), form().economicsAction(), form().optionsAction(),
                                      form().undoAction(), form().redoAction(), form().copySheetAction()}));
  EXPECT_EQ(form().recomputeAction()->text(), "Yeniden hesapla");
  EXPECT_EQ(form().recomputeAction()->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(bar[2], form().k1());
}

// Persons "0" in a filled sheet fails fifteen times with one text and three
// times with another: one box, each text once with its count, naming the
// field; the sheet ends as the tool leaves it.
TEST_F(Stale, OneActionShowsOneBoxWithCounts) {
  FillAnkara();
  MessageWatcher watcher;
  // "1", "1e", "1e1", then "1e17": every month's count too large to round,
  // twelve failures of one keystroke in one box.
  Type(cell::Persons, "1e17");
  QApplication::processEvents();
  ASSERT_EQ(watcher.seen().size(), 1u);
  const SeenBox& box = watcher.seen()[0];
  EXPECT_EQ(box.name, "ErrorBox");
  EXPECT_EQ(box.text, "Geçersiz kayan noktalı sayı işlemi (×12)") << box.text.toStdString();
  EXPECT_EQ(Text(col::DailyWater[1]), "5E18");
}

// The message box names the field: its informative text.
TEST_F(Stale, TheBoxNamesTheEditedField) {
  QString informative;
  MessageWatcher watcher([&](const SeenBox&) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) informative = box->informativeText();
  });
  Type(col::Occupancy[2], "2");
  QApplication::processEvents();
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].text, "Lütfen 0-1 arası bir değer giriniz");
  EXPECT_EQ(informative, "Değiştirilen alan: ŞUBAT DOLULUK ORANI");
}

// The open list's type-ahead: "i" goes to the first province beginning
// with İ, not to IĞDIR; typing "izmir" and leaving takes İZMİR.
TEST_F(Stale, ListsCompareNamesTheTurkishWay) {
  CellComboBox* city = form().ListCell(cell::City);
  Click(cell::City);
  Key(Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return city->view()->isVisible(); }));
  QTest::keyClick(city->view(), Qt::Key_I);
  EXPECT_TRUE(city->itemText(city->view()->currentIndex().row()).startsWith(QStringLiteral("İ")))
      << city->itemText(city->view()->currentIndex().row()).toStdString();
  QTest::keyClick(city->view(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !city->view()->isVisible(); }));

  Type(cell::City, "izmir");
  Key(Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine().Selected(cell::City) >= 0; }));
  EXPECT_EQ(Text(cell::City), "İZMİR");
  EXPECT_EQ(city->currentText(), "İZMİR");
  EXPECT_EQ(city->currentIndex(), engine().Selected(cell::City));
  EXPECT_FALSE(Text(col::MainsTemp[1]).isEmpty());  // the province's rule ran
}

// A sheet that was never saved asks before it closes; one with no input,
// or just saved, closes at once. The title names the file.
TEST_F(Stale, ClosingAsksWhenTheInputIsInNoFile) {
  EXPECT_FALSE(form().files()->HasUnsavedChanges());
  Type(cell::Persons, "4");
  EXPECT_TRUE(form().files()->HasUnsavedChanges());
  {
    MessageWatcher cancel({}, "İptal");
    form().k1()->trigger();
    QApplication::processEvents();
    ASSERT_EQ(cancel.seen().size(), 1u);
    EXPECT_EQ(cancel.seen()[0].name, "UnsavedChangesBox");
    EXPECT_EQ(cancel.seen()[0].text, "Girilen boyutlandırma hiçbir dosyaya kaydedilmedi. Kaydedilsin mi?");
    EXPECT_EQ(cancel.seen()[0].buttons, 3);
    EXPECT_TRUE(form().isVisible());
  }
  EXPECT_EQ(form().windowTitle(), "");
  QTemporaryDir dir;
  const QString path = dir.filePath("dort.gunes");
  ASSERT_TRUE(form().files()->SaveFile(path));
  EXPECT_FALSE(form().files()->HasUnsavedChanges());
  EXPECT_EQ(form().windowTitle(), "dort.gunes[*]");
  EXPECT_FALSE(form().isWindowModified());
  Type(cell::Persons, "5");
  EXPECT_TRUE(form().isWindowModified());
  Type(cell::Persons, "4");
  EXPECT_FALSE(form().isWindowModified());
  MessageWatcher none;
  QTimer::singleShot(0, [&] { form().close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form().isVisible());
  EXPECT_TRUE(none.seen().empty());
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
