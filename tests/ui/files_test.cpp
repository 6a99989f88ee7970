// The window's file commands, report and chart: the "DOSYA" menu, saving
// and opening sizings (round trips, faulty files, failed saves, unsaved
// changes), the printed and PDF report (compared with the tool's), the
// monthly chart beside the table, the program's argument and its desktop
// registration. Saves build/tests/ui/main_window_chart.png and
// report_page.png for a person to look at.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <random>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "session/file_writer.hpp"
#include "session/sizing_file.hpp"
#include "gui_test.hpp"
#include "support/sheet_state.hpp"
#include "sheet/report.hpp"
#include "ui/chart_view.hpp"
#include "report/report_page.hpp"
#include "ui/sizing_files.hpp"

namespace gh::ui::testing {
namespace {

using Files = WindowTest;

using test::SheetState;
using test::StateOf;

// What the boxes show, as the person sees it.
std::vector<QString> ShownTexts(SizingWindow& form) {
  std::vector<QString> shown;
  for (const CellInfo& c : kCells)
    shown.push_back(form.ListCell(c.id) ? form.ListCell(c.id)->currentText() : form.EditCell(c.id)->text());
  return shown;
}

std::vector<QString> EngineTexts(const Engine& engine) {
  std::vector<QString> texts;
  for (const CellInfo& c : kCells) texts.push_back(Q(engine.Text(c.id)));
  return texts;
}

QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

int IndexOf(CellId list, std::string_view item, int from = 0) {
  const auto items = Info(list).items;
  for (std::size_t i = static_cast<std::size_t>(from); i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  ADD_FAILURE() << "no item " << item;
  return 0;
}

// The README's sizing, entered on the engine the window shows.
void FillReadmeSizing(Engine& engine) {
  engine.Choose(cell::CollectorType, IndexOf(cell::CollectorType, "TORVANA S QT2"));
  engine.Choose(cell::City, IndexOf(cell::City, "ANKARA"));
  for (const char* t : {"4"}) engine.Edit(cell::Persons, t);
  for (const char* t : {"5", "50"}) engine.Edit(cell::UnitConsumption, t);
  for (const char* t : {"4", "45"}) engine.Edit(cell::DesiredTemp, t);
  engine.Leave(cell::DesiredTemp);
  for (const char* t : {"0", "0,", "0,5"}) engine.Edit(col::Occupancy[7], t);
  engine.Choose(cell::DesignMonth, 1);
  engine.Choose(cell::District, IndexOf(cell::District, " Gölbaşı ", IndexOf(cell::District, "ANKARA")));
}

// The README's sizing saved as `name` in `dir`, as the current file.
QString SavedReadmeSizing(SizingWindow& form, const QTemporaryDir& dir, const char* name) {
  FillReadmeSizing(form.engine());
  const QString path = dir.filePath(QString::fromUtf8(name));
  EXPECT_TRUE(form.files()->SaveFile(path));
  return path;
}

// ---------------------------------------------------------------------------
// Menu

TEST_F(Files, DosyaMenuHoldsTheCommandsWithTheirShortcuts) {
  SizingFiles* files = form().files();
  QMenuBar* bar = form().menuBar();
  ASSERT_EQ(bar->actions().size(), 4);
  EXPECT_EQ(bar->actions()[0], files->menu()->menuAction());
  EXPECT_EQ(bar->actions()[1]->text(), "HESAP");
  EXPECT_EQ(bar->actions()[2], form().k1());
  struct Command {
    QAction* action;
    const char* text;
    QKeySequence keys;
    bool inContextMenu = true;
  };
  const Command commands[] = {
      {files->newAction(), "Yeni", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {files->openAction(), "Aç…", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {files->recentMenu()->menuAction(), "Son açılanlar", QKeySequence(), false},
      {files->saveAction(), "Kaydet", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {files->saveAsAction(), "Farklı kaydet…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {files->previewAction(), "Baskı önizleme…", QKeySequence(), false},
      {files->printAction(), "Yazdır…", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {files->pdfAction(), "PDF olarak kaydet…", QKeySequence()},
  };
  QList<QAction*> inMenu;
  for (QAction* a : files->menu()->actions())
    if (!a->isSeparator()) inMenu.push_back(a);
  ASSERT_EQ(inMenu.size(), static_cast<qsizetype>(std::size(commands)));
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    EXPECT_EQ(inMenu[static_cast<qsizetype>(i)], commands[i].action);
    EXPECT_EQ(commands[i].action->text(), QString::fromUtf8(commands[i].text));
    EXPECT_EQ(commands[i].action->shortcut(), commands[i].keys) << commands[i].text;
    EXPECT_EQ(form().client()->actions().contains(commands[i].action), commands[i].inContextMenu)
        << commands[i].text;
  }

  // Ctrl+S from an input box, in a sizing never saved, asks for a path.
  std::vector<SizingFiles::Purpose> asked;
  files->SetPathChooser([&](SizingFiles::Purpose purpose, const QString&) {
    asked.push_back(purpose);
    return QString();
  });
  Click(cell::Persons);
  Key(Qt::Key_S, Qt::ControlModifier);
  Key(Qt::Key_O, Qt::ControlModifier);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, (std::vector<SizingFiles::Purpose>{SizingFiles::Purpose::Save, SizingFiles::Purpose::Open,
                                                      SizingFiles::Purpose::Save}));
  EXPECT_EQ(Focus(), form().Cell(cell::Persons));
}

// ---------------------------------------------------------------------------
// Saving and opening

// Sessions a person makes in the window's order, through the boxes
// themselves, come back byte for byte when saved and opened; the boxes show
// the opened texts and the lists their items.
TEST_F(Files, SavingAndOpeningGivesBackTheSession) {
  QTemporaryDir dir;
  MessageWatcher watcher;
  std::mt19937 rng(5);
  const auto pick = [&](std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)); };
  const char* persons[] = {"2", "4", "6", "12"};
  const char* litres[] = {"40", "50", "47,5", "75"};
  const char* temps[] = {"45", "50", "60", "42,5"};
  const char* ratios[] = {"0,5", "0,8", "1", "0"};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    // A new sizing on a fresh sheet, as when the program starts.
    form().DriveEngine([&] {
      engine().Restart();
      engine().Activate();
    });
    Pick(cell::CollectorType, pick(Info(cell::CollectorType).items.size()));
    Pick(cell::City, pick(Info(cell::City).items.size()));
    Type(cell::Persons, persons[pick(4)]);
    Type(cell::UnitConsumption, litres[pick(4)]);
    Type(cell::DesiredTemp, temps[pick(4)]);
    for (int m = 1; m <= kMonths; m += 1 + pick(5)) Type(col::Occupancy[m], ratios[pick(4)]);
    Pick(cell::DesignMonth, pick(kMonths));
    Pick(cell::District, run == 0 ? 10 : pick(Info(cell::District).items.size()));
    QApplication::processEvents();
    const SheetState session = StateOf(engine());
    const QString path = dir.filePath(QStringLiteral("oturum%1.gunes").arg(run));
    ASSERT_TRUE(form().files()->SaveFile(path));

    // Something else on the sheet, then the file.
    Pick(cell::City, pick(Info(cell::City).items.size()));
    Type(cell::Persons, "9");
    Type(col::Occupancy[2], "0,25");
    ASSERT_TRUE(form().files()->OpenFile(path));
    QApplication::processEvents();
    EXPECT_EQ(StateOf(engine()), session);
    EXPECT_EQ(ShownTexts(form()), EngineTexts(engine()));
    for (const CellId list : kListCells) EXPECT_EQ(form().ListCell(list)->currentIndex(), engine().Selected(list));
    EXPECT_EQ(form().files()->currentPath(), path);
    EXPECT_FALSE(form().files()->HasUnsavedChanges());
  }
}

// The same for many sessions made on the window's engine (faster than
// clicking), opened over whatever the sheet held.
TEST_F(Files, ManySessionsComeBackByteForByte) {
  QTemporaryDir dir;
  MessageWatcher watcher;
  std::mt19937 rng(11);
  const auto pick = [&](std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)); };
  const auto typeKeys = [&](CellId cell, std::string_view text) {
    std::string now;
    for (const char ch : text) engine().Edit(cell, now += ch);
  };
  for (int run = 0; run < 30; ++run) {
    form().DriveEngine([&] {
      engine().Restart();
      engine().Activate();
      engine().Choose(cell::CollectorType, pick(18));
      engine().Choose(cell::City, pick(81));
      typeKeys(cell::Persons, std::to_string(1 + pick(12)));
      typeKeys(cell::UnitConsumption, std::to_string(30 + 10 * pick(8)));
      typeKeys(cell::DesiredTemp, std::to_string(40 + 5 * pick(6)));
      engine().Leave(cell::DesiredTemp);
      if (pick(2)) typeKeys(col::Occupancy[1 + pick(12)], "0,5");
      engine().Choose(cell::DesignMonth, pick(12));
      engine().Choose(cell::District, pick(932));
    });
    const SheetState session = StateOf(engine());
    const QString path = dir.filePath(QStringLiteral("s%1.gunes").arg(run));
    ASSERT_TRUE(form().files()->SaveFile(path));
    form().DriveEngine([&] { engine().Choose(cell::City, pick(81)); });
    ASSERT_TRUE(form().files()->OpenFile(path));
    ASSERT_EQ(StateOf(engine()), session) << "run " << run;
    EXPECT_EQ(ShownTexts(form()), EngineTexts(engine()));
  }
}

// A faulty file is refused with its reason in an error box captioned with
// the program's title; nothing of the sheet changes, not even for a moment.
TEST_F(Files, FaultyFilesLeaveTheSheetAsItWas) {
  QTemporaryDir dir;
  const QString good = SavedReadmeSizing(form(), dir, "iyi.gunes");
  const QString text = ReadText(good);
  Type(cell::Persons, "7");  // the sheet differs from the file
  QApplication::processEvents();

  struct Case {
    const char* what;
    QByteArray content;  // written unless `path` is set
    QString path;
    const char* said;
  };
  const QByteArray utf8 = text.toUtf8();
  const auto replaced = [&](const char* from, const char* to) { return QByteArray(utf8).replace(from, to); };
  const Case cases[] = {
      {"unknown version", replaced("sizing 1", "sizing 3"), {}, "Satır 1: dosya biçiminin sürümü 3"},
      {"item not in its list", replaced("city = \"ANKARA\"", "city = \"ANKRA\""), {}, "Satır 4, \"city\" alanı (ŞEHİR): \"ANKRA\" ŞEHİR listesinde yok."},
      {"field twice", utf8 + "persons = \"3\"\n", {}, "Satır 23, \"persons\" alanı (KİŞİ SAYISI): alan ikinci kez verilmiş (ilki satır 5)."},
      {"missing field", replaced("temp = \"45\"\n", ""), {}, "\"temp\" alanı (İSTENİLEN SU SICAKLIĞI (°C)) eksik."},
      {"not UTF-8", replaced("\"50\"", "\"5\xC3\""), {}, "Satır 6: dosya UTF-8 metin değil"},
      {"too large", utf8 + QByteArray(300000, '#'), {}, "Dosya çok büyük"},
      {"a directory", {}, dir.path(), "Bu bir klasör, dosya değil."},
      {"unreadable", {}, "/proc/self/mem", "Dosya okunamadı"},
      {"missing", {}, dir.filePath("yok.gunes"), "Dosya bulunamadı."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString path = c.path;
    if (path.isEmpty()) {
      path = dir.filePath(QStringLiteral("bozuk%1.gunes").arg(n++));
      WriteBytes(path, c.content);
    }
    const SheetState before = StateOf(engine());
    const std::vector<QString> shown = ShownTexts(form());
    ForgetChanges();
    MessageWatcher watcher({}, "Kaydetme");
    form().files()->SetPathChooser([&](SizingFiles::Purpose, const QString&) { return path; });
    form().files()->openAction()->trigger();  // the menu command; the sheet differs from "iyi.gunes"
    QApplication::processEvents();
    ASSERT_EQ(watcher.seen().size(), 2u) << "the question about changes, then the error";
    EXPECT_EQ(watcher.seen()[0].name, "UnsavedChangesBox");
    const SeenBox& box = watcher.seen()[1];
    EXPECT_EQ(box.name, "FileErrorBox");
    EXPECT_EQ(box.title, "gunes-hesap");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.startsWith('"' + QDir::toNativeSeparators(path) + "\" açılamadı.")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.said))) << box.text.toStdString();
    EXPECT_EQ(StateOf(engine()), before);
    EXPECT_EQ(ShownTexts(form()), shown);
    EXPECT_TRUE(userChanges_.empty());
    EXPECT_TRUE(ruleWrites_.empty());
    EXPECT_EQ(form().files()->currentPath(), good);
  }
}

// A file whose entries raise messages shows them as the person's own
// entries do, in one box once it is open: the range messages, and the
// focus back in the temperature box.
TEST_F(Files, OpeningShowsTheMessagesOfTheEntries) {
  QTemporaryDir dir;
  const QString path = SavedReadmeSizing(form(), dir, "elle.gunes");
  WriteBytes(path, ReadText(path).replace("temp = \"45\"", "temp = \"20\"").replace("occupancy.3 = \"1\"", "occupancy.3 = \"7\"").toUtf8());
  MessageWatcher watcher;
  Click(cell::Persons);
  ASSERT_TRUE(form().files()->OpenFile(path));
  QApplication::processEvents();
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].text, "Lütfen 35 ile 100 arası bir değer giriniz\nLütfen 0-1 arası bir değer giriniz");
  EXPECT_EQ(Text(col::Occupancy[3]), "1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(cell::DesiredTemp); }));
}

// The program's argument: the file opens right after the activation.
TEST(FilesAtStart, TheArgumentOpensAfterTheActivation) {
  QTemporaryDir dir;
  const QString path = dir.filePath("baslangic.gunes");
  {
    Engine engine;
    engine.Activate();
    FillReadmeSizing(engine);
    ASSERT_FALSE(session::WriteWholeFile(path.toStdString(),
                                          session::FormatSizingFile(std::get<session::SizingFile>(session::SheetInputs(engine.sheet())))));
  }
  SizingWindow form;
  form.files()->OpenWhenActivated(path);
  form.Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.engine().Text(cell::PipeSize).empty(); }));
  EXPECT_EQ(form.engine().Text(cell::City), "ANKARA");
  EXPECT_EQ(form.files()->currentPath(), path);
}

// More than one argument, or an option, is refused before any window opens.
TEST(FilesAtStart, OtherArgumentsAreRefused) {
  for (const QStringList& args : {QStringList{"a.gunes", "b.gunes"}, QStringList{"--help"}, QStringList{"-platform"}}) {
    QProcess process;
    process.start(QStringLiteral(GH_APP_PATH), args);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2) << args.join(' ').toStdString();
    EXPECT_TRUE(process.readAllStandardError().startsWith("gunes-hesap: takes at most one argument"));
  }
}

// Without a display to show the window on, the program says so in one line,
// in Turkish and English, with the way to run it under xvfb-run, and ends
// with exit code 1 (Qt would abort). A platform that needs no display is
// left to Qt; the tests themselves run on one.
TEST(FilesAtStart, WithoutADisplayItSaysSoInOneLine) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* platform;  // QT_QPA_PLATFORM, or nullptr when not set
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr}, {"", "", nullptr}, {nullptr, nullptr, "xcb"},
      {nullptr, nullptr, "wayland;xcb"}, {nullptr, nullptr, "wayland-egl:foo"}, {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto put = [&](const QString& name, const char* value) {
      if (value)
        env.insert(name, QString::fromUtf8(value));
      else
        env.remove(name);
    };
    put("DISPLAY", c.display);
    put("WAYLAND_DISPLAY", c.wayland);
    put("QT_QPA_PLATFORM", c.platform);
    const std::string what = std::string("QT_QPA_PLATFORM=") + (c.platform ? c.platform : "(not set)");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GH_APP_PATH), {});
    ASSERT_TRUE(process.waitForFinished(10000)) << what;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(process.exitCode(), 1) << what;
    const QString said = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith("gunes-hesap: pencere için grafik oturum gerekir")) << said.toStdString();
    EXPECT_TRUE(said.contains(" / the window needs a graphical session")) << said.toStdString();
    EXPECT_TRUE(said.contains("xvfb-run -a " GH_APP_PATH)) << said.toStdString();
  }
}

// Saving writes the file whole or not at all: a full disk leaves the old
// file as it was and says so; so does a path that cannot be written.
TEST_F(Files, AFailedSaveSaysSoAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = SavedReadmeSizing(form(), dir, "eski.gunes");
  const QString old = ReadText(path);
  Type(cell::Persons, "8");

  struct Case {
    const char* what;
    QString path;
    rlim_t limit;
    QString said;
  };
  const Case cases[] = {
      {"disk full", path, 64, "kaydedilemedi: dosya boyutu sınırı aşıldı.\nDosyanın önceki hâli olduğu gibi duruyor."},
      {"a directory", dir.path(), RLIM_INFINITY, "kaydedilemedi"},
      {"no such folder", dir.filePath("yok/x.gunes"), RLIM_INFINITY, "kaydedilemedi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageWatcher watcher;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = c.limit;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool saved = form().files()->SaveFile(c.path);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    QApplication::processEvents();
    EXPECT_FALSE(saved);
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].name, "FileErrorBox");
    EXPECT_EQ(watcher.seen()[0].title, "gunes-hesap");
    EXPECT_TRUE(watcher.seen()[0].text.contains(c.said)) << watcher.seen()[0].text.toStdString();
    EXPECT_EQ(ReadText(path), old);
    EXPECT_EQ(form().files()->currentPath(), path);
    EXPECT_TRUE(form().files()->HasUnsavedChanges());
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"eski.gunes"}) << "a temporary file was left";

  // A list box with a typed text is not saved: its text is no item.
  MessageWatcher watcher;
  Type(cell::City, "ANK");
  EXPECT_FALSE(form().files()->SaveFile(path));
  QApplication::processEvents();
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_TRUE(watcher.seen()[0].text.contains("\"ŞEHİR\" kutusundaki \"ANK\" listeden seçilmiş bir öğe değil"));
  EXPECT_EQ(ReadText(path), old);
}

// "Kaydet", "Farklı kaydet…" and "PDF olarak kaydet…" never write over what
// is no ordinary file, a read-only file or the open sizing's own file: the
// box says why and everything stays as it was.
TEST_F(Files, SavesThatWouldDestroyAreRefusedInTheBox) {
  QTemporaryDir dir;
  const QString path = SavedReadmeSizing(form(), dir, "acik.gunes");
  const QString old = ReadText(path);
  const QString pipe = dir.filePath("boru");
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
  // The superuser's own null device; for anyone else the system's.
  QString device = QStringLiteral("/dev/null");
  if (geteuid() == 0) {
    device = dir.filePath("null");
    ASSERT_EQ(mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  const QString readOnly = dir.filePath("salt.gunes");
  {
    QFile file(readOnly);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("eski");
  }
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const QString notRegular = QStringLiteral("bu sıradan bir dosya değil (bir aygıt, boru ya da soket); üzerine yazılmadı.");

  struct Case {
    const char* what;
    bool pdf;
    QString path;
    QString said;
  };
  const Case cases[] = {
      {"a sizing to a device", false, device, QStringLiteral(" kaydedilemedi: ") + notRegular},
      {"a sizing to a named pipe", false, pipe, QStringLiteral(" kaydedilemedi: ") + notRegular},
      {"a sizing to a read-only file", false, readOnly,
       QStringLiteral(" kaydedilemedi: dosya salt okunur; üzerine yazılmadı.")},
      {"a PDF to a named pipe", true, pipe, QStringLiteral(" yazılamadı: ") + notRegular},
      {"a PDF over the open sizing", true, path, QStringLiteral(" yazılamadı: bu, açık boyutlandırmanın dosyası")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageWatcher watcher;
    const bool written = c.pdf ? form().files()->SavePdfFile(c.path) : form().files()->SaveFile(c.path);
    QApplication::processEvents();
    EXPECT_FALSE(written);
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].name, "FileErrorBox");
    EXPECT_TRUE(watcher.seen()[0].text.contains(c.said)) << watcher.seen()[0].text.toStdString();
    EXPECT_EQ(form().files()->currentPath(), path);
  }
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(ReadText(readOnly), "eski");
  EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
  struct stat st {};
  ASSERT_EQ(lstat(QFile::encodeName(device).constData(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Once a sizing is saved or opened, closing and "Aç…" ask before changes
// made since are lost; "İptal" keeps the window, "Kaydetme" drops them,
// "Kaydet" saves them first. Unchanged, nothing is asked.
TEST_F(Files, UnsavedChangesAreAskedAbout) {
  QTemporaryDir dir;
  const QString path = SavedReadmeSizing(form(), dir, "degisen.gunes");
  {
    MessageWatcher watcher;
    EXPECT_TRUE(form().files()->MayDiscardChanges());
    Type(cell::Persons, "5");
    Type(cell::Persons, "4");  // back as saved
    EXPECT_FALSE(form().files()->HasUnsavedChanges());
    QApplication::processEvents();
    EXPECT_TRUE(watcher.seen().empty());
  }
  Type(cell::Persons, "6");
  ASSERT_TRUE(form().files()->HasUnsavedChanges());
  {
    MessageWatcher cancel({}, "İptal");
    form().k1()->trigger();  // "ÇIKIŞ"
    QApplication::processEvents();
    ASSERT_EQ(cancel.seen().size(), 1u);
    const SeenBox& box = cancel.seen()[0];
    EXPECT_EQ(box.name, "UnsavedChangesBox");
    EXPECT_EQ(box.title, "gunes-hesap");
    EXPECT_EQ(box.buttons, 3);
    EXPECT_EQ(box.text, '"' + QDir::toNativeSeparators(path) + "\" dosyasındaki boyutlandırma değişti. Değişiklikler kaydedilsin mi?");
    EXPECT_TRUE(form().isVisible());
  }
  {
    MessageWatcher cancel({}, "İptal");
    bool asked = false;
    form().files()->SetPathChooser([&](SizingFiles::Purpose, const QString&) {
      asked = true;
      return QString();
    });
    form().files()->openAction()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cancel.seen().size(), 1u);
    EXPECT_FALSE(asked) << "no file dialog after İptal";
    EXPECT_EQ(Text(cell::Persons), "6");
  }
  {
    MessageWatcher save({}, "Kaydet");
    QTimer::singleShot(0, [&] { form().close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(ReadText(path).contains("persons = \"6\""));
  }
}

TEST_F(Files, DiscardingChangesClosesTheWindow) {
  QTemporaryDir dir;
  const QString path = SavedReadmeSizing(form(), dir, "atilan.gunes");
  const QString saved = ReadText(path);
  Type(cell::Persons, "3");
  MessageWatcher discard({}, "Kaydetme");
  QTimer::singleShot(0, [&] { form().k1()->trigger(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(discard.seen().size(), 1u);
  EXPECT_FALSE(form().isVisible());
  EXPECT_EQ(ReadText(path), saved);
}

// ---------------------------------------------------------------------------
// The report

// The report's text, page by page, as pdftotext reads it in layout mode.
QString PdfText(const QString& pdf) { return RunProgram("pdftotext", {"-layout", pdf, "-"}); }

// One A4 page whose text holds the inputs, the twelve months with their
// texts exactly as the cells hold them, "TOPLAM", the design count and the
// pipe size; the window's PDF, its printing and the tool's --pdf draw the
// same page.
TEST_F(Files, ReportIsOneA4PageWithTheCellsTexts) {
  QTemporaryDir dir;
  const QString sizing = SavedReadmeSizing(form(), dir, "rapor.gunes");
  form().files()->SetReportDate(QDate::currentDate());

  const QString fromWindow = dir.filePath("pencere.pdf");
  ASSERT_TRUE(form().files()->SavePdfFile(fromWindow));
  const QString printed = dir.filePath("yazici.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    SetReportPageLayout(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(form().files()->PrintOn(printer));
  }
  const QString fromTool = dir.filePath("arac.pdf");
  RunProgram(GH_CLI_PATH, {"--open", sizing, "--pdf", fromTool});

  const QString info = RunProgram("pdfinfo", {fromWindow});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
      << info.toStdString();
  const QString text = PdfText(fromWindow);
  EXPECT_EQ(PdfText(printed), text);
  EXPECT_EQ(PdfText(fromTool), text);

  const Report report = MakeReport(engine().sheet());
  const QStringList lines = text.split('\n');
  const auto lineWith = [&](const QString& start) {
    for (const QString& line : lines)
      if (line.trimmed().startsWith(start)) return line;
    return QString();
  };
  for (int m = 0; m < kMonths; ++m) {
    QStringList row{Q(kMonthNames[static_cast<std::size_t>(m)])};
    for (const ReportColumn& column : report.columns) row << Q(column.texts[static_cast<std::size_t>(m)]);
    EXPECT_EQ(lineWith(row.front()).simplified(), row.join(' ')) << kMonthNames[static_cast<std::size_t>(m)];
  }
  EXPECT_EQ(lineWith("TOPLAM").simplified(), "TOPLAM " + Text(cell::SystemEnergyTotal) + ' ' + Text(cell::SystemWaterTotal));
  EXPECT_TRUE(text.contains(QRegularExpression("KOLLEKTÖR ADET\\s+" + Text(cell::DesignCount) + "\\n")));
  EXPECT_TRUE(text.contains(QRegularExpression("ANA GİDİŞ-DÖNÜŞ BORU ÇAPI\\s+" + QRegularExpression::escape(Text(cell::PipeSize)))));
  EXPECT_EQ(Text(cell::PipeSize), "3/4\"");
  for (const char* expected : {"ŞEHİR", "ANKARA", "İSTENİLEN SU SICAKLIĞI (°C)", "GÜNEŞ ENERJİLİ SICAK SU TESİSATI",
                               "ANTİFİRİZ ORAN %", "DEPOLAMA HACMİ (m³)", "POMPA DEBİSİ (m³/saat)", "Tarih: ",
                               "AYLIK ENERJİ VE KARŞILAMA", "SİSTEMİN ÜRETTİĞİ ENERJİ", "kcal/gün", "OCA", "AĞU"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

  // A picture of the page for a person to look at.
  const QString pictures = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(pictures);
  RunProgram("pdftoppm", {"-png", "-r", "110", "-singlefile", fromWindow, pictures + "/report_page"});
  EXPECT_TRUE(QFile::exists(pictures + "/report_page.png"));
  std::printf("report picture: %s/report_page.png\n", qPrintable(pictures));
}

// "Yazdır…" shows the platform's print dialog; cancelled, nothing is printed.
TEST_F(Files, PrintShowsThePrintDialog) {
  QString title;
  QTimer::singleShot(200, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      title = dialog->windowTitle();
      dialog->reject();
    }
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  form().files()->printAction()->trigger();
  EXPECT_EQ(title, "Yazdır");
}

// ---------------------------------------------------------------------------
// The chart

// Every control of the window's layout: cells, labels, the header group.
std::vector<QRect> ControlsInClient(SizingWindow& form) {
  std::vector<QRect> rects;
  for (QWidget* w : form.client()->findChildren<QWidget*>()) {
    if (w == form.chart() || form.chart()->isAncestorOf(w) || !w->isVisible()) continue;
    if (w->parentWidget() != form.client() && w->parentWidget() != form.headerGroup()) continue;
    if (w == form.headerGroup()) continue;  // checked on its own below
    rects.emplace_back(w->mapTo(form.client(), QPoint(0, 0)), w->size());
  }
  return rects;
}

TEST_F(Files, ChartStandsBesideTheTableAndCoversNothing) {
  MonthlyChartView* chart = form().chart();
  ASSERT_TRUE(chart->isVisible());
  const QRect at = chart->geometry();
  EXPECT_EQ(at.left(), 1120);
  EXPECT_EQ(at.top(), 280);
  EXPECT_EQ(at.bottom() + 1, 733);
  EXPECT_EQ(at.right() + 1, form().client()->width() - 8);
  EXPECT_FALSE(at.intersects(form().headerGroup()->geometry()));
  for (const QRect& control : ControlsInClient(form())) EXPECT_FALSE(at.intersects(control)) << control.x() << "," << control.y();
  EXPECT_EQ(form().client()->minimumSize(), QSize(1112, 733));
  EXPECT_EQ(chart->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(chart->accessibleName(), "AYLIK ENERJİ VE KARŞILAMA");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(chart)->role(), QAccessible::Chart);

  // With no room beside the table it is hidden, and the window scrolls over
  // the same extent as without it.
  form().showNormal();
  form().setGeometry(form().normalGeometry());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMaximized(); }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form().client()->width() == 1112; }));
  EXPECT_FALSE(chart->isVisible());
  EXPECT_EQ(form().client()->size(), QSize(1112, 733));
}

// The chart follows every user action, from the cell texts; an empty cell or
// one that is no number leaves its bar out, with no message. The filled
// window with its chart is saved as a picture.
TEST_F(Files, ChartFollowsTheCellsAndIsPictured) {
  MessageWatcher watcher;
  MonthlyChartView* chart = form().chart();
  EXPECT_EQ(chart->figures(), MonthlyFiguresOf(engine().sheet()));
  EXPECT_FALSE(chart->figures().required.values[0]);
  Pick(cell::CollectorType, 5);
  Pick(cell::City, 5);
  Type(cell::Persons, "4");
  Type(cell::UnitConsumption, "50");
  Type(cell::DesiredTemp, "45");
  Type(col::Occupancy[7], "0,5");
  Pick(cell::DesignMonth, 1);
  Pick(cell::District, 10);
  QApplication::processEvents();
  const MonthlyFigures& figures = chart->figures();
  EXPECT_EQ(figures, MonthlyFiguresOf(engine().sheet()));
  EXPECT_EQ(Q(figures.required.texts[6]), Text(col::RequiredEnergy[7]));
  EXPECT_DOUBLE_EQ(*figures.system.values[0], Text(col::SystemEnergy[1]).toDouble());
  EXPECT_TRUE(chart->accessibleDescription().contains(
      "OCAK: GEREKLİ ENERJİ " + Text(col::RequiredEnergy[1]) + " kcal/gün, SİSTEMİN ÜRETTİĞİ ENERJİ " +
      Text(col::SystemEnergy[1]) + " kcal/gün, KARŞILAMA " + Text(col::Coverage[1]) + " %."))
      << chart->accessibleDescription().toStdString();

  const QImage picture = form().client()->grab().toImage();
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  ASSERT_TRUE(picture.save(dir + "/main_window_chart.png"));
  std::printf("window picture with the chart: %s/main_window_chart.png\n", qPrintable(dir));
  // Bars in both colours stand in the chart.
  const QImage drawn = chart->grab().toImage();
  int red = 0, blue = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      red += c == QColor(178, 58, 52);
      blue += c == QColor(31, 78, 150);
    }
  EXPECT_GT(red, 500);
  EXPECT_GT(blue, 500);

  EXPECT_TRUE(watcher.seen().empty());
}

// A text that is empty or no number leaves its bar or point out; the chart
// is still drawn, and says so when it has nothing at all.
TEST_F(Files, ChartLeavesOutWhatIsNoNumber) {
  FillReadmeSizing(engine());
  Report report = MakeReport(engine().sheet());
  for (ReportColumn& column : report.columns) {
    if (column.name == "RequiredEnergy") column.texts[0] = "";
    if (column.name == "SystemEnergy") column.texts[1] = "abc";
    if (column.name == "Coverage") column.texts[2] = "1E5000";
  }
  const MonthlyFigures figures = MonthlyFiguresOf(report);
  EXPECT_FALSE(figures.required.values[0]);
  EXPECT_FALSE(figures.system.values[1]);
  EXPECT_FALSE(figures.coverage.values[2]);
  EXPECT_TRUE(figures.required.values[1] && figures.system.values[0] && figures.coverage.values[1]);
  EXPECT_TRUE(DescribeMonthlyChart(figures).contains("OCAK: GEREKLİ ENERJİ değer yok"));

  for (const MonthlyFigures& drawn : {figures, MonthlyFigures{}}) {
    QImage image(792, 453, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    DrawMonthlyChart(painter, QRectF(image.rect()), drawn, PointScale::Of(image));
    painter.end();
    EXPECT_EQ(image.pixelColor(400, 200).isValid(), true);
  }
}

// The window's view keeps the chart's texts laid out between drawings; a
// drawing with them kept is the drawing without them, pixel for pixel, the
// first time and again.
TEST_F(Files, ChartDrawsTheSameWithItsTextsKept) {
  FillReadmeSizing(engine());
  const MonthlyFigures figures = MonthlyFiguresOf(engine().sheet());
  const auto draw = [&](MonthlyChartCache* kept) {
    QImage image(792, 453, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    QPainter painter(&image);
    DrawMonthlyChart(painter, QRectF(image.rect()), figures, PointScale::Of(image), kept);
    return image;
  };
  const QImage fresh = draw(nullptr);
  MonthlyChartCache kept;
  EXPECT_EQ(draw(&kept), fresh);
  EXPECT_EQ(draw(&kept), fresh);
}

// Drawn at twice the pixels (a 200 % screen), the chart keeps its layout.
TEST_F(Files, ChartDrawsAtTwiceThePixels) {
  FillReadmeSizing(engine());
  QImage image(QSize(792, 453) * 2, QImage::Format_ARGB32);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawMonthlyChart(painter, QRectF(0, 0, 792, 453), MonthlyFiguresOf(engine().sheet()), PointScale::Of(*form().chart()));
  }
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  ASSERT_TRUE(image.save(dir + "/chart_scale2.png"));
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(178, 58, 52);
  EXPECT_GT(red, 4 * 500) << "bars drawn with twice the pixels";
}

// ---------------------------------------------------------------------------
// Desktop registration

// The shared-mime-info package names the type by extension and by content,
// and the desktop entry opens such files with the window program.
TEST(Desktop, SizingFilesAreRegistered) {
  const QString desktop = ReadText(GH_SOURCE_DIR "/packaging/gunes-hesap.desktop");
  EXPECT_TRUE(desktop.contains("\nExec=gunes-hesap %f\n"));
  EXPECT_TRUE(desktop.contains("\nMimeType=application/x-gunes-hesap-sizing;\n"));

  QTemporaryDir dir;
  const QString file = dir.filePath("ornek.txt");
  WriteBytes(file, "gunes-hesap-sizing 1\nmodel = \"\"\n");
  QMimeDatabase mime;
  EXPECT_EQ(mime.mimeTypeForFile("x.gunes", QMimeDatabase::MatchExtension).name(), "application/x-gunes-hesap-sizing");
  EXPECT_EQ(mime.mimeTypeForFile(file, QMimeDatabase::MatchContent).name(), "application/x-gunes-hesap-sizing");
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) {
  // The program's MIME package, as installed to share/mime/packages.
  const QString data = QDir::temp().filePath(QStringLiteral("gh-mime-%1").arg(::getpid()));
  QDir().mkpath(data + "/mime/packages");
  QFile::remove(data + "/mime/packages/gunes-hesap.xml");
  QFile::copy(GH_SOURCE_DIR "/packaging/gunes-hesap-mime.xml", data + "/mime/packages/gunes-hesap.xml");
  qputenv("XDG_DATA_DIRS", (data + ':' + qEnvironmentVariable("XDG_DATA_DIRS", "/usr/share")).toLocal8Bit());
  const int result = gh::ui::testing::RunGuiTests(argc, argv);
  QDir(data).removeRecursively();
  return result;
}
