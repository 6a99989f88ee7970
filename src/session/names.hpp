// Finding a list item by the name a person writes on the command line.
//
// A name stands for an item when it is the item's text exactly, or else when
// the two agree after dropping blanks at both ends, making inner runs of
// blanks one blank and folding letter case the Turkish way ("I" is the
// capital of "ı", "İ" the capital of "i"): "ankara", " Ankara " and "ANKARA"
// all name "ANKARA", while "ISPARTA" names "ISPARTA" and not "İSPARTA".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/cells.hpp"

namespace gh::session {

// The text as a search key, as code points: blanks at both ends dropped,
// inner runs of blanks made one, letters in Turkish lower case. `text` must
// be valid UTF-8.
std::u32string NameKey(std::string_view text);

// A key with the Turkish letters written as the Latin letters they are
// built on ("ş" as "s", "ı" as "i"), as a person without a Turkish keyboard
// writes them. Used only to rank near misses, never to accept a name.
std::u32string PlainKey(std::u32string_view key);

// Levenshtein distance between two code point strings.
std::size_t EditDistance(std::u32string_view a, std::u32string_view b);

// True when the text holds no lower-case letter (the province headers of the
// district list are written so; its districts are not).
bool IsUpperCaseName(std::string_view text);

// The positions of the items that `name` names: those whose text equals it
// exactly, or when there are none, those whose key equals its key. More than
// one position means the name is ambiguous; none means it names no item.
std::vector<std::size_t> ItemsNamed(std::span<const std::string_view> items, std::string_view name);

// The one item whose key agrees with the key of `name` when the Turkish
// letters of both are written plain ("agustos", "SUBAT", "eylul" name
// AĞUSTOS, ŞUBAT, EYLÜL), or none when no item or more than one agrees.
// The fallback of FindItem for the design month, after ItemsNamed found
// nothing.
std::optional<std::size_t> ItemNamedPlainly(std::span<const std::string_view> items,
                                           std::string_view name);

// The type-ahead of an open list: the first item, from position `start` on
// and wrapping round, whose key begins with the key of `typed` (letter case
// folded the Turkish way, so "i" finds "İSTANBUL" and not "IĞDIR"; blanks at
// the item's start ignored), or none.
std::optional<std::size_t> ItemBeginningWith(std::span<const std::string_view> items, std::string_view typed,
                                             std::size_t start);

// At most `limit` positions of items that come close to `name`, closest
// first: a few letters apart (Turkish letters may be written plain), or
// beginning with or containing what was written.
std::vector<std::size_t> CloseItems(std::span<const std::string_view> items, std::string_view name,
                                    std::size_t limit);

// How a name written for an item of a list was found, or why none was.
// The front ends word the outcome each in its own language.
struct ItemLookup {
  enum class Outcome : std::uint8_t {
    Found,                // `item`
    NoItem,               // candidates: the items close to the name
    Ambiguous,            // candidates: the items the name names
    NoProvince,           // PROVINCE is no header; candidates: the headers close to it
    AmbiguousProvince,    // candidates: the headers PROVINCE names
    NotInProvince,        // PLACE is not in the province's block; candidates: close ones in it
    AmbiguousInProvince,  // candidates: the places of the block PLACE names
  };
  Outcome outcome = Outcome::NoItem;
  std::size_t item = 0;
  std::vector<std::size_t> candidates;  // item positions in the list
  std::string_view province, place;     // the parts of PROVINCE/PLACE, when given so
  std::size_t provinceItem = 0;         // the header, for NotInProvince and AmbiguousInProvince
};

// How many close items a lookup offers at most.
inline constexpr std::size_t kCloseShown = 8;
inline constexpr char kProvinceSeparator = '/';

// The one item of `list` that `name` names (ItemsNamed). A month that
// names no item may have its Turkish letters written plain
// (ItemNamedPlainly); the other lists keep to ItemsNamed, where "ISTANBUL"
// is not "İSTANBUL" (Turkish case). A name of the
// District list that names no item may be written PROVINCE/PLACE: then it
// is looked up as FindPlace does.
ItemLookup FindItem(CellId list, std::string_view name);

// A place of the District list under a province: PLACE among the
// province's block, its header (the province's own entry) included. With
// no province, PLACE is looked up as FindItem does.
ItemLookup FindPlace(std::string_view province, std::string_view place);

// The cells `choose` takes (the other actions take IsInputCell's).
bool IsListCell(CellId id);

}  // namespace gh::session
