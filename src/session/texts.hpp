// The program's own words: every text a front end shows that is not a
// cell's label (those stand in the cell table, sheet/cells.cpp), each
// once, with its English counterpart where the scripting tool says the
// same. The window, the report and the tool take them from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gh::session::text {

// ------------------------------------------------- figures not computed from
// the current inputs (stale figures)

// The tooltip and accessible description of a stale cell.
inline constexpr std::string_view kStaleWords =
    "Bu değer şimdiki girişlerden hesaplanmadı; girişler değişmeden önceki bir hesaptan "
    "kalmıştır. Yeniden hesaplamak için F5'e basın (HESAP menüsü, \"Yeniden hesapla\").";
// The window's line counting them: "9 değer güncel değil · Yeniden hesapla: F5".
std::string StaleNotice(std::size_t count);
// The "Ekonomi" window's line over its figures.
inline constexpr std::string_view kEconomicsStaleNotice = "Değerler güncel değil: Yeniden hesapla (F5)";
// The question before a report of a sheet with stale figures, and its answers.
std::string StaleReportQuestion(std::size_t count);
inline constexpr std::string_view kRecompute = "Yeniden hesapla";
inline constexpr std::string_view kAsIs = "Olduğu gibi";
inline constexpr std::string_view kCancel = "İptal";
// The last line of a copied table with stale figures, before their names.
inline constexpr std::string_view kCopiedStaleLine =
    "Şimdiki girişlerden hesaplanmamış değerler (yeniden hesaplanmadan kopyalandı):";
// The printed page's footer, fresh and with stale figures.
std::string ReportFooter(std::string_view version, std::size_t staleCount);
// The quote's notice over its figures, and why its cash flow is not drawn.
inline constexpr std::string_view kQuoteStaleNotice =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmamıştır: ekonomik değerler hesaplanmadı (—).";
inline constexpr std::string_view kQuoteStaleCashFlow =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmadığı için nakit akışı "
    "çizilmedi; tablo yeniden hesaplanınca teklif yeniden hazırlanmalıdır.";
// The tool's warning when it writes a report with stale figures to `shown`.
std::string ToolStaleReportWarning(std::size_t count, std::string_view shown);

// ------------------------------------------------- the window's notices

// A text longer than a cell takes.
std::string TooLong(std::size_t maxCodePoints);
// An unexpected failure in the middle of an action (`what` the fault's own
// words, or nullptr), and memory running out.
std::string UnexpectedFailure(const char* what);
inline constexpr std::string_view kOutOfMemory =
    "Bellek yetmedi; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.";

}  // namespace gh::session::text
