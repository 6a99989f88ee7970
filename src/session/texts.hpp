// The program's own words: every text a front end shows that is not a
// cell's label (those stand in the cell table, sheet/cells.cpp), each
// once, with its English counterpart where the scripting tool says the
// same. The window, the report and the tool take them from here; the
// words themselves stand in texts.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gh::session {

// The language of a text: the window speaks Turkish, the scripting tool
// English.
enum class Language : std::uint8_t { Turkish, English };

}  // namespace gh::session

namespace gh::session::text {

// ------------------------------------------------- figures not computed from
// the current inputs (stale figures)

// The tooltip and accessible description of a stale cell.
extern const std::string_view kStaleWords;
// The window's line counting them, for `count` stale cells.
std::string StaleNotice(std::size_t count);
// The "Ekonomi" window's line over its figures.
extern const std::string_view kEconomicsStaleNotice;
// The question before a report of a sheet with stale figures, and its answers.
std::string StaleReportQuestion(std::size_t count);
extern const std::string_view kRecompute;  // also the command (F5) itself
extern const std::string_view kAsIs;
extern const std::string_view kCancel;
// The last line of a copied table with stale figures, before their names.
extern const std::string_view kCopiedStaleLine;
// The printed page's footer, fresh and with stale figures.
std::string ReportFooter(std::string_view version, std::size_t staleCount);
// The quote's notice over its figures, and why its cash flow is not drawn.
extern const std::string_view kQuoteStaleNotice;
extern const std::string_view kQuoteStaleCashFlow;
// The quote's footer, fresh and with stale figures.
std::string QuoteFooter(std::string_view version, bool stale);
// The tool's warning when it writes a report with stale figures to `shown`.
std::string ToolStaleReportWarning(std::size_t count, std::string_view shown);

// ------------------------------------------------- the report

// Before the maker's phone and fax in the banner (the window's and the
// page's), and before the report's date.
extern const std::string_view kPhonePrefix;
extern const std::string_view kFaxPrefix;
extern const std::string_view kDatePrefix;
// A report that could not be drawn (a device that cannot be painted on).
std::string_view ReportNotDrawn(Language language);
// A quote refused because the figure `figure` does not fit its place whole.
std::string FigureTooLarge(std::string_view figure, Language language);

// ------------------------------------------------- the window's notices

// A text longer than a cell takes.
std::string TooLong(std::size_t maxCodePoints);
// An unexpected failure in the middle of an action (`what` the fault's own
// words, or nullptr), and memory running out.
std::string UnexpectedFailure(const char* what);
extern const std::string_view kOutOfMemory;

// One line of an action's box: the message, with " (×N)" when it came N > 1
// times; below the lines, the field the person edited.
std::string MessageLine(std::string_view message, int count);
std::string EditedField(std::string_view title);

// ------------------------------------------------- the sizing's files
// `shown` is the file's name as the person sees it, quoted.

std::string OpenFailed(std::string_view shown, std::string_view problem);
std::string NotKept(std::string_view problem);  // the inputs cannot be kept
std::string NotSaved(std::string_view shown, std::string_view reason, bool existed);
extern const std::string_view kPrintFailed;
// A report not printed: refused before printing (`reason`, e.g. a figure
// too large), or failed while printing (memory ran out).
std::string PrintRefused(std::string_view reason);
std::string PrintFailedBecause(std::string_view reason);
std::string ReportOverOpened(std::string_view shown);
std::string ReportNotWritten(std::string_view shown, std::string_view reason);
// The question before unsaved input is lost (`shown` empty: no file yet),
// and its answers.
std::string UnsavedQuestion(std::string_view shown);
extern const std::string_view kSave;  // also the command (Ctrl+S) itself
extern const std::string_view kDiscard;
// The window's line after a save and after a PDF is written, with the
// file's path; and a recent file that is no longer there.
std::string Saved(std::string_view path);
std::string PdfWritten(std::string_view path);
std::string RecentFileMissing(std::string_view shown);
// A maker file that cannot be read: its problem, and that the build's
// banner stands instead.
std::string BannerFileRefused(std::string_view shown, std::string_view problem, Language language);

// ------------------------------------------------- help

// The help page (Markdown): a first sizing step by step, the keys, files
// and the quote.
std::string HelpPage();
// "Hakkında": the version, the licence and where the data comes from.
std::string About(std::string_view version);

// ------------------------------------------------- inputs that make no sense

// The values that make sense, `low` and `high` written as the language
// writes numbers: "1 ile 10.000 arası bir tam sayı", "a whole number from 1
// to 10000".
std::string RangeWords(std::string_view low, std::string_view high, bool whole, Language language);
// An input outside them, for its box's tooltip: "KİŞİ SAYISI 1 ile 10.000
// arası bir tam sayı olmalı."
std::string OutOfRange(std::string_view caption, std::string_view range);
// A district not under the chosen province: "İL/İLÇE ANKARA, İZMİR ilinde
// değil."; in English what would make sense: "a place of the province İZMİR".
std::string OutsideProvince(std::string_view caption, std::string_view place, std::string_view province,
                            Language language);
// The question before a report of such inputs, one line an input.
std::string ImplausibleReportQuestion(const std::vector<std::string>& lines);
// The tool's refusal: `source` (the option and its value, or the file's
// field) and what would make sense.
std::string ToolImplausible(std::string_view source, std::string_view sense);

// ------------------------------------------------- surplus heat

// The window's line ("Isı fazlası: HAZİRAN–AĞUSTOS") and the report's and
// quote's sentence with its advice, for the months written as `runs`.
std::string SurplusNotice(std::string_view runs);
std::string SurplusSentence(std::string_view runs);

}  // namespace gh::session::text
