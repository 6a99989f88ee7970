/*
 * Suggests close names for a mistyped option, action or control name. Both sides are folded to
 * lower-case ASCII code points and compared with session::EditDistance. A match that differs only
 * in case is returned alone; otherwise up to four near matches are listed, nearest first.
 */
#include "cli/hints.hpp"

#include <algorithm>
#include <vector>

#include "session/names.hpp"

namespace gh::cli {

using session::EditDistance;

std::u32string AsciiFolded(std::string_view text) {
  std::u32string out;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // Only the bytes A-Z change. Every other byte becomes its own code point, so each byte of a
    // multi-byte UTF-8 sequence counts as a separate character.
    out += static_cast<char32_t>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
  }
  return out;
}

std::string NameHint(std::string_view name, std::span<const std::string_view> names) {
  // Names of controls and options are short ASCII words; anything much
  // longer is no slip.
  if (name.empty() || name.size() > 16) return {};
  const std::u32string key = AsciiFolded(name);
  // A key under eight characters allows one edit, a longer key two: "citi" (4) allows 1,
  // "occupancy" (9) allows 2.
  const std::size_t tolerance = key.size() < 8 ? 1 : 2;

  struct Candidate {
    std::size_t distance;
    std::string_view name;
  };
  std::vector<Candidate> close;
  for (const std::string_view known : names) {
    const std::size_t distance = EditDistance(key, AsciiFolded(known));
    // A case-only match wins at once, even if close candidates were collected before it.
    if (distance == 0) return "; did you mean " + std::string(known) + "?";
    if (distance <= tolerance) close.push_back({distance, known});
  }
  if (close.empty()) return {};
  // The stable sort keeps names at equal distance in the order `names` gives them.
  std::stable_sort(close.begin(), close.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  constexpr std::size_t kShown = 4;
  std::string hint = "; did you mean ";
  for (std::size_t k = 0; k < close.size() && k < kShown; ++k) {
    // The last shown name gets " or " and the others ", ", so three names read "a, b or c".
    if (k > 0) hint += k + 1 == std::min(close.size(), kShown) ? " or " : ", ";
    hint += close[k].name;
  }
  return hint + "?";
}

std::string CellNameHint(std::string_view name, bool (*fits)(CellId)) {
  // Candidates come in kCells order, which decides ties of distance.
  std::vector<std::string_view> controls;
  for (const CellInfo& info : kCells)
    if (fits(info.id)) controls.push_back(info.control);
  return NameHint(name, controls);
}

}  // namespace gh::cli
