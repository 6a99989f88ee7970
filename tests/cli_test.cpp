// The scripting tool, run as a separate process on scripts written to a
// temporary directory.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "sheet/value_text.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::test::Lines;
using gh::test::RunTool;
using gh::test::TempDir;
using gh::test::ToolRun;

// ---------------------------------------------------------------------------
// Running the tool

ToolRun RunScript(const std::string& script, const std::string& mode = {}) {
  return RunTool(mode.empty() ? std::vector<std::string>{} : std::vector<std::string>{mode}, script);
}


// ---------------------------------------------------------------------------
// A strict JSON reader: whatever the tool prints must pass it.

struct Json {
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  const std::string& Str() const { return std::get<std::string>(value); }
  double Num() const { return std::get<double>(value); }
  const Array& Arr() const { return std::get<Array>(value); }
  const Object& Obj() const { return std::get<Object>(value); }
  const Json* Find(std::string_view key) const {
    if (!std::holds_alternative<Object>(value)) return nullptr;
    for (const auto& [k, v] : Obj())
      if (k == key) return &v;
    return nullptr;
  }
  const Json& operator[](std::string_view key) const {
    static const Json kNull;
    const Json* v = Find(key);
    return v ? *v : kNull;
  }
};

class JsonReader {
 public:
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
  void Space() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
  }
  bool Eat(char c) {
    Space();
    if (pos_ < t_.size() && t_[pos_] == c) return ++pos_, true;
    return false;
  }
  bool Literal(std::string_view word) {
    if (t_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool Value(Json& v, int depth) {
    if (depth > 64) return false;
    Space();
    if (pos_ >= t_.size()) return false;
    const char c = t_[pos_];
    if (c == '{') {
      ++pos_;
      Json::Object obj;
      if (!Eat('}')) {
        do {
          Space();
          std::string key;
          if (!String(key) || !Eat(':')) return false;
          Json item;
          if (!Value(item, depth + 1)) return false;
          obj.emplace_back(std::move(key), std::move(item));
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
    return Number(v);
  }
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
    v.value = std::strtod(std::string(t_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }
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
    int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || b0 < 0xC2 || b0 > 0xF4 || pos_ + static_cast<std::size_t>(len) > t_.size()) return false;
    std::uint32_t cp = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
      const auto b = static_cast<unsigned char>(t_[pos_ + static_cast<std::size_t>(i)]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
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
    return false;
  }

  std::string_view t_;
  std::size_t pos_ = 0;
};

Json ParseJson(const std::string& text) {
  auto v = JsonReader::Parse(text);
  if (!v) {
    ADD_FAILURE() << "not valid JSON: " << text.substr(0, 300);
    return {};
  }
  return *v;
}

// The trace as short readable lines: "user Edit4 4", "write Edit42 12",
// "message occupancy TEXT", "focus Edit5", "final".
std::vector<std::string> TraceEvents(const std::string& out) {
  std::vector<std::string> events;
  for (const std::string& line : Lines(out)) {
    const Json e = ParseJson(line);
    const std::string& kind = e["event"].Str();
    if (kind == "user" || kind == "write")
      events.push_back(kind + " " + e["cell"].Str() + " " + e["text"].Str());
    else if (kind == "message")
      events.push_back("message " + e["kind"].Str() + " " + e["text"].Str());
    else if (kind == "focus")
      events.push_back("focus " + e["cell"].Str());
    else
      events.push_back(kind);
  }
  return events;
}

// The events that follow the first event equal to `from` (inclusive).
std::vector<std::string> From(const std::vector<std::string>& events, const std::string& from) {
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i] == from) return {events.begin() + static_cast<std::ptrdiff_t>(i), events.end()};
  ADD_FAILURE() << "no event " << from;
  return {};
}

std::string Edit(int n) { return "Edit" + std::to_string(n); }

constexpr std::string_view kOccupancyMessage = "Lütfen 0-1 arası bir değer giriniz";
constexpr std::string_view kTemperatureMessage = "Lütfen 35 ile 100 arası bir değer giriniz";

// ---------------------------------------------------------------------------
// Refusal of malformed scripts

struct RefusedScript {
  const char* what;
  std::string script;
  int line;
};

TEST(CliRefusal, MalformedScriptIsRefusedBeforeAnyAction) {
  using namespace std::string_literals;
  // The first line is a valid action: under --trace it would print an event
  // at once if anything ran before the whole script was checked.
  const std::string ok = "set Edit3 3\n";
  const std::vector<RefusedScript> cases = {
      {"unknown action", ok + "fly Edit3\n", 2},
      {"actions are lower case", ok + "Set Edit3 4\n", 2},
      {"unknown cell", ok + "set Edit999 4\n", 2},
      {"cell names keep their case", ok + "set edit3 4\n", 2},
      {"COMBOBOX2 is not ComboBox2", ok + "choose ComboBox2 0\n", 2},
      {"set on a computed cell", ok + "set Edit42 5\n", 2},
      {"type on a computed cell", ok + "type Edit168 1\n", 2},
      {"erase on a computed cell", ok + "erase Edit1\n", 2},
      {"leave on a computed cell", ok + "leave Edit126\n", 2},
      {"choose on an edit cell", ok + "choose Edit3 0\n", 2},
      {"index past the last month", ok + "choose ComboBox3 12\n", 2},
      {"index past the last model", ok + "choose ComboBox1 18\n", 2},
      {"index past the last province", ok + "choose COMBOBOX2 81\n", 2},
      {"index past the last place", ok + "choose ComboBox5 932\n", 2},
      {"huge index", ok + "choose ComboBox3 99999999999999999999999999\n", 2},
      {"negative index", ok + "choose ComboBox3 -1\n", 2},
      {"index with a sign", ok + "choose ComboBox3 +1\n", 2},
      {"index with decimals", ok + "choose ComboBox3 1,0\n", 2},
      {"index not a number", ok + "choose ComboBox3 OCAK\n", 2},
      {"missing index", ok + "choose ComboBox3\n", 2},
      {"missing cell of choose", ok + "choose\n", 2},
      {"missing cell of set", ok + "set\n", 2},
      {"missing cell of type", ok + "type \n", 2},
      {"missing cell of leave", ok + "leave\n", 2},
      {"presses not a number", ok + "erase Edit3 two\n", 2},
      {"negative presses", ok + "erase Edit3 -1\n", 2},
      {"extra argument of erase", ok + "erase Edit3 1 1\n", 2},
      {"extra argument of choose", ok + "choose ComboBox3 1 2\n", 2},
      {"extra argument of leave", ok + "leave Edit5 Edit3\n", 2},
      {"argument of activate", ok + "activate now\n", 2},
      {"line count includes blank and comment lines", "# sizing\n\n" + ok + "\nerase\n", 5},
      {"the first faulty line is named", ok + "fly\nfly\n", 2},
      {"faulty last line without newline", ok + ok + "leave Edit42", 3},
      {"NUL byte in a text", ok + "set Edit3 4\0" "5\n"s, 2},
      {"NUL byte in a comment", "#\0\n"s + ok, 1},
      {"stray continuation byte", ok + "set Edit3 \x80\n", 2},
      {"byte FF", ok + "set Edit3 \xff\n", 2},
      {"overlong slash", ok + "set Edit3 \xc0\xaf\n", 2},
      {"overlong three-byte form", ok + "set Edit3 \xe0\x80\xaf\n", 2},
      {"UTF-16 surrogate", ok + "set Edit3 \xed\xa0\x80\n", 2},
      {"beyond U+10FFFF", ok + "set Edit3 \xf4\x90\x80\x80\n", 2},
      {"truncated sequence at line end", ok + "type Edit3 \xc5\n", 2},
      {"Latin-1 letter in a comment", ok + "# \xfe\n", 2},
      {"invalid UTF-8 in the action", ok + "s\xe9t Edit3 1\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunScript(c.script, "--trace");
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "") << "an action ran before the script was refused";
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("line " + std::to_string(c.line) + ":"), std::string::npos) << lines[0];
  }
}

TEST(CliRefusal, MessageSaysWhatIsWrong) {
  struct Case {
    std::string script;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"fly Edit3\n", "unknown action \"fly\""},
      {"set Edit999 1\n", "unknown cell \"Edit999\""},
      {"set Edit42 1\n", "Edit42 is a computed cell"},
      {"choose Edit3 1\n", "Edit3 is not a list cell"},
      {"choose ComboBox3 12\n", "ComboBox3 has 12 items (0 to 11)"},
      {"choose ComboBox3\n", "missing INDEX"},
      {"set Edit3 \xff\n", "invalid UTF-8"},
      {std::string("set Edit3 a\0b\n", 14), "NUL byte"},
  };
  for (const auto& c : cases) {
    const ToolRun r = RunScript(c.script);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(CliRefusal, LongOffendingWordIsShortenedInTheMessage) {
  const ToolRun r = RunScript("set " + std::string(100000, 'X') + " 1\n");
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(Lines(r.err).size(), 1u);
  EXPECT_LT(r.err.size(), 300u);
}

TEST(CliArguments, BadArgumentsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--json", "--trace"},
      {"--trace", "--trace"},
      {"--bogus"},
      {"-x"},
      {"a.txt", "b.txt"},
      {"/nonexistent/script.txt"},
      {"--list-items"},
      {"--list-items", "Edit3"},
      {"--list-items", "NoSuchCell"},
      {"--list-items", "ComboBox3", "extra"},
      {"--json", "--list-items", "ComboBox3"},
      {"--help", "extra"},
  };
  for (const auto& args : cases) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.exit, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err, "") << args[0];
  }
}

TEST(CliArguments, HelpAndVersion) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exit, 0);
  for (const char* word : {"--json", "--trace", "--list-items", "choose CELL INDEX", "erase CELL [N]"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.exit, 0);
  const auto lines = Lines(version.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("gunes-hesap-cli ", 0), 0u);
  EXPECT_GT(lines[0].size(), std::string_view("gunes-hesap-cli ").size());
}

// ---------------------------------------------------------------------------
// Script syntax that is accepted

TEST(CliScript, TextIsEverythingAfterTheBlankThatFollowsTheCell) {
  struct Case {
    const char* what;
    std::string script;
    std::string cell;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"leading and trailing blanks kept", "set Edit3  3 \n", "Edit3", " 3 "},
      {"blanks between action and cell", "set   Edit3 3\n", "Edit3", "3"},
      {"empty text after the blank", "set Edit3 4\nset Edit3 \n", "Edit3", ""},
      {"no blank after the cell", "set Edit3 4\nset Edit3\n", "Edit3", ""},
      {"CR of a CR LF line end dropped", "set Edit3 3\r\n", "Edit3", "3"},
      {"last line without newline", "set Edit3 3", "Edit3", "3"},
      {"quotes and backslashes", "set Edit3 a\"b\\c\n", "Edit3", "a\"b\\c"},
      {"tab inside the text", "set Edit3 \t1\t\n", "Edit3", "\t1\t"},
      {"Turkish letters", "set Edit3 ĞÜŞİÖÇ ığüşöç\n", "Edit3", "ĞÜŞİÖÇ ığüşöç"},
      {"comments and blank lines skipped", "# x\n\n   \n  # y\nset Edit3 3\n", "Edit3", "3"},
      {"byte order mark at the start", "\xEF\xBB\xBFset Edit3 3\n", "Edit3", "3"},
      {"type appends code points", "set Edit3 a\ntype Edit3 ğ€😀\n", "Edit3", "ağ€😀"},
      {"erase removes code points", "set Edit3 1ğ€😀\nerase Edit3 3\n", "Edit3", "1"},
      {"erase defaults to one press", "set Edit3 12\nerase Edit3\n", "Edit3", "1"},
      {"erase of zero presses", "set Edit3 12\nerase Edit3 0\n", "Edit3", "12"},
      {"erase beyond the text", "set Edit3 12\nerase Edit3 99999999999999999999999\n", "Edit3", ""},
      {"typing into a list cell", "type ComboBox3 OC\n", "ComboBox3", "OC"},
      {"choose a month", "choose ComboBox3 11\n", "ComboBox3", "ARALIK"},
      {"choose with leading zeros", "choose ComboBox3 007\n", "ComboBox3", "AĞUSTOS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunScript(c.script, "--json");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ParseJson(r.out)["cells"][c.cell].Str(), c.text);
  }
}

TEST(CliScript, SelectedPositionFollowsChooseAndTyping) {
  const ToolRun chosen = RunScript("choose ComboBox3 4\n", "--json");
  EXPECT_EQ(ParseJson(chosen.out)["selected"]["ComboBox3"].Num(), 4);
  const ToolRun typed = RunScript("choose ComboBox3 4\ntype ComboBox3 x\n", "--json");
  EXPECT_EQ(ParseJson(typed.out)["selected"]["ComboBox3"].Num(), -1);
  const ToolRun set = RunScript("choose ComboBox3 4\nset ComboBox3 MAYIS\n", "--json");
  EXPECT_EQ(ParseJson(set.out)["selected"]["ComboBox3"].Num(), 4) << "an equal text changes nothing";
}

// ---------------------------------------------------------------------------
// Outputs

TEST(CliOutput, JsonHasEveryCellTheFourSelectionsAndTheMessages) {
  const ToolRun r = RunScript("set Edit4 45\nset Edit3 abc\nchoose ComboBox3 2\nleave Edit5\n", "--json");
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Json j = ParseJson(r.out);
  ASSERT_EQ(j.Obj().size(), 3u);
  EXPECT_EQ(j.Obj()[0].first, "cells");
  EXPECT_EQ(j.Obj()[1].first, "selected");
  EXPECT_EQ(j.Obj()[2].first, "messages");

  const auto& cells = j["cells"].Obj();
  ASSERT_EQ(cells.size(), 163u);
  for (const auto& [name, text] : cells) EXPECT_TRUE(text.IsString()) << name;
  EXPECT_EQ(j["cells"]["Edit3"].Str(), "abc");
  EXPECT_EQ(j["cells"]["ComboBox3"].Str(), "MART");
  EXPECT_EQ(j["cells"]["Edit30"].Str(), "1");
  EXPECT_EQ(j["cells"]["Edit42"].Str(), "");
  for (const char* name : {"Edit1", "Edit168", "Edit128", "Edit160", "Edit163", "COMBOBOX2", "ComboBox5"})
    EXPECT_NE(j["cells"].Find(name), nullptr) << name;

  const auto& selected = j["selected"].Obj();
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_EQ(selected[0].first, "ComboBox1");
  EXPECT_EQ(selected[1].first, "COMBOBOX2");
  EXPECT_EQ(selected[2].first, "ComboBox3");
  EXPECT_EQ(selected[3].first, "ComboBox5");
  EXPECT_EQ(j["selected"]["ComboBox1"].Num(), -1);
  EXPECT_EQ(j["selected"]["ComboBox3"].Num(), 2);

  // "abc" persons: one conversion failure quoting the text; then the empty
  // desired temperature fails the temperature check's conversion.
  const auto& messages = j["messages"].Arr();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["kind"].Str(), "conversion");
  EXPECT_NE(messages[0]["text"].Str().find("abc"), std::string::npos);
  EXPECT_EQ(messages[1]["kind"].Str(), "conversion");
}

TEST(CliOutput, DefaultShowsTheSheetAndMessagesOnStandardError) {
  const ToolRun r = RunScript(
      "choose COMBOBOX2 0\nset Edit5 45\nset Edit3 3\nset Edit4 45\nset Edit41 0,5\n"
      "set Edit5 20\nleave Edit5\n");
  ASSERT_EQ(r.exit, 0);
  EXPECT_EQ(r.err, "temperature: " + std::string(kTemperatureMessage) + "\n");
  for (const char* text :
       {"KOLLEKTÖR   TİPİ", "ŞEHİR", "ADANA", "KİŞİ SAYISI", "BİRİM SU TÜKETİMİ (lt)",
        "İSTENİLEN SU SICAKLIĞI (°C)", "HESAP YAPILAN AY", "ADET", "VERİM", "TOPLAM NET ALAN",
        "İL/İLÇE", "ANTİFİRİZ ORAN %", "AYLAR", "BİR KOLLEKTÖRÜN ÜRETTİĞİ",
        "SİSTEMİN TOPLAM ÜRETTİĞİ", "(kcal/gün)", "TOPLAM", "DEPOLAMA HACMİ (m³)",
        "POMPA DEBİSİ (m³/saat)", "ANA GİDİŞ-DÖNÜŞ BORU ÇAPI"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;

  // Each month row starts with its name and shows its figures in window
  // order: mains temperature, solar energy, occupancy, daily water.
  const auto lines = Lines(r.out);
  auto row = [&](std::string_view month) -> std::string {
    for (const auto& l : lines)
      if (l.rfind(std::string(month) + " ", 0) == 0) return l;
    return {};
  };
  const auto columnsOf = [](const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  };
  const auto january = columnsOf(row("OCAK"));
  ASSERT_GE(january.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(january.begin(), january.begin() + 5),
            (std::vector<std::string>{"OCAK", "14,5", "1806", "1", "135"}));
  const auto december = columnsOf(row("ARALIK"));
  ASSERT_GE(december.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(december.begin(), december.begin() + 5),
            (std::vector<std::string>{"ARALIK", "17,4", "1574", "0,5", "68"}));
  EXPECT_NE(row("AĞUSTOS").find(" 29 "), std::string::npos);
}

TEST(CliOutput, DefaultShowsControlCharactersEscaped) {
  const ToolRun r = RunScript("set Edit3 a\tb\x1b[2J\n");
  ASSERT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("a\\tb\\x1B[2J"), std::string::npos);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

// Typing "45" into UnitConsumption with Persons "3", ADANA chosen and the
// desired temperature 45: the demand rule runs for "4" and then for "45";
// each month's DailyWater write runs that month's required-energy rule before
// the next month is written.
TEST(CliTrace, TypingUnitConsumptionWritesMonthByMonth) {
  const ToolRun r = RunScript("choose COMBOBOX2 0\nset Edit5 45\nset Edit3 3\ntype Edit4 45\n", "--trace");
  ASSERT_EQ(r.exit, 0) << r.err;
  const auto events = TraceEvents(r.out);
  const Json final = ParseJson(Lines(r.out).back());

  std::vector<std::string> expected;
  for (const char* typed : {"4", "45"}) {
    expected.push_back(std::string("user Edit4 ") + typed);
    const gh::Real daily = 3 * gh::ParseNumber(typed);
    for (int m = 1; m <= 12; ++m) {
      const gh::Real mains = gh::ParseNumber(final["cells"][Edit(5 + m)].Str());
      expected.push_back("write " + Edit(41 + m) + " " + gh::FormatNumber(daily));
      expected.push_back("write " + Edit(53 + m) + " " +
                         gh::FormatNumber(gh::RoundHalfEven(daily * (45 - mains))));
    }
  }
  expected.push_back("final");
  EXPECT_EQ(From(events, "user Edit4 4"), expected);
  // The ADANA figures the issue names: January 135 × 30,5 = 4117,5 → "4118".
  EXPECT_EQ(final["cells"]["Edit54"].Str(), "4118");
  EXPECT_EQ(final["cells"]["Edit42"].Str(), "135");
}

TEST(CliTrace, TypingWithoutDesiredTemperatureWritesOnlyDailyWater) {
  const ToolRun r = RunScript("set Edit3 3\ntype Edit4 45\n", "--trace");
  ASSERT_EQ(r.exit, 0);
  std::vector<std::string> expected{"user Edit3 3", "user Edit4 4"};
  for (int m = 1; m <= 12; ++m) expected.push_back("write " + Edit(41 + m) + " 12");
  expected.push_back("user Edit4 45");
  for (int m = 1; m <= 12; ++m) expected.push_back("write " + Edit(41 + m) + " 135");
  expected.push_back("final");
  EXPECT_EQ(TraceEvents(r.out), expected);
}

TEST(CliTrace, MessagesAndFocusStandWhereTheyHappen) {
  struct Case {
    const char* what;
    std::string script;
    std::string from;
    std::vector<std::string> events;
  };
  const std::string occupancy = "message occupancy " + std::string(kOccupancyMessage);
  const std::string temperature = "message temperature " + std::string(kTemperatureMessage);
  const std::vector<Case> cases = {
      {"October computes with the rejected ratio first",
       "set Edit3 3\nset Edit4 45\nset Edit39 2\n",
       "user Edit39 2",
       {"user Edit39 2", "write Edit51 270", occupancy, "write Edit39 1", "write Edit51 135", "final"}},
      {"March resets before it computes",
       "set Edit3 3\nset Edit4 45\nset Edit32 2\n",
       "user Edit32 2",
       {"user Edit32 2", occupancy, "write Edit32 1", "final"}},
      {"typing goes on from the text the rule left",
       "set Edit3 3\nset Edit4 45\ntype Edit32 25\n",
       "user Edit32 12",
       {"user Edit32 12", occupancy, "write Edit32 1", "user Edit32 15", occupancy, "write Edit32 1", "final"}},
      {"temperature check puts the focus back",
       "set Edit5 34,9\nleave Edit5\nleave Edit3\nset Edit5 35\nleave Edit5\n",
       "user Edit5 34,9",
       {"user Edit5 34,9", temperature, "focus Edit5", "user Edit5 35", "final"}},
      {"choose reports also an unchanged item",
       "choose ComboBox3 0\nchoose ComboBox3 0\n",
       "user ComboBox3 OCAK",
       {"user ComboBox3 OCAK", "user ComboBox3 OCAK", "final"}},
      {"equal set and presses on an empty text report nothing",
       "set Edit3 1\nset Edit3 1\nerase Edit3 5\ntype Edit3 \n",
       "user Edit3 1",
       {"user Edit3 1", "user Edit3 ", "final"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunScript(c.script, "--trace");
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(From(TraceEvents(r.out), c.from), c.events);
  }
}

TEST(CliTrace, FinalEventCarriesCellsAndSelections) {
  const ToolRun r = RunScript("choose ComboBox3 1\n", "--trace");
  const Json final = ParseJson(Lines(r.out).back());
  EXPECT_EQ(final["event"].Str(), "final");
  EXPECT_EQ(final["cells"].Obj().size(), 163u);
  EXPECT_EQ(final["cells"]["ComboBox3"].Str(), "ŞUBAT");
  EXPECT_EQ(final["selected"]["ComboBox3"].Num(), 1);
  EXPECT_EQ(final.Find("messages"), nullptr);
}

// ---------------------------------------------------------------------------
// List items

TEST(CliListItems, ProvincesInStoredOrder) {
  const ToolRun r = RunTool({"--list-items", "COMBOBOX2"});
  ASSERT_EQ(r.exit, 0);
  const auto items = Lines(r.out);
  ASSERT_EQ(items.size(), 81u);
  EXPECT_EQ(items[0], "ADANA");
  EXPECT_EQ(items[3], "AĞRI");
  EXPECT_EQ(items[6], "ANKARA");
  EXPECT_EQ(items[30], "ERZURUM");
  EXPECT_EQ(items[41], "İZMİR");
  EXPECT_EQ(items[80], "ZONGULDAK");
}

TEST(CliListItems, PlacesKeepTheirBlanks) {
  const ToolRun r = RunTool({"--list-items", "ComboBox5"});
  ASSERT_EQ(r.exit, 0);
  const auto items = Lines(r.out);
  ASSERT_EQ(items.size(), 932u);
  const std::vector<std::pair<std::size_t, std::string>> telling = {
      {0, "ADANA"},        {9, "Saimbeylı"},   {306, "EDİRNE "},  {404, " HATAY"},
      {590, "KOCAELİ - İZMİT"}, {894, "VAN"}, {895, " Bahçesaray "}, {897, " Çaldıran  "},
      {901, "  Gevaş"},    {905, " Özalp "},   {926, "ZONGULDAK"}};
  for (const auto& [index, text] : telling) EXPECT_EQ(items[index], text) << index;
}

TEST(CliListItems, ModelsAndMonths) {
  const auto months = Lines(RunTool({"--list-items", "ComboBox3"}).out);
  EXPECT_EQ(months, (std::vector<std::string>{"OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
                                              "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"}));
  EXPECT_EQ(Lines(RunTool({"--list-items", "ComboBox1"}).out).size(), 18u);
}

// ---------------------------------------------------------------------------
// Hostile input

TEST(CliHostile, PastedMegabyteTextsRunAndStayValidJson) {
  std::string script = "set Edit3 3\nset Edit4 45\n";
  // Every "…7" is out of range: 2000 range messages, each resetting to "1".
  script += "type Edit31 " + std::string(2000, '7') + "\n";
  script += "erase Edit31 1000\n";
  script += "set Edit3 " + std::string(1 << 20, '9') + "\n";       // too large a number
  script += "set Edit5 " + std::string(1 << 19, '\x01') + "\"\\\n";  // control characters
  script += "set Edit30 " + std::string((1 << 20) / 2, 'x') + "ş\n";
  script += "leave Edit5\n";
  const ToolRun r = RunScript(script, "--json");
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = ParseJson(r.out);
  EXPECT_EQ(j["cells"]["Edit3"].Str().size(), std::size_t{1} << 20);
  EXPECT_EQ(j["cells"]["Edit5"].Str(), std::string(1 << 19, '\x01') + "\"\\");
  EXPECT_EQ(j["cells"]["Edit31"].Str(), "");
  EXPECT_EQ(j["cells"]["Edit43"].Str(), "135");
  const auto& messages = j["messages"].Arr();
  ASSERT_EQ(messages.size(), 2000u + 3u);
  EXPECT_EQ(messages[1999]["kind"].Str(), "occupancy");
  for (std::size_t i = 2000; i < messages.size(); ++i) EXPECT_EQ(messages[i]["kind"].Str(), "conversion");
  EXPECT_EQ(messages[2000]["text"].Str().find(std::string(1000, '9')) != std::string::npos, true)
      << "the failure quotes the pasted text";
}

TEST(CliHostile, ManyActions) {
  std::string script;
  for (int i = 0; i < 100000; ++i) {
    script += "choose ComboBox3 " + std::to_string(i % 12) + "\n";
    if (i % 1000 == 0) script += "type Edit3 " + std::to_string(i) + "\n";
  }
  const ToolRun r = RunScript(script, "--json");
  ASSERT_EQ(r.exit, 0);
  EXPECT_EQ(ParseJson(r.out)["cells"]["ComboBox3"].Str(), "NİSAN");
}

// Random scripts of well-formed actions with random texts run to the end, and
// --json and --trace agree on the outcome; the same scripts with one faulty
// line are refused, naming that line.
TEST(CliHostile, RandomScripts) {
  std::mt19937 rng(20240611);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::vector<std::string> inputs = {"Edit3", "Edit4", "Edit5", "Edit30", "Edit35", "Edit39", "Edit41",
                                           "ComboBox1", "COMBOBOX2", "ComboBox3", "ComboBox5"};
  const std::vector<std::pair<std::string, std::size_t>> lists = {
      {"ComboBox1", 18}, {"COMBOBOX2", 81}, {"ComboBox3", 12}, {"ComboBox5", 932}};
  const std::vector<std::string> texts = {"", "3", "45", "0,5", "2", "-1", "1E4000", "abc", "ş", " 7 ", "0",
                                          "99999999999999999999", "1,5e-2", ",", "35", "100,5", "OCAK", "1.5"};
  const std::vector<std::string> faults = {"fly", "set Edit42 1", "choose ComboBox3 12", "erase Edit3 x",
                                           "leave", std::string("set Edit3 \0", 11), "set Edit3 \xC3(",
                                           "choose Edit3 0", "activate x"};
  auto randomText = [&] {
    std::string t = texts[below(texts.size())];
    for (std::size_t k = below(4); k > 0; --k) {
      switch (below(4)) {
        case 0: {
          const char c = static_cast<char>(1 + below(126));  // any ASCII but NUL and LF
          t += c == '\n' ? 'n' : c;
          break;
        }
        case 1: t += "\t\x1b\x7f"; break;
        case 2: t += "ğİ€😀"; break;
        default: t += texts[below(texts.size())];
      }
    }
    return t;
  };
  auto randomAction = [&] {
    switch (below(8)) {
      case 0: {
        const auto& [list, count] = lists[below(lists.size())];
        return "choose " + list + " " + std::to_string(below(count));
      }
      case 1: return "erase " + inputs[below(inputs.size())] + " " + std::to_string(below(4));
      case 2: return "leave " + inputs[below(inputs.size())];
      case 3: return std::string("activate");
      case 4: return "type " + inputs[below(inputs.size())] + " " + randomText();
      default: return "set " + inputs[below(inputs.size())] + " " + randomText();
    }
  };

  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines;
    for (std::size_t i = 1 + below(30); i > 0; --i) lines.push_back(randomAction());
    std::string script;
    for (const auto& l : lines) script += l + "\n";
    SCOPED_TRACE(script);

    const ToolRun json = RunScript(script, "--json");
    const ToolRun trace = RunScript(script, "--trace");
    ASSERT_EQ(json.exit, 0) << json.err;
    ASSERT_EQ(trace.exit, 0) << trace.err;
    const Json j = ParseJson(json.out);
    std::vector<std::string> messages;
    for (const auto& m : j["messages"].Arr()) messages.push_back("message " + m["kind"].Str() + " " + m["text"].Str());
    const auto events = TraceEvents(trace.out);
    std::vector<std::string> traced;
    for (const auto& e : events)
      if (e.rfind("message ", 0) == 0) traced.push_back(e);
    EXPECT_EQ(traced, messages);
    const Json final = ParseJson(Lines(trace.out).back());
    EXPECT_EQ(final["event"].Str(), "final");
    for (const auto& [name, text] : j["cells"].Obj()) EXPECT_EQ(final["cells"][name].Str(), text.Str()) << name;
    for (const auto& [name, pos] : j["selected"].Obj()) EXPECT_EQ(final["selected"][name].Num(), pos.Num()) << name;

    const std::size_t at = below(lines.size() + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), faults[below(faults.size())]);
    std::string faulty;
    for (const auto& l : lines) faulty += l + "\n";
    const ToolRun refused = RunScript(faulty, "--trace");
    EXPECT_EQ(refused.exit, 2);
    EXPECT_EQ(refused.out, "");
    ASSERT_EQ(Lines(refused.err).size(), 1u);
    EXPECT_NE(refused.err.find("line " + std::to_string(at + 1) + ":"), std::string::npos) << refused.err;
  }
}

// ---------------------------------------------------------------------------
// The sample script of the README

TEST(CliExample, SampleSizingRuns) {
  const ToolRun r = RunTool({"--json", std::string(GH_SOURCE_DIR) + "/examples/sizing.txt"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = ParseJson(r.out);
  EXPECT_EQ(j["messages"].Arr().size(), 0u);
  for (const char* cell : {"Edit168", "Edit165", "Edit126", "Edit127", "Edit128", "Edit160", "Edit163", "Edit167"})
    EXPECT_NE(j["cells"][cell].Str(), "") << cell;
}

}  // namespace
