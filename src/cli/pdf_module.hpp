// The printed report as PDF for the scripting tool. Drawing it needs the
// window's graphics libraries; they live in a module of their own
// (gunes-hesap-pdf.so, built with the window) that the tool loads only when
// a PDF is asked for, so that every other run starts without them.
#pragma once

#include <string>
#include <string_view>

#include "sheet/report.hpp"

namespace gh::cli {

inline constexpr std::string_view kPdfModuleFile = "gunes-hesap-pdf.so";

// The module's one entry point, with C linkage: writes `report` as a one-page
// PDF at `path`; false with the reason in `error` when it cannot.
inline constexpr const char* kPdfModuleEntry = "gh_write_report_pdf";
extern "C" {
using WriteReportPdfEntry = bool(const Report& report, const char* path, std::string& error);
}

// Loads the module (once per run) from the program's library folder, or,
// in a build tree, from the folder of the program itself, and writes the
// PDF with it; false with the reason when the module is not there or fails.
bool WriteReportPdf(const Report& report, const std::string& path, std::string& error);

}  // namespace gh::cli
