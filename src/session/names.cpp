/*
 * Turns names typed by a person into positions in a list. NameKey decodes the text to code points
 * and folds it into a key: blanks trimmed and collapsed, letters in Turkish lower case. PlainKey
 * can then flatten a key's Turkish letters. ItemsNamed, ItemNamedPlainly, ItemBeginningWith and
 * CloseItems compare such keys over a span of item texts. FindItem tries exact and key matches
 * first, then the plainly written month or a PROVINCE/PLACE split, and finally near misses.
 * FindPlace narrows the search to one province's block of the district list and maps block
 * positions back to list positions.
 */
#include "session/names.hpp"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "data/districts.hpp"
#include "sheet/text.hpp"

namespace gh::session {

namespace {

// Returned by Decode for a byte that does not start a well-formed sequence.
constexpr char32_t kReplacement = 0xFFFD;
// Dropped by NameKey when it directly follows an "i".
constexpr char32_t kCombiningDotAbove = 0x0307;

// The code point at the start of `s` and the number of bytes it takes.
char32_t Decode(std::string_view s, std::size_t& len) {
  // A zero length marks a malformed sequence: one byte is consumed and replaced, so every caller's
  // decoding loop still advances.
  len = SequenceLength(s);
  if (len == 0) {
    len = 1;
    return kReplacement;
  }
  const auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i]));
  };
  switch (len) {
    case 1:
      return b(0);
    case 2:
      // Two bytes carry 5 + 6 bits. For example, C3 A7 gives (0x03 << 6) | 0x27 = 0xE7, "ç".
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

// Lower case of the Latin letters, the Turkish way for I and İ.
char32_t TurkishLower(char32_t c) {
  if (c == U'I') return U'ı';
  if (c == U'İ') return U'i';
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À … Þ, not ×
  // Latin Extended-A: upper and lower case alternate in pairs.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  // Here the capitals sit at odd code points, unlike the pairs above where the capital is even and
  // c | 1 gives the lower case. So an odd one moves up by one: Ĺ (0x139) becomes ĺ (0x13A).
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;  // Ÿ
  return c;
}

// In Latin Extended-A, a letter counts as lower case exactly when TurkishLower leaves it
// unchanged. Anything above 0x17F counts as not lower, so IsUpperCaseName lets it pass.
bool IsLowerLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return true;
  if (c >= 0xDF && c <= 0xFF) return c != 0xF7;  // ß … ÿ, not ÷
  if (c >= 0x100 && c <= 0x17F) return c != 0x130 && TurkishLower(c) == c;
  return false;
}

// Only the listed lower-case letters change; capitals pass through untouched, so it is meant for
// keys NameKey has already folded.
char32_t PlainLetter(char32_t c) {
  switch (c) {
    case U'ç':
      return U'c';
    case U'ğ':
      return U'g';
    case U'ı':
      return U'i';
    case U'ö':
      return U'o';
    case U'ş':
      return U's';
    case U'ü':
      return U'u';
    case U'â':
    case U'à':
    case U'á':
    case U'ä':
      return U'a';
    case U'é':
    case U'è':
    case U'ê':
    case U'ë':
      return U'e';
    case U'î':
    case U'ì':
    case U'í':
    case U'ï':
      return U'i';
    case U'ô':
    case U'ò':
    case U'ó':
      return U'o';
    case U'û':
    case U'ù':
    case U'ú':
      return U'u';
    default:
      return c;
  }
}

// Only space and tab separate words; any other white space stays in the key as an ordinary
// character.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

bool StartsWith(std::u32string_view s, std::u32string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// pendingBlank stays false while the key is empty, so leading blanks vanish. It is written out
// only before a following character, so trailing blanks vanish too. For example, "  Ankara
// Merkez " gives "ankara merkez".
std::u32string NameKey(std::string_view text) {
  std::u32string key;
  bool pendingBlank = false;
  while (!text.empty()) {
    std::size_t len = 0;
    const char32_t c = Decode(text, len);
    text.remove_prefix(len);
    if (IsBlank(c)) {
      pendingBlank = !key.empty();
      continue;
    }
    // "i" followed by a combining dot is how some tools lower-case "İ".
    if (c == kCombiningDotAbove && !pendingBlank && !key.empty() && key.back() == U'i') continue;
    if (pendingBlank) key += U' ';
    pendingBlank = false;
    key += TurkishLower(c);
  }
  return key;
}

std::u32string PlainKey(std::u32string_view key) {
  std::u32string plain(key);
  for (char32_t& c : plain) c = PlainLetter(c);
  return plain;
}

// Only one row of the table is kept. Before row[j] is overwritten, diagonal holds the previous
// row's value at j - 1 and above holds its value at j. For example, "ankra" and "ankara" differ by
// one insertion, giving 1.
std::size_t EditDistance(std::u32string_view a, std::u32string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Malformed bytes decode to U+FFFD, which is not lower case. An empty text counts as upper case.
bool IsUpperCaseName(std::string_view text) {
  while (!text.empty()) {
    std::size_t len = 0;
    if (IsLowerLetter(Decode(text, len))) return false;
    text.remove_prefix(len);
  }
  return true;
}

// Exact matches win outright: when any item equals the name byte for byte, keys are not compared
// at all. A name of blanks only has an empty key and names nothing.
std::vector<std::size_t> ItemsNamed(std::span<const std::string_view> items,
                                    std::string_view name) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) found.push_back(i);
  if (!found.empty()) return found;
  const std::u32string key = NameKey(name);
  if (key.empty()) return found;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (NameKey(items[i]) == key) found.push_back(i);
  return found;
}

// Exactly one match is required; a second match returns none at once rather than picking either.
std::optional<std::size_t> ItemNamedPlainly(std::span<const std::string_view> items,
                                           std::string_view name) {
  const std::u32string plain = PlainKey(NameKey(name));
  if (plain.empty()) return std::nullopt;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (PlainKey(NameKey(items[i])) != plain) continue;
    if (found) return std::nullopt;  // two items: the name tells them not apart
    found = i;
  }
  return found;
}

std::optional<std::size_t> ItemBeginningWith(std::span<const std::string_view> items, std::string_view typed,
                                             std::size_t start) {
  const std::u32string key = NameKey(typed);
  if (key.empty() || items.empty()) return std::nullopt;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Taking (start + k) modulo the size visits each item once, beginning at start; a start past
    // the end wraps as well.
    const std::size_t at = (start + k) % items.size();
    if (StartsWith(NameKey(items[at]), key)) return at;
  }
  return std::nullopt;
}

// An item is kept when its plain distance is within tolerance. It is also kept, whatever its
// distance, when its plain key begins with the plain name (two or more letters) or contains it
// (three or more). For "ist" against "İSTANBUL", the plain distance of 5 exceeds tolerance 1, but
// the prefix rule keeps it with rank 1.
std::vector<std::size_t> CloseItems(std::span<const std::string_view> items, std::string_view name,
                                    std::size_t limit) {
  const std::u32string key = NameKey(name);
  const std::u32string plain = PlainKey(key);
  if (plain.empty()) return {};
  // A slip of one letter in four is a near miss.
  const std::size_t tolerance = std::max<std::size_t>(1, plain.size() / 4);

  // Candidates are sorted by rank, then by the distance between the unflattened keys, then by list
  // order. An item whose Turkish letters match those typed therefore comes first.
  struct Candidate {
    std::size_t rank, distance, index;
  };
  std::vector<Candidate> close;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::u32string itemKey = NameKey(items[i]);
    const std::u32string itemPlain = PlainKey(itemKey);
    // The tolerance is a quarter of the plain length, at least 1, so a name of 8 letters allows 2
    // edits.
    const std::size_t plainDistance = EditDistance(plain, itemPlain);
    std::size_t rank = plainDistance;
    if (plain.size() >= 2 && StartsWith(itemPlain, plain))
      rank = std::min<std::size_t>(rank, 1);
    else if (plain.size() >= 3 && itemPlain.find(plain) != std::u32string::npos)
      rank = std::min<std::size_t>(rank, 2);
    else if (plainDistance > tolerance)
      continue;
    close.push_back({rank, EditDistance(key, itemKey), i});
  }
  std::sort(close.begin(), close.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.rank, a.distance, a.index) < std::tie(b.rank, b.distance, b.index);
  });
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < close.size() && k < limit; ++k) out.push_back(close[k].index);
  return out;
}

// Attempts run in this order: an exact or key match (one match is Found, several are Ambiguous);
// then the plainly written month; then PROVINCE/PLACE for the district list; then near misses as
// NoItem. The split at a slash is tried only after the whole name matched no item.
ItemLookup FindItem(CellId list, std::string_view name) {
  const auto items = Info(list).items;
  ItemLookup found;
  found.candidates = ItemsNamed(items, name);
  if (found.candidates.size() == 1) {
    found.outcome = ItemLookup::Outcome::Found;
    found.item = found.candidates.front();
    return found;
  }
  if (found.candidates.size() > 1) {
    found.outcome = ItemLookup::Outcome::Ambiguous;
    return found;
  }
  if (list == cell::DesignMonth) {
    if (const auto month = ItemNamedPlainly(items, name)) {
      found.outcome = ItemLookup::Outcome::Found;
      found.item = *month;
      return found;
    }
  }
  // The name splits at the first separator; the place part may still contain more separators.
  if (const std::size_t slash = name.find(kProvinceSeparator);
      list == cell::District && slash != std::string_view::npos)
    return FindPlace(name.substr(0, slash), name.substr(slash + 1));
  found.outcome = ItemLookup::Outcome::NoItem;
  found.candidates = CloseItems(items, name, kCloseShown);
  return found;
}

ItemLookup FindPlace(std::string_view province, std::string_view place) {
  if (province.empty()) return FindItem(cell::District, place);
  const auto items = Info(cell::District).items;
  // Headers are the items that are their own province. Both vectors are built on the first call
  // and kept for the rest of the run, and the second holds views into the list's texts, so the
  // district list must not change afterwards.
  static const std::vector<std::size_t> headerPositions = [&] {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (data::DistrictProvince(i) == i) positions.push_back(i);
    return positions;
  }();
  static const std::vector<std::string_view> headers = [&] {
    std::vector<std::string_view> texts;
    for (const std::size_t i : headerPositions) texts.push_back(items[i]);
    return texts;
  }();
  // shift turns positions counted among the headers, or within a block, back into positions in the
  // whole list.
  const auto shift = [](const std::vector<std::size_t>& among, auto&& to) {
    std::vector<std::size_t> out;
    for (const std::size_t k : among) out.push_back(to(k));
    return out;
  };
  const auto toItems = [&](std::size_t k) { return headerPositions[k]; };

  ItemLookup found;
  found.province = province;
  found.place = place;
  const std::vector<std::size_t> provinces = ItemsNamed(headers, province);
  if (provinces.empty()) {
    found.outcome = ItemLookup::Outcome::NoProvince;
    found.candidates = shift(CloseItems(headers, province, kCloseShown), toItems);
    return found;
  }
  if (provinces.size() > 1) {
    found.outcome = ItemLookup::Outcome::AmbiguousProvince;
    found.candidates = shift(provinces, toItems);
    return found;
  }
  const std::size_t header = headerPositions[provinces.front()];
  // A province's block is its header plus the items directly after it whose province is that
  // header. The scan stops at the first item that is not.
  std::size_t end = header + 1;
  while (end < items.size() && data::DistrictProvince(end) == header) ++end;
  const auto block = items.subspan(header, end - header);
  const auto toBlock = [&](std::size_t k) { return header + k; };
  found.provinceItem = header;
  const std::vector<std::size_t> named = ItemsNamed(block, place);
  if (named.size() == 1) {
    found.outcome = ItemLookup::Outcome::Found;
    // Position 0 of the block is the header itself, so a place naming the province finds the
    // province's own entry.
    found.item = header + named.front();
  } else if (named.size() > 1) {
    found.outcome = ItemLookup::Outcome::AmbiguousInProvince;
    found.candidates = shift(named, toBlock);
  } else {
    found.outcome = ItemLookup::Outcome::NotInProvince;
    found.candidates = shift(CloseItems(block, place, kCloseShown), toBlock);
  }
  return found;
}

bool IsListCell(CellId id) { return Info(id).kind == CellKind::List; }

}  // namespace gh::session
