// Fuzz target: any bytes as a sizing file.
//
// The reader either refuses them with a message, or the inputs it reads are
// written back as a file that reads as the same inputs and writes the same
// text again; entering them on an engine ends every cascade and leaves no
// rule run in progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "session/sizing_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gh::session;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseSizingFile(bytes);
  if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
    if (problem->message.empty()) std::abort();
    return 0;
  }
  const SizingFile& file = std::get<SizingFile>(parsed);
  const std::string text = FormatSizingFile(file);
  const auto again = ParseSizingFile(text);
  if (!std::holds_alternative<SizingFile>(again) || !(std::get<SizingFile>(again) == file)) std::abort();
  if (FormatSizingFile(std::get<SizingFile>(again)) != text) std::abort();

  gh::Engine engine;
  EnterSizing(engine, file);
  if (engine.depth() != 0 || engine.max_depth() >= 10) std::abort();
  return 0;
}
