// The printed report as a PDF file, for a front end that does not draw it
// itself. Drawing needs Qt's graphics libraries; the scripting tool keeps
// them out of every run that writes no PDF: they come with a module of their
// own (gunes-hesap-pdf.so, the report library and nothing else) that the
// tool loads for --pdf. On loading, the module hands its writer to
// RegisterPdfWriter; the sheet, the engine and the file writer it uses are
// the program's own (the tool exports them), never a second copy.
#pragma once

#include <string>
#include <string_view>

namespace gh {
struct Report;
}

namespace gh::session {

struct Quotation;

inline constexpr std::string_view kPdfModuleFile = "gunes-hesap-pdf.so";

// Draws `report` as the bytes of a PDF into `pdf`: one page, or with a
// `quote` whose inputs name a fuel the two pages of a quote; false with the
// reason in `error` when it cannot. The front end writes the bytes itself.
using PdfWriter = bool (*)(const Report& report, const Quotation* quote, std::string& pdf, std::string& error);

void RegisterPdfWriter(PdfWriter writer);
// The registered writer, or nullptr.
PdfWriter RegisteredPdfWriter();

}  // namespace gh::session
