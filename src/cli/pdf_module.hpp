// The printed report as PDF for the scripting tool: the report module
// (session/pdf_writer.hpp) draws it in a process of its own.
#pragma once

#include <string>

#include "session/economics.hpp"
#include "sheet/report.hpp"

namespace gh::cli {

// Draws the PDF in a process of its own, which loads the module from the
// program's library folder, or, in a build tree, from the folder of the
// program itself, and hands back the bytes: whatever the drawing library
// does (a signal when memory runs out, a damaged module) ends that process
// only. False with the reason, one line, when no PDF came back.
bool RenderReportPdf(const Report& report, const session::Quotation* quote, std::string& pdf,
                     std::string& error);

// The PDF drawn so and written to `path` (session::WriteWholeFile).
bool WriteReportPdf(const Report& report, const session::Quotation* quote, const std::string& path,
                    std::string& error);

}  // namespace gh::cli
