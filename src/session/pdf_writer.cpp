/*
 * Keeps the last writer registered; nullptr until one is.
 */
#include "session/pdf_writer.hpp"

namespace gh::session {

namespace {
PdfWriter registered = nullptr;
}

void RegisterPdfWriter(PdfWriter writer) { registered = writer; }
PdfWriter RegisteredPdfWriter() { return registered; }

}  // namespace gh::session
