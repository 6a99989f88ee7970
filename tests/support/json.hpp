// A strict JSON reader for the tests and fuzz targets of the scripting tool:
// whatever the tool prints must pass it. Raw bytes in strings must be
// well-formed UTF-8, escapes and numbers as RFC 8259 has them, nesting at
// most 64 deep.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gh::test {

// Declared ahead because Json::Object is a vector of JsonMember, which is completed only after
// Json.
struct JsonMember;

struct Json {
  using Array = std::vector<Json>;
  using Object = std::vector<JsonMember>;  // in the order of the text
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  bool IsArray() const { return std::holds_alternative<Array>(value); }
  bool IsObject() const { return std::holds_alternative<Object>(value); }
  // These accessors throw std::bad_variant_access when the value holds another type, so callers
  // test with the Is functions first.
  const std::string& Str() const { return std::get<std::string>(value); }
  double Num() const { return std::get<double>(value); }
  const Array& Arr() const { return std::get<Array>(value); }
  const Object& Obj() const { return std::get<Object>(value); }
  // The value of member `key` of an object: nullptr, or null, when there
  // is none.
  const Json* Find(std::string_view key) const;
  // A missing key or a non-object yields a reference to a single static null value, so lookups can
  // be chained: j["a"]["b"].
  const Json& operator[](std::string_view key) const;
};

// A name and its value (`first` and `second`, as a pair has them).
struct JsonMember {
  std::string first;
  Json second;
};

// Scans linearly, so with duplicate keys the first one in the text wins.
inline const Json* Json::Find(std::string_view key) const {
  if (!std::holds_alternative<Object>(value)) return nullptr;
  for (const auto& [k, v] : Obj())
    if (k == key) return &v;
  return nullptr;
}

inline const Json& Json::operator[](std::string_view key) const {
  static const Json kNull;
  const Json* v = Find(key);
  return v ? *v : kNull;
}

class JsonReader {
 public:
  // The text must be exactly one value with only whitespace around it, so "1 2" is rejected.
  static std::optional<Json> Parse(std::string_view text) {
    JsonReader r(text);
    Json v;
    if (!r.Value(v, 0)) return std::nullopt;
    r.Space();
    if (r.pos_ != text.size()) return std::nullopt;
    return v;
  }

 private:
  explicit JsonReader(std::string_view t) : t_(t) {}
  // Only the four whitespace characters of the JSON grammar are skipped.
  void Space() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
  }
  bool Eat(char c) {
    Space();
    if (pos_ < t_.size() && t_[pos_] == c) return ++pos_, true;
    return false;
  }
  // Does not skip whitespace itself. substr clamps at the end of the text, so a short tail simply
  // fails to match.
  bool Literal(std::string_view word) {
    if (t_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool Value(Json& v, int depth) {
    // The top value is at depth 0, so a value inside more than 64 containers is rejected.
    if (depth > 64) return false;
    Space();
    if (pos_ >= t_.size()) return false;
    const char c = t_[pos_];
    if (c == '{') {
      ++pos_;
      Json::Object obj;
      if (!Eat('}')) {
        do {
          // String requires the quote at pos_ and skips no whitespace on its own.
          Space();
          std::string key;
          if (!String(key) || !Eat(':')) return false;
          Json item;
          if (!Value(item, depth + 1)) return false;
          obj.push_back({std::move(key), std::move(item)});
        } while (Eat(','));
        if (!Eat('}')) return false;
      }
      v.value = std::move(obj);
      return true;
    }
    if (c == '[') {
      ++pos_;
      Json::Array arr;
      if (!Eat(']')) {
        do {
          Json item;
          if (!Value(item, depth + 1)) return false;
          arr.push_back(std::move(item));
        } while (Eat(','));
        if (!Eat(']')) return false;
      }
      v.value = std::move(arr);
      return true;
    }
    if (c == '"') {
      std::string s;
      if (!String(s)) return false;
      v.value = std::move(s);
      return true;
    }
    if (Literal("true")) return v.value = true, true;
    if (Literal("false")) return v.value = false, true;
    if (Literal("null")) return v.value = nullptr, true;
    // Any other leading character reaches Number, which rejects it.
    return Number(v);
  }
  // Follows the JSON grammar: an optional '-', then a single 0 or a run of digits, with no '+'.
  // "01" is read as 0, and the leftover "1" then fails the caller.
  bool Number(Json& v) {
    const std::size_t start = pos_;
    auto digits = [&] {
      const std::size_t s = pos_;
      while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
      return pos_ - s;
    };
    if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
    if (pos_ < t_.size() && t_[pos_] == '0') {
      ++pos_;
    } else if (digits() == 0) {
      return false;
    }
    if (pos_ < t_.size() && t_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return false;
    }
    if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
      if (digits() == 0) return false;
    }
    // Only the matched slice goes to strtod. Out-of-range exponents give the results strtod gives,
    // such as infinity for "1e999".
    v.value = std::strtod(std::string(t_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }
  // Writes cp as 1 to 4 UTF-8 bytes. Paired surrogates reach here decoded, so cp is at most
  // 0x10FFFF.
  static void Encode(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Reads exactly four hex digits, in either case.
  bool Hex4(std::uint32_t& cp) {
    if (pos_ + 4 > t_.size()) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = t_[pos_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') cp |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') cp |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') cp |= static_cast<std::uint32_t>(h - 'A' + 10);
      else return false;
    }
    return true;
  }
  // A raw multi-byte sequence must be well-formed UTF-8.
  bool Utf8(std::string& out) {
    const auto b0 = static_cast<unsigned char>(t_[pos_]);
    // The lead byte sets the length. Bytes 0x80–0xBF get 0 and are rejected, as are the overlong
    // leads C0 and C1 and any lead above F4.
    int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || b0 < 0xC2 || b0 > 0xF4 || pos_ + static_cast<std::size_t>(len) > t_.size()) return false;
    // This keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
    std::uint32_t cp = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
      const auto b = static_cast<unsigned char>(t_[pos_ + static_cast<std::size_t>(i)]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms. For example, E0 80 80 decodes to 0, below the 0x800 minimum for
    // three bytes.
    const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // A valid sequence is copied as raw bytes, not re-encoded.
    out.append(t_.substr(pos_, static_cast<std::size_t>(len)));
    pos_ += static_cast<std::size_t>(len);
    return true;
  }
  bool String(std::string& out) {
    if (pos_ >= t_.size() || t_[pos_] != '"') return false;
    ++pos_;
    while (pos_ < t_.size()) {
      const auto c = static_cast<unsigned char>(t_[pos_]);
      if (c == '"') return ++pos_, true;
      // Raw control characters must be escaped.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!Utf8(out)) return false;
        continue;
      }
      ++pos_;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= t_.size()) return false;
      const char e = t_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t lo = 0;
            if (!Literal("\\u") || !Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          Encode(out, cp);
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // This is a view into the caller's text, used only within one Parse call.
  std::string_view t_;
  std::size_t pos_ = 0;
};

}  // namespace gh::test
