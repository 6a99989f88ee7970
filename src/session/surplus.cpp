/*
 * Finds the months whose coverage text reads above 100 and words them. Both SurplusMonths
 * overloads hand one template a reader of month m's text, from a sheet cell or a report column;
 * MonthRuns joins the ascending months into runs of names, which SurplusSentence and SurplusNotice
 * wrap, or they give "" when no month is in surplus.
 */
#include "session/surplus.hpp"

#include "session/texts.hpp"
#include "sheet/cells.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

namespace {

template <typename TextOf>
std::vector<int> MonthsAbove100(TextOf textOf) {
  std::vector<int> months;
  for (int m = 1; m <= kMonths; ++m)
    if (Real coverage{}; TryParseNumber(textOf(m), coverage) && coverage > 100) months.push_back(m);
  return months;
}

}  // namespace

std::vector<int> SurplusMonths(const Sheet& sheet) {
  return MonthsAbove100([&](int m) -> const std::string& { return sheet.Text(col::Coverage[m]); });
}

std::vector<int> SurplusMonths(const Report& report) {
  // The coverage column is known by its first month's cell; a report without it gives no months.
  for (const ReportColumn& column : report.columns)
    if (column.column[1] == col::Coverage[1])
      return MonthsAbove100([&](int m) -> const std::string& { return column.texts[static_cast<std::size_t>(m - 1)]; });
  return {};
}

std::string MonthRuns(const std::vector<int>& months) {
  const auto& names = kMonthNames;
  std::string out;
  for (std::size_t i = 0; i < months.size();) {
    std::size_t end = i;
    while (end + 1 < months.size() && months[end + 1] == months[end] + 1) ++end;
    if (!out.empty()) out += ", ";
    out += names[static_cast<std::size_t>(months[i] - 1)];
    if (end > i) {
      out += end == i + 1 ? ", " : "–";
      out += names[static_cast<std::size_t>(months[end] - 1)];
    }
    i = end + 1;
  }
  return out;
}

std::string SurplusSentence(const std::vector<int>& months) {
  return months.empty() ? std::string() : text::SurplusSentence(MonthRuns(months));
}

std::string SurplusNotice(const std::vector<int>& months) {
  return months.empty() ? std::string() : text::SurplusNotice(MonthRuns(months));
}

}  // namespace gh::session
