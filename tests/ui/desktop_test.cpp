// The habits of a desktop document program: "Yeni", "Son açılanlar" across
// restarts, a dropped file, "Baskı önizleme", the line after a save or a
// PDF, "Yardım" and "Hakkında", "Değeri kopyala", "Geri al" / "Yinele",
// the name offered for a new file and the maker's banner from its file;
// the menu entries and their keys as the accessibility interface tells
// them.
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QFileInfo>
#include <QGroupBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTextBrowser>
#include <QUrl>

#include "gui_test.hpp"
#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "ui/installer_settings.hpp"
#include "ui/notice_line.hpp"
#include "ui/sizing_files.hpp"

namespace gh::ui::testing {
namespace {

class Desktop : public WindowTest {
 protected:
  void SetUp() override {
    QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")).remove(QStringLiteral("recent"));
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")).remove(QStringLiteral("recent"));
  }

  QString Saved(const QString& name) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(form().files()->SaveFile(path));
    return path;
  }
  // Clicks a computed cell: it takes the keyboard, out of every text box.
  void ClickComputed(CellId cell) {
    QTest::mouseClick(form().Cell(cell), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_EQ(Focus(), form().Cell(cell));
  }
  // A key to the window, wherever the keyboard is.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
    QTest::keyClick(to, key, modifiers);
    QApplication::processEvents();
  }
  QMenu* Menu(const char* name) const { return form_->menuBar()->findChild<QMenu*>(QString::fromUtf8(name)); }

  QTemporaryDir dir_;
};

// Each command stands in its menu with its keys, as a screen reader reads
// the menu (name and accelerator of each entry), and the keys run it.
TEST_F(Desktop, MenusNameTheCommandsAndTheirKeys) {
  struct Entry {
    const char* menu;
    const char* name;
    QKeySequence keys;
  };
  const Entry entries[] = {
      {"DOSYA", "Yeni", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"DOSYA", "Son açılanlar", {}},
      {"DOSYA", "Baskı önizleme…", {}},
      {"HESAP", "Geri al", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"HESAP", "Yinele", QKeySequence(Qt::CTRL | Qt::Key_Y)},
      {"HESAP", "Tabloyu kopyala", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
      {"YARDIM", "Yardım", QKeySequence(Qt::Key_F1)},
      {"YARDIM", "Hakkında", {}},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    QMenu* menu = Menu(e.menu);
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(face, nullptr);
    QAccessibleInterface* item = nullptr;
    for (int i = 0; i < face->childCount(); ++i)
      if (face->child(i)->text(QAccessible::Name) == QString::fromUtf8(e.name)) item = face->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Accelerator), e.keys.toString(QKeySequence::NativeText));
  }

  // F1 opens the help: the first sizing step by step and the keys.
  Click(cell::Persons);
  Press(Qt::Key_F1);
  QDialog* help = form().helpWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
  const QString page = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"))->toPlainText();
  for (const char* expected : {"İlk boyutlandırma, adım adım", "KOLLEKTÖR TİPİ", "HESAP YAPILAN AY", "Ctrl+N",
                               "Ctrl+Z, Ctrl+Y", "F1"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
  help->close();

  // "Hakkında": the version, the licence, where the data comes from.
  MessageWatcher watcher;
  Menu("YARDIM")->actions()[1]->trigger();
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].name, "AboutBox");
  for (const char* expected : {"Güneş Hesap " GH_VERSION_TEXT, "Lisans: MIT", "normallerinden"})
    EXPECT_TRUE(watcher.seen()[0].text.contains(QString::fromUtf8(expected))) << expected;
}

// Ctrl+N asks about unsaved input, then the sheet starts anew, no file;
// "İptal" keeps everything.
TEST_F(Desktop, NewAsksAndStartsAnEmptySizing) {
  FillAnkara();
  form().SetEconomicInput(session::econ::Customer, "Ayşe Yılmaz");
  {
    MessageWatcher watcher({}, "İptal");
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].name, "UnsavedChangesBox");
  }
  EXPECT_EQ(Text(cell::City), "ANKARA");
  {
    MessageWatcher watcher({}, "Kaydetme");
    form().files()->newAction()->trigger();
    ASSERT_EQ(watcher.seen().size(), 1u);
  }
  EXPECT_EQ(Text(cell::City), "");
  EXPECT_EQ(form().ListCell(cell::City)->currentIndex(), -1);
  EXPECT_EQ(Text(cell::Persons), Q(Info(cell::Persons).startText));
  EXPECT_EQ(Text(col::MainsTemp[1]), "");
  EXPECT_TRUE(form().economicInputs().Empty());
  EXPECT_FALSE(form().files()->HasUnsavedChanges());
  EXPECT_EQ(form().files()->currentPath(), "");
  // With nothing to lose it asks nothing.
  MessageWatcher none;
  form().files()->newAction()->trigger();
  EXPECT_TRUE(none.seen().empty());
}

// The files opened and saved stand in "Son açılanlar", the last first, at
// most eight, and still after a restart; one that has gone says so plainly
// and leaves the list.
TEST_F(Desktop, RecentFilesSurviveARestart) {
  FillAnkara();
  QStringList paths;
  for (int i = 1; i <= 9; ++i) paths.prepend(Saved(QStringLiteral("s%1.gunes").arg(i)));
  paths.removeLast();
  EXPECT_EQ(form().files()->RecentFiles(), paths);

  form_.reset();  // the program ends and starts again
  form_ = std::make_unique<SizingWindow>();
  form_->Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QMenu* recent = form().files()->recentMenu();
  emit recent->aboutToShow();
  ASSERT_EQ(recent->actions().size(), 8);
  EXPECT_EQ(recent->actions()[0]->text(), "&1 " + QDir::toNativeSeparators(paths[0]));

  // The third is opened from the list and comes first.
  recent->actions()[2]->trigger();
  EXPECT_EQ(form().files()->currentPath(), paths[2]);
  EXPECT_EQ(Text(cell::City), "ANKARA");
  EXPECT_EQ(form().files()->RecentFiles().front(), paths[2]);

  // A file that has gone.
  ASSERT_TRUE(QFile::remove(paths[0]));
  emit recent->aboutToShow();
  MessageWatcher watcher;
  recent->actions()[1]->trigger();  // paths[0], now second
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].name, "FileErrorBox");
  EXPECT_TRUE(watcher.seen()[0].text.contains("artık yok")) << watcher.seen()[0].text.toStdString();
  EXPECT_TRUE(watcher.seen()[0].text.contains(QDir::toNativeSeparators(paths[0])));
  EXPECT_FALSE(form().files()->RecentFiles().contains(paths[0]));
  EXPECT_EQ(form().files()->currentPath(), paths[2]);  // the sheet as it was
}

// A sizing file dropped on the window opens as with "Aç…".
TEST_F(Desktop, ADroppedFileOpens) {
  FillAnkara();
  const QString path = Saved(QStringLiteral("ankara.gunes"));
  ASSERT_TRUE(form().files()->SaveFile(dir_.filePath("other.gunes")));
  {
    MessageWatcher watcher({}, "Kaydetme");
    form().files()->newAction()->trigger();
  }
  ASSERT_EQ(Text(cell::City), "");

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = form().client()->mapTo(&form(), QPoint(600, 500));
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text(cell::City) == "ANKARA"; }));
  EXPECT_EQ(form().files()->currentPath(), path);
  EXPECT_EQ(Text(cell::DesignCount), "3");

  // Something that is no file is not taken.
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.com/a.gunes"))});
  QDragEnterEvent refused(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

// Ctrl+Z outside a text box takes the sheet back across a province change,
// Ctrl+Y forward again; every figure follows.
TEST_F(Desktop, UndoAndRedoAcrossAProvinceChange) {
  FillAnkara();
  const QString ankara = Text(col::MainsTemp[1]), ankaraCount = Text(cell::DesignCount);
  EXPECT_FALSE(form().redoAction()->isEnabled());
  Pick(cell::City, 40);  // İSTANBUL
  ASSERT_EQ(Text(cell::City), "İSTANBUL");
  const QString istanbul = Text(col::MainsTemp[1]);
  ASSERT_NE(istanbul, ankara);
  EXPECT_TRUE(form().undoAction()->isEnabled());

  ClickComputed(cell::DesignCount);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(cell::City), "ANKARA");
  EXPECT_EQ(form().ListCell(cell::City)->currentIndex(), 6);
  EXPECT_EQ(form().ListCell(cell::City)->currentText(), "ANKARA");
  EXPECT_EQ(Text(col::MainsTemp[1]), ankara);
  EXPECT_EQ(Text(cell::DesignCount), ankaraCount);
  EXPECT_EQ(form().EditCell(col::MainsTemp[1])->text(), ankara);  // the box shows it
  EXPECT_TRUE(form().redoAction()->isEnabled());

  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(cell::City), "İSTANBUL");
  EXPECT_EQ(Text(col::MainsTemp[1]), istanbul);
  EXPECT_FALSE(form().redoAction()->isEnabled());

  // From the menu, back over the province and the design month.
  form().undoAction()->trigger();
  form().undoAction()->trigger();
  EXPECT_EQ(Text(cell::City), "ANKARA");
  EXPECT_EQ(Text(cell::DesignMonth), "");
  EXPECT_EQ(form().ListCell(cell::DesignMonth)->currentIndex(), -1);
  EXPECT_EQ(Text(cell::DesiredTemp), "45");

  // In a text box Ctrl+Z is the box's own undo of its typing.
  Type(cell::Persons, "7");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form().EditCell(cell::Persons)->text(), "4");
  EXPECT_EQ(Text(cell::City), "ANKARA");
}

// "Değeri kopyala" on a computed cell's right-click, and Ctrl+C once a click
// gave it the keyboard, put its figure on the clipboard; Tab never reaches it.
TEST_F(Desktop, CopyValueOfAComputedCell) {
  FillAnkara();
  QApplication::clipboard()->setText("önce");
  ClickComputed(col::SystemEnergy[3]);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Text(col::SystemEnergy[3]));
  EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());

  Click(cell::DesiredTemp);
  QStringList shown;
  bool answered = false;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu) {
      for (QAction* a : menu->actions()) shown << a->text();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
    }
    answered = true;
  });
  QWidget* storage = form().Cell(cell::StorageVolume);
  QTest::mouseClick(form().windowHandle(), Qt::RightButton, {}, storage->mapTo(&form(), QPoint(5, 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.front(), "Değeri kopyala");
  EXPECT_EQ(QApplication::clipboard()->text(), Text(cell::StorageVolume));
  EXPECT_EQ(Focus(), form().Cell(cell::DesiredTemp));  // a right click leaves the focus
}

// After a save and after a PDF, a line says where the file went; the print
// preview shows the pages; a new file is offered under the customer's name
// and the date. Saves a picture of the window with the line.
TEST_F(Desktop, NoticesPreviewAndTheOfferedName) {
  FillAnkara();
  EXPECT_FALSE(form().fileNotice()->isVisible());
  const QString path = Saved(QStringLiteral("kayit.gunes"));
  EXPECT_TRUE(form().fileNotice()->isVisible());
  EXPECT_EQ(form().fileNotice()->text(), "Kaydedildi: " + QDir::toNativeSeparators(path));
  const QString pdf = dir_.filePath("rapor.pdf");
  ASSERT_TRUE(form().files()->SavePdfFile(pdf));
  EXPECT_EQ(form().fileNotice()->text(), "PDF yazıldı: " + QDir::toNativeSeparators(pdf));
  EXPECT_EQ(form().fileNotice()->accessibleName(), form().fileNotice()->text());
  // It stands where no box is (build/tests/ui/main_window_notice.png).
  QDir().mkpath(QStringLiteral(GH_BINARY_DIR "/tests/ui"));
  form().client()->grab().save(QStringLiteral(GH_BINARY_DIR "/tests/ui/main_window_notice.png"));
  for (const CellInfo& info : kCells)
    EXPECT_FALSE(form().Cell(info.id)->geometry().intersects(form().fileNotice()->geometry())) << info.control;

  bool previewed = false;
  QTimer::singleShot(50, [&] {
    QDialog* dialog = form().files()->previewDialog();
    previewed = dialog != nullptr && dialog->isVisible() && dialog->findChild<QPrintPreviewWidget*>() != nullptr &&
                dialog->findChild<QPrintPreviewWidget*>()->pageCount() == 1;
    if (dialog) dialog->reject();
  });
  form().files()->previewAction()->trigger();
  EXPECT_TRUE(previewed);

  {
    MessageWatcher watcher({}, "Kaydetme");
    form().files()->newAction()->trigger();
  }
  form().SetEconomicInput(session::econ::Customer, "Ayşe Yılmaz");
  form().files()->SetReportDate(QDate(2026, 12, 15));
  QString suggested;
  form().files()->SetPathChooser([&](SizingFiles::Purpose, const QString& offered) {
    suggested = offered;
    return QString();
  });
  form().files()->saveAsAction()->trigger();
  EXPECT_EQ(QFileInfo(suggested).fileName(), "ayse-yilmaz-2026-12-15.gunes");
  form().files()->pdfAction()->trigger();
  EXPECT_EQ(QFileInfo(suggested).fileName(), "ayse-yilmaz-2026-12-15.pdf");
}

// The maker's banner comes from banner.conf beside the user's settings; the
// boxes stand where they always do.
TEST_F(Desktop, MakersBannerFromItsFile) {
  std::vector<QRect> before;
  for (const CellInfo& info : kCells) before.push_back(form().Cell(info.id)->geometry());
  const QString file = SettingsFolder() + "/banner.conf";
  QDir().mkpath(SettingsFolder());
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("name = \"Örnek Kollektör A.Ş.\"\nphone = \"0212 111 11 11\"\n");
  }
  form_.reset();
  form_ = std::make_unique<SizingWindow>();
  form_->Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QFile::remove(file);
  QStringList labels;
  for (QLabel* label : form().headerGroup()->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Örnek Kollektör A.Ş."));
  EXPECT_TRUE(labels.contains("Tel: 0212 111 11 11"));
  EXPECT_TRUE(labels.contains(QString::fromStdString("Faks: " + session::BuiltInMaker().fax)));
  std::size_t i = 0;
  for (const CellInfo& info : kCells) EXPECT_EQ(form().Cell(info.id)->geometry(), before[i++]) << info.control;
  EXPECT_EQ(form().maker().name, "Örnek Kollektör A.Ş.");
  EXPECT_FALSE(form().fileNotice()->isVisible());

  // A file that cannot be read is said; the build's banner stands.
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("name = Örnek\n");
  }
  form_.reset();
  form_ = std::make_unique<SizingWindow>();
  QFile::remove(file);
  EXPECT_EQ(form().maker(), session::BuiltInMaker());
  EXPECT_TRUE(form().fileNotice()->text().startsWith("banner.conf okunamadı: Satır 1")) << form().fileNotice()->text().toStdString();
  for (const CellInfo& info : kCells)
    EXPECT_FALSE(form().Cell(info.id)->geometry().intersects(form().fileNotice()->geometry())) << info.control;
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
