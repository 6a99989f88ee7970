// The printed report as PDF for the scripting tool: the report module
// (session/pdf_writer.hpp) is loaded on the first PDF asked for.
#pragma once

#include <string>

#include "session/economics.hpp"
#include "sheet/report.hpp"

namespace gh::cli {

// Loads the module (once per run) from the program's library folder, or,
// in a build tree, from the folder of the program itself, and writes the
// PDF with it; false with the reason when the module is not there or fails.
bool WriteReportPdf(const Report& report, const session::Quotation* quote, const std::string& path,
                    std::string& error);

}  // namespace gh::cli
