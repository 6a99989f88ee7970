// The sizing report on paper: one A4 page in portrait, drawn with QPainter
// from the report model. It shows the maker's banner, the date, the inputs,
// the installation (areas, storage, pump flow, pipe size, antifreeze), the
// twelve-month table with its headings and totals, and the monthly chart.
// Texts are drawn as text and stand exactly as the cells show them. The
// printer ("Yazdır…"), the PDF ("PDF olarak kaydet…") and the scripting
// tool's --pdf all draw this page. Qt Gui only.
#pragma once

#include <QByteArray>
#include <QDate>
#include <optional>
#include <QString>
#include <vector>

#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "session/file_writer.hpp"
#include "sheet/report.hpp"

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace gh::report {

inline constexpr const char* kReportTitle = "GÜNEŞ ENERJİLİ SICAK SU TESİSATI BOYUTLANDIRMA RAPORU";

// A4 portrait with 15 mm margins: what the report asks of a printer or a
// PDF before the person changes it in the print dialog.
void SetReportPageLayout(QPagedPaintDevice& device);

// Draws the page into `area`, the printable part of a page in the painter's
// coordinates; the layout is shrunk to fit when the paper is smaller than A4.
// The report's `stale` cells (figures that do not follow the inputs,
// printed as they are) stand on an amber ground, and the footer says how
// many there are instead of saying that the values come from the inputs.
void PaintReportPage(QPainter& painter, const QRectF& area, const Report& report, const QDate& date,
                     const session::Maker& maker = session::BuiltInMaker());

// A `quote` whose inputs name a fuel makes the report a quotation of two
// pages: the page above (its footer numbered "1/2"), then the customer and
// the installer, the yearly summary, the economics with the inputs used,
// the cumulative cash flow with the payback year and the assumptions. Its
// economics are expected from the same sheet, stale when the report's
// `stale` is not empty. Without one the report is its one page. The maker's
// banner heads the page, or with a quote with installer's details the
// installer's letterhead heads both.

// The text of a figure on the quote's page too large to print whole (such
// a figure is never printed cut: the report is refused), or empty.
QString QuoteFigureTooLarge(const session::Quotation& quote, const QDate& date, bool stale);

// Why a report is refused for a figure too large, in `language`.
QString FigureTooLargeText(const QString& figure, session::Language language);

// Draws the report on a printer or PDF writer set up beforehand, each page
// filling its printable area. False when the device cannot be painted on;
// std::bad_alloc when memory runs out. (Check QuoteFigureTooLarge first.)
bool PrintReport(QPagedPaintDevice& device, const Report& report, const QDate& date,
                 const session::Quotation* quote = nullptr, const session::Maker& maker = session::BuiltInMaker());

// Writes the report as an A4 PDF into `device`.
bool WriteReportPdf(QIODevice& device, const Report& report, const QDate& date,
                    const session::Quotation* quote = nullptr, const session::Maker& maker = session::BuiltInMaker());

// The PDF's bytes, or nothing when the report cannot be drawn (std::bad_alloc
// when memory runs out). The same inputs give the same bytes but for the
// creation date the PDF names, which is the moment of writing unless the
// environment variable SOURCE_DATE_EPOCH (seconds since 1970, UTC) sets it:
// then the bytes are the same on every run. (Qt orders a PDF's font objects
// by its hash seed: a program writing PDFs starts with QT_HASH_SEED=0.)
// Nothing, with the figure in `tooLarge`, when a figure of the quote is too
// large to print whole (QuoteFigureTooLarge).
std::optional<QByteArray> ReportPdfBytes(const Report& report, const QDate& date,
                                         const session::Quotation* quote = nullptr, QString* tooLarge = nullptr,
                                         const session::Maker& maker = session::BuiltInMaker());

// The date printed on a report: SOURCE_DATE_EPOCH's day when that is set
// (see ReportPdfBytes), else today.
QDate ReportDateToday();

// Writes the PDF to the file at `path` whole or not at all (the session's
// file writer, with its refusals); on failure false, with the reason in
// `error`, in `language` (the window's Turkish, the tool's English).
bool SaveReportPdf(const QString& path, const Report& report, const QDate& date, QString& error,
                   session::Language language = session::Language::Turkish,
                   const session::Quotation* quote = nullptr,
                   const session::Maker& maker = session::BuiltInMaker());

}  // namespace gh::report
