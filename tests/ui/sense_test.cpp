// Inputs that make no sense, in the window: their boxes on a red ground with
// what would make sense as tooltip and description, the question before a
// report, the district list opened at the chosen province, and the line
// naming the months of surplus heat. Saves build/tests/ui/main_window_sense.png
// for a person to look at.
#include <QAbstractItemView>
#include <QDir>
#include <QMessageBox>

#include "gui_test.hpp"
#include "session/names.hpp"
#include "session/plausibility.hpp"

namespace gh::ui::testing {
namespace {

class Sense : public WindowTest {
 protected:
  QColor Ground(CellId cell) { return form().Cell(cell)->palette().color(QPalette::Base); }
};

TEST_F(Sense, AnImplausibleInputIsMarkedUntilItMakesSense) {
  FillAnkara();
  MessageWatcher watcher;  // "-" on the way is no number
  const QColor ground = Ground(cell::Persons);
  const QString tip = form().Cell(cell::Persons)->toolTip();
  EXPECT_TRUE(form().implausibleInputs().empty());
  Type(cell::Persons, "-4");
  ASSERT_EQ(form().implausibleInputs().size(), 1u);
  EXPECT_EQ(Ground(cell::Persons), ImplausibleBackground());
  EXPECT_EQ(form().Cell(cell::Persons)->toolTip(), "KİŞİ SAYISI 1 ile 10.000 arası bir tam sayı olmalı.");
  EXPECT_EQ(form().Cell(cell::Persons)->accessibleDescription(), form().Cell(cell::Persons)->toolTip());
  EXPECT_EQ(Ground(cell::UnitConsumption), ground);
  Type(cell::Persons, "4");
  EXPECT_TRUE(form().implausibleInputs().empty());
  EXPECT_EQ(Ground(cell::Persons), ground);
  EXPECT_EQ(form().Cell(cell::Persons)->toolTip(), tip);
  EXPECT_EQ(form().Cell(cell::Persons)->accessibleDescription(), "");
}

// İZMİR after ANKARA: the district ANKARA is marked, and the open list
// offers İZMİR's own entry first.
TEST_F(Sense, ADistrictOutsideTheProvinceIsMarkedAndTheListOffersTheProvince) {
  FillAnkara();
  const int ankara = static_cast<int>(session::FindItem(cell::District, "ANKARA").item);
  const int izmir = static_cast<int>(session::FindItem(cell::City, "İZMİR").item);
  Pick(cell::District, ankara);
  EXPECT_TRUE(form().implausibleInputs().empty());
  Pick(cell::City, izmir);
  {
    MessageWatcher watcher;
    Type(cell::Persons, "-4");
  }
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  EXPECT_TRUE(form().client()->grab(QRect(0, 0, 1112, 733)).save(dir + "/main_window_sense.png"));
  Type(cell::Persons, "4");
  ASSERT_EQ(form().implausibleInputs().size(), 1u);
  EXPECT_EQ(Ground(cell::District), ImplausibleBackground());
  EXPECT_EQ(form().Cell(cell::District)->toolTip(), "İL/İLÇE ANKARA, İZMİR ilinde değil.");

  // The list opens at the province's entry.
  CellComboBox* list = form().ListCell(cell::District);
  list->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
  const int entry = static_cast<int>(session::DistrictEntryOf(static_cast<std::size_t>(izmir)));
  EXPECT_EQ(list->view()->currentIndex().row(), entry);
  EXPECT_EQ(list->view()->indexAt(QPoint(2, 2)).row(), entry);
  list->hidePopup();
  Pick(cell::District, entry);
  EXPECT_TRUE(form().implausibleInputs().empty());
  EXPECT_NE(Ground(cell::District), ImplausibleBackground());
}

// A report of such inputs asks first; "İptal" prints nothing.
TEST_F(Sense, AReportAsksBeforeItPrintsAnInputThatMakesNoSense) {
  FillAnkara();
  EXPECT_TRUE(form().MayReportStaleFigures());
  Type(cell::UnitConsumption, "5000");
  for (const auto& [press, goesOn] : {std::pair{"İptal", false}, std::pair{"Olduğu gibi", true}}) {
    MessageWatcher watcher({}, QString::fromUtf8(press));
    const bool reported = form().MayReportStaleFigures();
    ASSERT_FALSE(watcher.seen().empty()) << press;
    EXPECT_EQ(watcher.seen()[0].name, "ImplausibleReportBox");
    EXPECT_EQ(watcher.seen()[0].text,
              "Şu girişler akla yatkın değil:\n• BİRİM SU TÜKETİMİ (lt) 1 ile 1.000 arası bir sayı olmalı.\n"
              "Rapor bu girişlerle hazırlansın mı?");
    EXPECT_EQ(reported, goesOn) << press;
  }
}

// The README's sizing, for March, gives more heat than the water takes from
// March to October: one line says so.
TEST_F(Sense, SurplusHeatIsNamed) {
  EXPECT_FALSE(form().surplusNotice()->isVisible());
  FillAnkara();
  ASSERT_TRUE(form().surplusNotice()->isVisible());
  EXPECT_EQ(form().surplusNotice()->text(), "Isı fazlası: MART–EKİM");
  EXPECT_EQ(form().surplusNotice()->accessibleName(), "Isı fazlası: MART–EKİM");
  EXPECT_TRUE(form().surplusNotice()->toolTip().contains("kollektör sayısını azaltmayı"));
  Type(cell::DesiredTemp, "60");
  Pick(cell::DesignMonth, 6);  // sized for July: no month above 100 %
  EXPECT_FALSE(form().surplusNotice()->isVisible()) << form().surplusNotice()->text().toStdString();
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
