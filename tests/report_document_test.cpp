// The report document without Qt: the one step rule of every axis, the
// chart's and the quote's axes, the sheet page's two blocks, the chart in
// words, and the quote's rows.
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "session/report_document.hpp"
#include "session/session.hpp"

namespace {

using namespace gh::session;

TEST(ReportDocument, OneStepRuleForEveryAxis) {
  struct Case {
    double rough;
    double chart;  // with 2,5 among the sizes
    double money;  // 1, 2, 5 only
  };
  for (const Case c : std::vector<Case>{
           {0.3, 0.5, 0.5}, {1, 1, 1}, {1.5, 2, 2}, {2.2, 2.5, 5}, {2.5, 2.5, 5}, {7, 10, 10}, {4300, 5000, 5000},
           {2000.0000000000002, 2000, 2000},  // a rounding error above a round size is that size
       }) {
    SCOPED_TRACE(c.rough);
    EXPECT_DOUBLE_EQ(RoundStep(c.rough, kChartSteps), c.chart);
    EXPECT_DOUBLE_EQ(RoundStep(c.rough, kMoneySteps), c.money);
  }
}

TEST(ReportDocument, AxesHoldZeroAndTheirValues) {
  const ChartAxis energy = NiceAxis(0, 9300);
  EXPECT_EQ(energy.low, 0);
  EXPECT_DOUBLE_EQ(energy.step, 2000);
  EXPECT_EQ(energy.steps, 5);
  // The coverage in the same number of steps, so that its ticks fall on
  // the energy's gridlines.
  const ChartAxis coverage = AxisInSteps(0, 104, energy.steps);
  EXPECT_EQ(coverage.steps, energy.steps);
  EXPECT_GE(coverage.high(), 104);
  // Nothing to show still makes an axis.
  const ChartAxis empty = NiceAxis(0, 0);
  EXPECT_GT(empty.high(), empty.low);

  // The quote's cash flow: from the net price below zero to the last
  // year's gain, in whole liras.
  const std::vector<double> flow{-45000, -38000.5, -30000, -21000, 12345.6};
  const ChartAxis cash = CashFlowAxis(flow);
  EXPECT_DOUBLE_EQ(cash.step, 20000);
  EXPECT_DOUBLE_EQ(cash.low, -60000);
  EXPECT_DOUBLE_EQ(cash.high(), 20000);
  EXPECT_DOUBLE_EQ(CashFlowAxis(std::vector<double>{-1.5, -0.2}).step, 1);
}

TEST(ReportDocument, PageChartAndQuoteSayWhatTheSheetHolds) {
  Session s;
  s.TrackStale(true);
  s.Activate();
  s.Choose(gh::cell::CollectorType, 6);
  s.Choose(gh::cell::City, 6);
  s.Edit(gh::cell::Persons, "4");
  s.Edit(gh::cell::UnitConsumption, "50");
  s.Edit(gh::cell::DesiredTemp, "45");
  s.Leave(gh::cell::DesiredTemp);
  s.Choose(gh::cell::DesignMonth, 2);
  s.Choose(gh::cell::District, 0);

  // The district goes with the inputs, though it stands in the footer.
  const gh::Report report = s.ReportModel();
  const FigureBlocks blocks = SplitFigures(report);
  EXPECT_EQ(blocks.inputs.size() + blocks.installation.size(), report.figures.size());
  const auto in = [](const std::vector<const gh::ReportFigure*>& block, gh::CellId cell) {
    return std::any_of(block.begin(), block.end(), [cell](const gh::ReportFigure* f) { return f->cell == cell; });
  };
  EXPECT_TRUE(in(blocks.inputs, gh::cell::District));
  EXPECT_TRUE(in(blocks.inputs, gh::cell::Persons));
  EXPECT_TRUE(in(blocks.installation, gh::cell::DesignCount));

  const MonthlyFigures figures = MonthlyFiguresOf(s.sheet());
  EXPECT_EQ(figures, MonthlyFiguresOf(report));
  const std::string words = ChartDescription(figures);
  EXPECT_EQ(words.rfind(std::string(kChartTitle) + ". OCAK: GEREKLİ ENERJİ " + figures.required.texts[0] +
                            " kcal/gün, ",
                        0),
            0u)
      << words;

  EconomicInputs inputs;
  inputs.texts[econ::Fuel] = "dogalgaz";
  inputs.texts[econ::FuelPrice] = "12,5";
  inputs.texts[econ::Price] = "45000";
  inputs.texts[econ::Customer] = "Ayşe Yılmaz";
  s.SetEconomicInputs(inputs);
  const auto quote = s.QuotationNow();
  ASSERT_TRUE(quote);
  // The customer, and the quote's date and validity by default.
  const std::vector<DetailRow> customer = CustomerDetails(*quote, {2026, 12, 15});
  ASSERT_EQ(customer.size(), 3u);
  EXPECT_EQ(customer[0].value, "Ayşe Yılmaz");
  EXPECT_EQ(customer[1].value, "15.12.2026");
  EXPECT_EQ(customer[2].caption, "Geçerlilik tarihi");
  EXPECT_EQ(customer[2].value, "14.01.2027");
  EXPECT_EQ(LetterheadOf(BuiltInMaker(), &*quote).name, BuiltInMaker().name);  // no installer kept
  // The inputs as used: the fuel by its name, a default where none is typed;
  // the price, the KDV and the support stand in the price block instead.
  const QuoteBlock used = InputsUsedBlock(*quote);
  ASSERT_EQ(used.rows.size(), kQuoteInputsFrom - 3);
  const auto value = [&](std::size_t row) {
    for (const QuoteRow& r : used.rows)
      if (r.caption == kEconomicInputs[row].caption) return r.cells[0].value;
    return std::string("(none)");
  };
  EXPECT_EQ(value(econ::Fuel), "Doğalgaz");
  EXPECT_EQ(value(econ::HeaterEfficiency), "0,90");
  EXPECT_EQ(value(econ::Lifetime), "20");
  EXPECT_EQ(value(econ::Price), "(none)");
  EXPECT_EQ(PriceBlock(quote->economics).rows.back().cells[0].value, "54.000");  // 45.000 with 20 % KDV
  EXPECT_TRUE(used.problems.empty());
  EXPECT_EQ(FiguresBlock(quote->economics).rows.size(), kEconomicFigures.size());
  EXPECT_NE(PaybackLabel(quote->economics, 20).find("Geri ödeme"), std::string::npos);
}

}  // namespace
