// Surplus heat: the months whose coverage exceeds 100 %, when the
// collectors give more heat than the hot water takes. The window's notice
// line, the report, the quote and the tool name them.
#pragma once

#include <string>
#include <vector>

#include "sheet/report.hpp"
#include "sheet/sheet.hpp"

namespace gh::session {

// The months (1 … 12) whose KAPSAMA text reads as a number above 100, of a
// sheet or of its report.
std::vector<int> SurplusMonths(const Sheet& sheet);
std::vector<int> SurplusMonths(const Report& report);

// The months as runs of consecutive ones: "HAZİRAN–AĞUSTOS", "OCAK, MART".
std::string MonthRuns(const std::vector<int>& months);

// "Isı fazlası: HAZİRAN–AĞUSTOS (kapsama %100'ün üstünde); kollektör
// sayısını azaltmayı ya da fazla ısıyı atmayı düşünün."; "" without a
// surplus month.
std::string SurplusSentence(const std::vector<int>& months);

// The same short, for the window's notice line: "Isı fazlası: HAZİRAN–AĞUSTOS".
std::string SurplusNotice(const std::vector<int>& months);

}  // namespace gh::session
