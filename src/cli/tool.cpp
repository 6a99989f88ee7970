/*
 * Parses the scripting tool's command line and runs one sizing session on a ToolIo. Run answers
 * --help, --version and --list-items alone; otherwise it reads the arguments into an Invocation
 * and checks, before anything runs, the output files, sizing and economic inputs, the --open and
 * --installer files, --option specs and the script. RunActions then drives a Session: the fill
 * actions of the sizing, then the script's actions. A Host observer renders the session's cell
 * writes, messages and focus changes for the chosen mode into a shared Output buffer or standard
 * error. Outputs follow in fixed order (--save, standard output, PDF last); a failed write throws
 * WriteFailed, which RunTool turns with other exceptions into one line and exit 1.
 */
#include "cli/tool.hpp"

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "session/economics.hpp"
#include "session/session.hpp"
#include "session/texts.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "cli/script.hpp"
#include "session/fields_file.hpp"
#include "session/file_writer.hpp"
#include "cli/hints.hpp"
#include "session/names.hpp"
#include "session/sizing_file.hpp"
#include "sheet/report.hpp"
#include "sheet/text.hpp"

namespace gh::cli {

using namespace session;

namespace {

// Prefixes every line the tool writes to standard error.
constexpr std::string_view kProgram = "gunes-hesap-cli";

// Printed whole by --help or -h only when that is the sole argument; elsewhere on the line those
// options are refused as standing alone.
constexpr std::string_view kUsage =
    R"(Usage: gunes-hesap-cli [--json | --trace | --csv] [--open FILE] [SIZING-OPTION...]
                       [ECONOMIC-OPTION...] [--option SPEC...] [--installer FILE]
                       [--save FILE] [--pdf FILE] [SCRIPT]
       gunes-hesap-cli --list-items CELL [--numbered]
       gunes-hesap-cli --help | -h | --version

Runs a solar hot-water sizing without the window. The sheet starts with every
cell at its start text, the window's activation runs once, then one sizing
is entered: the inputs of the --open file with the sizing options in their
place (an option stands for the file's value), once, as opening a file
enters them, so that every figure follows them; then the actions of SCRIPT (a file, or standard input when SCRIPT is "-", or when
SCRIPT is absent and neither a sizing option nor --open is given; on a
terminal, end it with Ctrl+D at the start of a line). A script is at
most 16 MiB. Message boxes are not shown: each counts as closed with OK at
once.

Sizing options (each at most once, as "--option VALUE" or "--option=VALUE"):
  --model M       collector model (KOLLEKTÖR TİPİ, list ComboBox1)
  --city C        province (ŞEHİR, list COMBOBOX2)
  --persons N     number of persons (KİŞİ SAYISI), typed: a whole number
                  from 1 to 10000
  --litres L      litres per person and day (BİRİM SU TÜKETİMİ), typed: a
                  number from 1 to 1000 (decimal comma: 47,5)
  --temp T        desired water temperature in °C, typed, then the focus
                  leaves the box: a number from 35 to 100
  --occupancy R   occupancy ratios (DOLULUK ORANI): one ratio for all twelve
                  months, or twelve, January first, separated by ';' or '/'
                  ("1/1/1/0,8/0,8/0,5/0,5/0,5/0,8/1/1/1"; quote ';' from
                  the shell), blanks around them ignored; each typed into
                  its month's box: a number from 0 to 1 (0: nobody there,
                  the month has no coverage and no flow temperature)
  --month M       design month (HESAP YAPILAN AY, list ComboBox3): 1 to 12
                  or a month name in any letter case, its Turkish letters
                  as they are or written plain ("şubat", "SUBAT", "agustos")
  --district D    province or district (İL/İLÇE, list ComboBox5); a name
                  found in several provinces is written PROVINCE/District
                  ("BURDUR/Kemer"); with a province, one of its places
Whatever their order, they are entered as a person fills the window: model,
province, persons, litres, temperature (leaving the box), occupancy, design
month, district; with --open, in the file's values' place. A list option takes an item's text or its 0-based index
(see --list-items); a text also names the item it equals when blanks at its
ends are dropped and letter case is ignored, Turkish style (I/ı, İ/i),
provided only one item matches. A name that is no item is refused with the
items close to it. The typed values (--persons, --litres, --temp, each ratio
of --occupancy) must be numbers as the sheet writes them, with a decimal
comma ("0,8"); anything else is refused. They are written as a person types
them: the first character replaces the box's text, each further character is
one more keystroke, and each keystroke runs the box's rule as in the window.
No value is longer than 1000 characters. A sizing that makes no sense, a
value of the options or of the --open file outside the range given above or
a district not under the province, is refused before anything runs, naming
the option or the file's field and the values that make sense (exit 2); a
SCRIPT runs as typed. A run of sizing options alone (no
SCRIPT, no --open) that leaves out --model, --city, --persons, --litres,
--temp or --month says so in a note on standard error when that is a
terminal, and runs as it is.

Sizing files (".gunes", the inputs of a sizing as the window's "Kaydet" keeps
them; see README):
  --open FILE     enter the inputs kept in FILE as a person fills the window
                  (the order of the sizing options above), a sizing option
                  given in the place of the file's value; every result is
                  computed anew. A faulty file is refused before anything
                  runs, with a message naming its line or field (exit 2)
  --save FILE     after the run, write the inputs of the sheet to FILE (the
                  old file stays whole if the write fails)
  --pdf FILE      after the run, write the sizing report (one A4 page: inputs,
                  monthly table, installation, monthly chart) as PDF; when
                  figures of the sheet are stale (see below), they are marked
                  on the page, its footer says so, and one warning line on
                  standard error too. With a fuel (below) the report is a
                  quote: customer, price with KDV, economic figures,
                  payback and signature lines added
  --installer FILE  the installer's details for the quote's letterhead: a
                  file of NAME = "TEXT" lines as a sizing file writes them,
                  the names name, address, phone, email, tax-office,
                  tax-number and logo (a PNG or JPEG file's path), each at
                  most once, a missing one empty; lines starting with # are
                  skipped. The window's Ekonomi window writes and reads such
                  files. A faulty file is refused before anything runs
                  (exit 2). Page 1's banner without an installer is the
                  maker's: the build's texts, or those of the file
                  ~/.config/gunes-hesap/banner.conf (the same NAME = "TEXT"
                  lines: name, address, phone, fax, email)
A FILE written is replaced whole; through a symbolic link the file it points
to is. It is not written when it is no regular file (a device, a pipe), is
read-only, its owner cannot be kept, or it is reached through another user's
link in a shared sticky folder such as /tmp, which the kernel would not
follow (exit 1); the old file stays whole, and no temporary file is left,
also when SIGTERM, SIGHUP or SIGINT end the tool. A FILE is the bytes given,
whatever the locale. No FILE written may be the --open file (but for
--save), the SCRIPT or the other FILE written (exit 2, nothing runs), nor the
file of standard input, output or error by any name (/dev/stdout, the file
output is sent to; exit 2, nothing runs). The PDF is written last, drawn in
a process of its own: whatever the drawing does (memory runs out, its module
is damaged), the other outputs are written and its failure is one line.

Economic options (each at most once, as the sizing options; they compute
what the installation saves, and only with a fuel):
  --fuel F                 the backup heater's fuel: dogalgaz, elektrik or lpg
                           (any letter case, Turkish letters as they are or
                           plain, blanks inside ignored: "Doğal gaz")
  --fuel-price P           fuel price in TL per m3 (dogalgaz), per kWh
                           (elektrik) or per kg (lpg)
  --heater-efficiency E    the heater's efficiency, a ratio from 0,3 to 1
                           (default 0,90; 1 for elektrik)
  --price P                installation price in TL before KDV (VAT), 0 to
                           1.000.000.000
  --support S              grant or discount in TL, 0 up to the price with
                           KDV (default 0)
  --vat R                  the KDV rate in %, 0 to 100 (default 20); the net
                           price the customer pays is price + KDV - support,
                           and the payback is worked out from it
  --price-rise R           yearly fuel price rise in %, -50 to 100 (default 0)
  --discount-rate R        the discount rate of the net present value, the
                           time value of money, in %, -50 to 100 (default 0)
  --lifetime N             lifetime in whole years, 1 to 100 (default 20)
  --customer TEXT          for the quote: the customer's name and place, the
  --customer-place TEXT    quote's number and date; any text but invisible
  --quote-number TEXT      format characters (bidirectional controls such as
  --quote-date TEXT        U+202E, zero-width characters), printed as it
                           stands; the date by default today (dd.mm.yyyy)
  --valid-until TEXT       the date the quote is valid until (default: 30
                           days after --quote-date when that is a date
                           dd.mm.yyyy, else after today)
Numbers are written with the decimal comma ("12,5"), thousands grouped with
points or not ("45.000", "45.000,50", "45000"); a fuel price is 0 to
1.000.000 TL a unit. Why these limits: an efficiency below 0,3 is no working
heater (1 is an electric heater's); a yearly price rise or discount rate
beyond -50 % to +100 % is none a quote can rest on (the highest yearly
inflation Türkiye has seen in this century was below 100 %); the prices leave
room for any the installer meets. A value outside them is refused naming the
limit it crosses. The options stand over the values of the --open file, and
--save keeps them in the file it writes. A value that cannot be used is
refused before anything runs (exit 2), naming the option, or the file and
its field; so is an economic option when neither it, nor the --open file,
names a fuel (without one no figure is computed). A figure too large for the
quote page to print whole refuses the PDF (exit 1), never cut. Inside the
limits every figure is a number and agrees with the others: a payback only
with a saving, a discounted payback exactly when the net present value is
not negative. The figures are computed from the sheet after the run; when
its figures are stale (see below) every economic figure is none. A month's
demand is its GEREKLİ ENERJİ (kcal per day, 0 when below 0), its useful solar
heat the SİSTEMİN TOPLAM ÜRETTİĞİ ENERJİ up to that demand; a year is the sum
of each month's figure times its days (February 28); 1 kcal = 4,1868 kJ.
Fuel saved = useful heat in kWh / efficiency / 10,64 kWh per m3 (dogalgaz),
1 (elektrik) or 12,78 kWh per kg (lpg); saving = fuel saved x fuel price;
payback = (price - support) / saving; the net present value adds each year's
saving, grown by the price rise and discounted, over the lifetime, less the
net price; the discounted payback is the year, interpolated, in which those
savings reach the net price; CO2 avoided = fuel kWh x 0,202 (dogalgaz),
0,439 (elektrik) or 0,227 (lpg) kg.

Options side by side (up to four beside the sizing, "Seçenek A" to "D"):
  --option SPEC   one more option: the sizing as it stands after the run with
                  the inputs SPEC changes, "KEY=VALUE;KEY=VALUE" with the
                  keys of the sizing file: model, persons, litres, temp,
                  month, price, and name (its name; "Seçenek A" and so on by
                  the letter of its place when not given), e.g.
                  --option "model=ARVEN QT1;month=TEMMUZ;price=52.000".
                  Repeatable; the values are taken as --model, --persons,
                  --litres, --temp, --month and --price take them. The other
                  inputs, the fuel and the financial inputs are the sizing's.
Each option is computed as the sizing file of its inputs computes, on a
sheet of its own. The --open file's options come first, and --save keeps
them all. With options the default output ends with a SEÇENEKLER block: a
column for the current sizing ("Şu anki") and one an option, a row for the
model, KOLLEKTÖR ADET, KOLLEKTÖR TOPLAM BRÜT ALAN, the storage, the pump
flow, the pipe, the yearly demand and solar heat, the share covered, the
months with surplus heat (KAPSAMA above 100 %), the price, the net price
to pay (with KDV, less the support), the yearly saving, the two paybacks,
the net present value and the CO2 avoided; the best figure of a row is
marked with a star (the sizes have none), and a stale current sheet, an
implausible input or a price that cannot be used is said below. --csv ends with an empty line, a heading row and one row a column;
--json with "options": [{"name", "recommended", "inputs": {"model",
"persons", "litres", "temp", "month", "price"}, "cells": {"ComboBox1",
"Edit168", "Edit166", "Edit126", "Edit127", "Edit128"}, "surplus_months":
[1-12...], "economics": {...} with a fuel}]. More than four options in all
are refused (exit 2), as is an unknown key or a value its option refuses.

Script (UTF-8), one action a line; blank lines and lines starting with "#"
are skipped:
  activate              the window becomes active again
  choose CELL INDEX     pick item INDEX (0-based) of list cell CELL
  set CELL TEXT         replace the whole text of input cell CELL by TEXT
  type CELL TEXT        type TEXT at the end of CELL, one character at a time
  erase CELL [N]        press Backspace N times (default 1) at the end of CELL
  leave CELL            the input focus leaves CELL (Edit5: temperature check);
                        a list cell whose text names exactly one item, letter
                        case folded Turkish style (i/İ, ı/I) and blanks at the
                        ends ignored, first takes that item as if it were
                        picked ("izmir" in COMBOBOX2 becomes İZMİR)
  recompute             make the sheet its fresh entry: every cell back to its
                        start, the window's activation, then the inputs now on
                        the sheet entered as --open enters a file's (the
                        window's "Yeniden hesapla", F5)
CELL is a control name as the sheet spells it (Edit3, COMBOBOX2, ...). TEXT is
everything after the single blank that follows CELL; it may be empty and may
begin or end with blanks, and is taken as typed, whatever it holds. A box
takes at most 1000 characters: a longer TEXT refuses the script, and type
stops when the box is full (further keystrokes do nothing). A line ending in
CR LF loses the CR.

Output:
  (default)   for a script alone, the sheet: header figures, the monthly table
              with its totals row, the footer; with sizing options or --open,
              the sized installation: the monthly table with its totals row
              first, then the header figures and the footer
  --json      one JSON object: {"cells": {...}, "selected": {...}, "stale": [...],
              "implausible": [...], "surplus_heat": [...], "messages": [...]};
              "implausible" lists the input cells whose values make no sense
              (as for options above), "surplus_heat" the months whose
              coverage (KAPSAMA) exceeds 100 %, by name; "messages" lists the
              first 1000 messages, and when there were more,
              "messages_left_out": N follows it
  --trace     JSON Lines, one event per line: user, write, message, focus,
              and last a "final" event with all cells, selections and "stale"
  --csv       the sized installation for a spreadsheet: UTF-8, fields
              separated by ';', numbers with the decimal comma as the sheet
              shows them, CR LF line ends, quotes as in RFC 4180; a heading
              row, the twelve month rows, the totals row, an empty line, then
              one "label;text" row for each header and footer figure; a text
              that is not a number and begins with =, +, -, @, a tab or a CR
              gets a leading ' (never read as a formula), control characters
              stand escaped as in the table
  --list-items CELL [--numbered]
              the items of list cell CELL (ComboBox1, COMBOBOX2, ComboBox3,
              ComboBox5), one a line, in stored order; with --numbered each
              line is the item's 0-based index, a tab, then its text
With a fuel, --json ends with "economics": {"demand_kwh", "useful_solar_kwh",
"solar_fraction_percent", "fuel_saved", "fuel_unit", "saving_tl",
"simple_payback_years", "discounted_payback_years", "npv_tl",
"co2_avoided_kg"}, numbers rounded to 2 decimals (null for none, "fuel_unit"
"m3", "kWh" or "kg"); --csv ends with an empty line and a "label;text;unit"
row for each figure; the default output with an EKONOMİ block of the same
(Turkish writing, "—" for none). --trace is as without a fuel.
Messages go to standard error as "KIND: TEXT" with the default output and
--csv; --json lists them under "messages", --trace shows them as events.

Stale figures: a cascade can leave computed cells that do not follow the
inputs now on the sheet (after a change of persons the system water keeps
the previous collector count; a failure leaves old results beside new
inputs). The fresh entry is the sheet reached when those inputs are entered
anew, in the order --open uses (a list's chosen item, or the text typed into
it). "stale" lists the computed cells whose text differs from the fresh
entry, in sheet order ([] when none); the action recompute makes the sheet
its fresh entry. The sizing options and --open give a fresh entry (the
options over the file's inputs are one sizing, not keystrokes over it);
only a SCRIPT's actions can leave stale figures.

Message kinds: conversion, integer, zerodivide, invalid, overflow, occupancy,
temperature, cascade (rule runs that would nest without end: the innermost
is stopped).

Exit status: 0 when the script ran (failures inside rules are messages),
2 when the script was refused (one line on standard error names the script
line), the --open file or a sizing option was refused (nothing runs) or the
arguments were wrong, 1 when an output, the --save file or the --pdf file
could not be written or the tool failed inside (one line on standard error;
none when the reader of standard output went away, as with "| head").
)";

// The usage text states these limits in words.
static_assert(kMaxScriptBytes == 16u << 20 && kMaxCellText == 1000 && kMaxJsonMessages == 1000);

// Said before reading a script from a terminal's standard input, since the tool would otherwise
// wait silently.
constexpr std::string_view kTerminalHint =
    "gunes-hesap-cli: reading a script from standard input, one action a line; "
    "end it with Ctrl+D at the start of a line (--help lists the actions)\n";

// A failed write ends the run (exit status 1).
struct WriteFailed {
  // Names the stream for the failure line; it is set only from string literals.
  std::string_view stream;
};

// Writes to standard error; a failure ends the run.
void Say(ToolIo& io, std::string_view text) {
  // A failure throws instead of returning, so every caller stops at the first lost line and
  // RunTool reports it.
  if (!io.WriteError(text)) throw WriteFailed{"standard error"};
}

// Standard output, buffered in large blocks.
class Output {
 public:
  explicit Output(ToolIo& io) : io_(io) {}
  ToolIo& io() { return io_; }
  std::string& buffer() { return buffer_; }
  // Writes only once a megabyte has gathered, so trace events go out in few large writes.
  void MaybeFlush() {
    if (buffer_.size() >= kBlock) Flush();
  }
  // The buffer is cleared only after a successful write; on failure WriteFailed is thrown and the
  // buffer is left as it was.
  void Flush() {
    if (buffer_.empty()) return;
    if (!io_.Write(buffer_)) throw WriteFailed{"standard output"};
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  ToolIo& io_;
  std::string buffer_;
};

enum class Mode { Sheet, Json, Trace, Csv };

// Records what the engine reports, in the form the chosen output wants.
class Host final : public SheetHost {
 public:
  // Keeps a reference to `out`, which must outlive the Host; in RunActions both live on the same
  // stack frame.
  Host(Mode mode, Output& out) : mode_(mode), out_(out) {}

  void CellChanged(CellId cell, const std::string& text, Origin origin) override {
    // Only --trace records each write; the other modes print the final sheet instead.
    if (mode_ != Mode::Trace) return;
    std::string& b = out_.buffer();
    // Any origin other than User is reported as a "write" event.
    b += origin == Origin::User ? R"({"event":"user","cell":)" : R"({"event":"write","cell":)";
    AppendJsonString(b, Info(cell).control);
    b += R"(,"text":)";
    AppendJsonString(b, text);
    b += "}\n";
    // Trace events share the buffer that later takes the final event, so their order on standard
    // output matches the run.
    out_.MaybeFlush();
  }

  void ShowMessage(const Message& message) override {
    const MessageKind kind = message.kind;
    const std::string_view text = message.text;
    switch (mode_) {
      case Mode::Trace: {
        std::string& b = out_.buffer();
        b += R"({"event":"message","kind":)";
        AppendJsonString(b, MessageKindName(kind));
        b += R"(,"text":)";
        AppendJsonString(b, text);
        b += "}\n";
        out_.MaybeFlush();
        break;
      }
      case Mode::Json:
        // Only the first kMaxJsonMessages are listed; later ones are counted, e.g. the 1001st
        // message makes leftOut_ 1 while listed_ stays 1000.
        if (listed_ == kMaxJsonMessages) {
          ++leftOut_;
          break;
        }
        ++listed_;
        // messages_ holds the array's body without brackets; a comma goes before every element but
        // the first.
        if (!messages_.empty()) messages_ += ',';
        messages_ += R"({"kind":)";
        AppendJsonString(messages_, MessageKindName(kind));
        messages_ += R"(,"text":)";
        AppendJsonString(messages_, text);
        messages_ += '}';
        break;
      case Mode::Sheet:
      case Mode::Csv: {
        // line_ is reused from message to message; the text is escaped and written to standard
        // error at once, and a failed write throws WriteFailed.
        line_.assign(MessageKindName(kind));
        line_ += ": ";
        AppendEscaped(line_, text);
        line_ += '\n';
        Say(out_.io(), line_);
        break;
      }
    }
  }

  // Focus returns are traced only; no other mode shows them.
  void ReturnFocus(CellId cell) override {
    if (mode_ != Mode::Trace) return;
    std::string& b = out_.buffer();
    b += R"({"event":"focus","cell":)";
    AppendJsonString(b, Info(cell).control);
    b += "}\n";
    out_.MaybeFlush();
  }

  // The listed messages as the elements of a JSON array, and how many more
  // there were.
  const std::string& messages() const { return messages_; }
  // Stays 0 outside --json, so RunActions writes messages_left_out only when messages were
  // dropped.
  std::uint64_t leftOut() const { return leftOut_; }

 private:
  Mode mode_;
  Output& out_;
  std::string messages_;
  std::size_t listed_ = 0;
  std::uint64_t leftOut_ = 0;
  std::string line_;
};

// Writes the reason and a pointer to --help on standard error and returns the refusal status the
// callers pass on.
int BadArguments(ToolIo& io, const std::string& what) {
  Say(io, std::string(kProgram) + ": " + what + "\nTry '" + std::string(kProgram) + " --help'.\n");
  return kExitRefused;
}

// The list cells, one a line, for a --list-items that names none.
std::string ListCellLines() {
  struct Named {
    CellId cell;
    std::string_view what;
  };
  static constexpr Named kNamed[] = {{cell::CollectorType, "collector model, --model"},
                                     {cell::City, "province, --city"},
                                     {cell::DesignMonth, "design month, --month"},
                                     {cell::District, "province or district, --district"}};
  // Ties the table to kListCells, so a list cell added there without a line here fails to compile.
  static_assert(std::size(kNamed) == kListCells.size());
  std::string lines = "The list cells are:";
  for (const Named& named : kNamed) {
    const std::string_view control = Info(named.cell).control;
    // Pads the control name to a column of 11 characters: "ComboBox1" (9 characters) gets 2 blanks
    // before its title.
    lines += "\n  " + std::string(control) + std::string(11 - control.size(), ' ') + CellTitle(named.cell) +
             " (" + std::string(named.what) + ")";
  }
  return lines;
}

// --list-items CELL, or --list-items CELL --numbered ("INDEX<TAB>TEXT").
int ListItems(ToolIo& io, std::span<const std::string_view> args) {
  std::optional<std::string_view> name;
  bool numbered = false;
  // Accepts --numbered once and one CELL in any order; a lone "-" counts as a name, and a second
  // name, a repeated --numbered or any other option is refused with the list of list cells.
  for (const std::string_view arg : args) {
    if (arg == "--numbered" && !numbered)
      numbered = true;
    else if (!name && !(arg.size() > 1 && arg[0] == '-'))
      name = arg;
    else
      return BadArguments(io, "--list-items takes one CELL and may take --numbered, not " + Quoted(arg) +
                                  "\n" + ListCellLines());
  }
  if (!name) return BadArguments(io, "--list-items needs a list CELL\n" + ListCellLines());
  const auto cell = CellByControl(*name);
  // The hint for an unknown name draws only on list cells, through IsListCell.
  if (!cell)
    return BadArguments(io, "unknown cell " + Quoted(*name) + CellNameHint(*name, IsListCell) + "\n" +
                                ListCellLines());
  const CellInfo& info = Info(*cell);
  // A known cell that is not a list, such as an Edit box, is refused too.
  if (info.kind != CellKind::List)
    return BadArguments(io, std::string(info.control) + " is not a list cell\n" + ListCellLines());
  Output out(io);
  // Indexes are 0-based, the same INDEX the script's choose action takes.
  for (std::size_t i = 0; i < info.items.size(); ++i) {
    if (numbered) out.buffer() += std::to_string(i) + '\t';
    out.buffer() += info.items[i];
    out.buffer() += '\n';
  }
  out.Flush();
  return kExitOk;
}

// What the command line asks for, apart from --help, --version and
// --list-items, which stand alone.
struct Invocation {
  // Sheet unless --json, --trace or --csv is given; modeGiven refuses a second of them.
  Mode mode = Mode::Sheet;
  bool modeGiven = false;
  // All views point into the process's argv, which outlives the run.
  std::optional<std::string_view> script;  // a path, or "-" for standard input
  SizingOptions sizing;
  EconomicOptions economics;
  std::optional<std::string_view> open, save, pdf;  // sizing file, files written after the run
  std::vector<std::string_view> options;            // the --option values, in order
  std::optional<std::string_view> installer;         // the installer's details for the quote

  // The sized installation is what a run with sizing options or --open shows.
  bool Sizes() const { return sizing.Any() || open.has_value(); }
  // Standard input is the script when "-" is given, or when neither a
  // SCRIPT, a sizing option nor --open is.
  bool ReadsScript() const { return script || !Sizes(); }
  // The member a file option sets, or nullptr.
  std::optional<std::string_view>* FileOption(std::string_view option) {
    // Each file option maps to its own member so ReadArguments can refuse a second occurrence by
    // seeing it already set.
    if (option == "--open") return &open;
    if (option == "--save") return &save;
    if (option == "--pdf") return &pdf;
    if (option == "--installer") return &installer;
    return nullptr;
  }
  // True also when no SCRIPT is given; callers ask only when a script is read, or treat it as "no
  // path to compare".
  bool ScriptFromStdin() const { return !script || *script == "-"; }
};

// What to suggest for an option the tool does not know (a slip of a letter).
std::string OptionHint(std::string_view option) {
  std::vector<std::string_view> known = {"--json", "--trace", "--csv", "--open", "--save", "--option",
                                         "--pdf", "--installer", "--help", "--version", "--list-items",
                                         "--numbered"};
  // Sizing options already among the fixed ones are skipped so no name is listed twice.
  for (const InputInfo& input : kInputs)
    if (std::find(known.begin(), known.end(), input.option) == known.end()) known.push_back(input.option);
  for (const EconomicInputInfo& input : kEconomicInputs) known.push_back(input.option);
  // NameHint picks the suggestion from the known names for the misspelled one.
  return NameHint(option, known);
}

// Reads the arguments into `call`; the refusal, when they are wrong.
std::optional<std::string> ReadArguments(std::span<const std::string_view> args, Invocation& call) {
  // After "--" every argument is taken as the SCRIPT, even one beginning with '-'.
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // The part before '=' names the option; with no '=', find gives npos and the whole argument is
    // the name, e.g. "--persons=4" gives "--persons".
    const std::string_view name = arg.substr(0, arg.find('='));
    const auto input = optionsEnded ? std::nullopt : SizingOptionByName(name);
    const auto economic = optionsEnded ? std::nullopt : EconomicOptionByName(name);
    std::optional<std::string_view>* file = optionsEnded ? nullptr : call.FileOption(name);
    // Every lookup is skipped once options have ended, so a script named "--json" after "--" stays
    // a script.
    const bool option = !optionsEnded && name == "--option";
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--json" || arg == "--trace" || arg == "--csv")) {
      if (call.modeGiven) return "--json, --trace and --csv exclude each other and are given once";
      call.mode = arg == "--json" ? Mode::Json : arg == "--trace" ? Mode::Trace : Mode::Csv;
      call.modeGiven = true;
    } else if (input || economic || file || option) {
      std::string_view value;
      // The inline form takes everything after the first '=', e.g. "--city=A=B" gives "A=B";
      // "--city=" gives an empty value.
      if (name.size() < arg.size()) {
        value = arg.substr(name.size() + 1);
      } else if (i + 1 < args.size() && args[i + 1].starts_with("--") && args[i + 1].size() > 2) {
        // Most likely the value was forgotten; a value that really begins
        // with "--" can be given as --option=VALUE.
        return std::string(name) + " needs a value, not the option " + Quoted(args[i + 1]) +
               " (write " + std::string(name) + "=VALUE for a value beginning with --)";
      } else if (i + 1 < args.size()) {
        // Consumes the next argument so the loop does not read it again.
        value = args[++i];
      } else {
        return std::string(name) + " needs a value";
      }
      if (option) {
        // --option is the one repeatable value option; the count is checked later against the
        // --open file's options.
        call.options.push_back(value);
      } else if (file) {
        if (*file) return std::string(name) + " is given twice";
        *file = value;
      } else if (economic) {
        // Give refuses a second value for the same economic option; the sizing options at the next
        // branch behave the same way.
        if (!call.economics.Give(*economic, value)) return std::string(name) + " is given twice";
      } else if (!call.sizing.Give(*input, value)) {
        return std::string(name) + " is given twice";
      }
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // These are handled by Run only as the first or sole argument; met here they came with other
      // arguments.
      if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "--list-items")
        return std::string(arg) + " stands alone";
      return "unknown option " + Quoted(arg) + OptionHint(name);
    } else if (!call.script) {
      call.script = arg;
    } else {
      return "more than one SCRIPT given";
    }
  }
  return std::nullopt;
}

// An output written over a file the run reads (the --open file, the
// SCRIPT), or two outputs to one file: refused before anything runs. The
// one exception is --save over the --open file: the sizing kept anew, as
// the window's "Kaydet" does after "Aç…".
std::optional<std::string> OverlappingFiles(const Invocation& call) {
  struct Named {
    std::string_view option;
    std::optional<std::string_view> path;
  };
  // A script from standard input has no path to compare with.
  const std::optional<std::string_view> script =
      call.ScriptFromStdin() ? std::nullopt : call.script;
  const Named inputs[] = {{"--open", call.open}, {"SCRIPT", script}, {"--installer", call.installer}};
  const Named outputs[] = {{"--save", call.save}, {"--pdf", call.pdf}};
  // Each output is checked against every input, except --save over --open, then against the
  // outputs before it, so --pdf and --save are compared once.
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const Named& out = outputs[i];
    if (!out.path) continue;
    for (const Named& in : inputs)
      if (in.path && !(out.option == "--save" && in.option == "--open") && SameFile(std::string(*out.path), std::string(*in.path)))
        return std::string(out.option) + " " + Quoted(*out.path) + " would write over the file " +
               std::string(in.option) + " reads";
    for (std::size_t j = 0; j < i; ++j)
      if (outputs[j].path && SameFile(std::string(*out.path), std::string(*outputs[j].path)))
        return std::string(outputs[j].option) + " and " + std::string(out.option) + " name the same file " +
               Quoted(*out.path);
  }
  return std::nullopt;
}

// A --save or --pdf file that is a standard stream of the run: replacing
// it would leave the stream writing to a file no name leads to (or take
// the input away from under the run). Refused before anything runs.
std::optional<std::string> StreamTargets(ToolIo& io, const Invocation& call) {
  // A non-empty name from StreamAt means the path is one of the run's standard streams; the first
  // such output refuses the run.
  for (const auto& [option, path] : {std::pair{"--save", call.save}, std::pair{"--pdf", call.pdf}}) {
    if (!path) continue;
    if (const std::string stream = io.StreamAt(std::string(*path)); !stream.empty())
      return std::string(option) + " " + Quoted(*path) + " is the file of " + stream +
             "; a stream is not a file to replace";
  }
  return std::nullopt;
}

// Reads the script `call` names into `script`; the exit status of a
// refusal, or nothing when it was read and every line is well-formed.
std::optional<int> ReadScript(ToolIo& io, const Invocation& call, std::string& script) {
  std::string error;
  if (call.ScriptFromStdin()) {
    // The hint goes only to a terminal, so a pipe feeding a script sees no extra line.
    if (io.InputIsTerminal()) Say(io, kTerminalHint);
    if (!io.ReadInput(script, kMaxScriptBytes, error))
      return BadArguments(io, "cannot read standard input: " + error);
  } else if (!io.ReadFile(std::string(*call.script), script, kMaxScriptBytes, error)) {
    return BadArguments(io, "cannot " + Escaped(error));  // it names the file
  }
  // The limit is checked after reading, as the reader may return more than the limit to show that
  // the input was longer; 16u << 20 shifted right by 20 prints as 16 MiB.
  if (script.size() > kMaxScriptBytes) {
    Say(io, std::string(kProgram) + ": the script is longer than " +
                std::to_string(kMaxScriptBytes >> 20) + " MiB (" + std::to_string(kMaxScriptBytes) +
                " bytes), more than the tool reads; nothing ran\n");
    return kExitRefused;
  }
  // Every line is checked before any runs, so a refused script leaves no partial run and names its
  // line.
  if (const auto refusal = CheckScript(script)) {
    Say(io, std::string(kProgram) + ": script line " + std::to_string(refusal->line) + ": " +
                refusal->reason + "\n");
    return kExitRefused;
  }
  return std::nullopt;
}

// Says on standard error that the file at `path` was not written.
void SayNotWritten(ToolIo& io, std::string_view path, const std::string& why) {
  Say(io, std::string(kProgram) + ": " + Escaped(path) + ": " + why + "\n");
}

// Writes the --save file of the session; false when it failed (said on
// standard error).
bool WriteSave(ToolIo& io, const Invocation& call, const Session& session) {
  if (!call.save) return true;
  // SaveBytes yields either the file's bytes or the problem that keeps the sheet from being saved.
  const auto bytes = session.SaveBytes();
  std::string error;
  if (const auto* problem = std::get_if<FileProblem>(&bytes)) {
    SayNotWritten(io, *call.save, "not saved: " + problem->english);
    return false;
  }
  // Written through ToolIo::WriteFile, so a failed write is reported with the path and returns
  // false without ending the run.
  if (!io.WriteFile(std::string(*call.save), std::get<std::string>(bytes), error)) {
    SayNotWritten(io, *call.save, "could not be saved: " + error);
    return false;
  }
  return true;
}

// Writes the --pdf file of the sheet, the last output of a run: whatever
// drawing it does, every other output is written by then. False when it
// failed (said on standard error).
bool WritePdfFile(ToolIo& io, const Invocation& call, const Session& session, const Quotation& quote) {
  if (!call.pdf) return true;
  // The PDF's banner is the maker file's; one that cannot be read is said.
  const std::string bannerFile = MakerFilePath();
  // A banner file that cannot be read is said, but the PDF is still attempted.
  if (const MakerBanner banner = LoadMaker(bannerFile); banner.problem)
    Say(io, std::string(kProgram) + ": " +
                text::BannerFileRefused(Escaped(bannerFile), banner.problem->english, Language::English) + "\n");
  bool pdf = false;
  std::string error;
  // Only bad_alloc is turned into a PDF failure here; other exceptions go on to RunTool.
  try {
    const Report report = session.ReportModel();  // stale cells printed marked, with a footer that says so
    // With a fuel the report becomes a quote.
    pdf = io.WritePdf(report, quote.inputs.HasFuel() ? &quote : nullptr, std::string(*call.pdf), error);
  } catch (const std::bad_alloc&) {
    error = FileErrorText(ENOMEM, Language::English);
  }
  if (!pdf) SayNotWritten(io, *call.pdf, "PDF not written: " + error);
  return pdf;
}

// Runs `actions`, then those of `script` (already checked), from a fresh,
// activated sheet, writes the files and prints the outcome; the default
// output is the sized installation when sizing options or --open were
// given, else the sheet. With a fuel among the economic inputs the outputs
// (but --trace) end with the economic figures of the final sheet.
int RunActions(ToolIo& io, const Invocation& call, const std::vector<Action>& actions,
               std::string_view script, const EconomicInputs& economicInputs, const Installer& installer,
               const SizingFile& opened, const std::vector<OptionChanges>& optionChanges) {
  Output out(io);
  Host host(call.mode, out);
  Session session;
  // The observer is set before Activate so a trace shows the activation's writes too.
  session.SetObserver(&host);
  session.ContainFailures(false);  // a fault ends the run
  session.Activate();
  // The sizing's fill actions run first, then each script action, so a script works on the sized
  // sheet.
  for (const Action& action : actions) session.Do(action);
  ScriptReader reader(script);
  for (Action action; reader.Next(action);) session.Do(action);
  // The computed cells that do not follow the inputs, for the outputs that
  // name them.
  const bool economics = economicInputs.HasFuel();
  const bool options = !opened.options.empty() || !optionChanges.empty();
  // Stale cells are compared only for the outputs that use them (--json, --trace, the PDF,
  // economics and options); --sheet and --csv without these skip the comparison.
  if (call.mode == Mode::Json || call.mode == Mode::Trace || call.pdf || economics || options)
    session.CompareStale();
  const std::vector<CellId>& stale = session.staleCells();
  // A report never carries a stale figure without a word.
  if (call.pdf && !stale.empty())
    Say(io, std::string(kProgram) + ": " + text::ToolStaleReportWarning(stale.size(), Escaped(*call.pdf)) + "\n");
  // Computed from the final sheet, none at all when it is stale.
  session.SetEconomicInputs(economicInputs);
  Quotation quote;
  quote.inputs = economicInputs;
  quote.installer = installer;
  if (economics) quote.economics = session.ComputedEconomics();
  // The file's options, then each --option: the sizing as it now stands
  // with its changes.
  for (const SizingOption& option : opened.options) session.AddOption(option);
  session.RecommendOption(opened.recommended);
  for (const OptionChanges& changes : optionChanges)
    session.AddOption(changes.Over(OptionOfSheet(session.sheet(), economicInputs.texts[econ::Price], {})));
  // Without options the comparison stays empty and none of the outputs prints it.
  const Comparison comparison = options ? session.ComparisonNow() : Comparison{};
  if (economics && options) quote.options = session.QuotedOptions();  // the quote's page of options
  // The --save file is written before standard output; its failure is only said here and counted
  // in the exit status.
  const bool saved = WriteSave(io, call, session);
  const Sheet& sheet = session.sheet();

  std::string& b = out.buffer();
  switch (call.mode) {
    case Mode::Sheet:
      // With sizing options or --open the monthly table comes first, else the header figures.
      b += WriteAlignedText(MakeReport(sheet),
                            call.Sizes() ? TextLayout::TableFirst : TextLayout::FiguresFirst);
      if (economics) b += EconomicsText(quote.economics);
      if (options) b += ComparisonText(comparison);
      break;
    case Mode::Csv:
      b += WriteCsv(MakeReport(sheet));
      if (economics) b += EconomicsCsv(quote.economics);
      if (options) b += ComparisonCsv(comparison);
      break;
    case Mode::Json:
      b += R"({"cells":)";
      AppendCellsJson(b, sheet);
      b += R"(,"selected":)";
      AppendSelectedJson(b, sheet);
      b += R"(,"stale":)";
      AppendCellListJson(b, stale);
      b += R"(,"implausible":)";
      AppendCellListJson(b, session.ImplausibleCells());
      b += R"(,"surplus_heat":[)";
      // Months are 1 to 12 and index the names from 0, e.g. month 7 takes kMonthNames[6].
      for (const int month : session.SurplusMonthsNow()) {
        // A comma goes before each name except the first, the one right after '['.
        if (b.back() != '[') b += ',';
        AppendJsonString(b, kMonthNames[static_cast<std::size_t>(month - 1)]);
      }
      b += ']';
      b += R"(,"messages":[)";
      b += host.messages();
      b += ']';
      // Printed only when messages were dropped, so the key is absent in most runs.
      if (host.leftOut() > 0) b += R"(,"messages_left_out":)" + std::to_string(host.leftOut());
      if (economics) {
        b += R"(,"economics":)";
        AppendEconomicsJson(b, quote.economics);
      }
      if (options) {
        b += R"(,"options":)";
        AppendOptionsJson(b, comparison, session.options());
      }
      b += "}\n";
      break;
    case Mode::Trace:
      // The trace's final event carries no economics or options, only cells, selections and the
      // stale list.
      b += R"({"event":"final","cells":)";
      AppendCellsJson(b, sheet);
      b += R"(,"selected":)";
      AppendSelectedJson(b, sheet);
      b += R"(,"stale":)";
      AppendCellListJson(b, stale);
      b += "}\n";
      break;
  }
  // Standard output is complete before the PDF is drawn, so a failure while drawing leaves every
  // other output written.
  out.Flush();
  const bool pdf = WritePdfFile(io, call, session, quote);
  // Either failure gives exit 1, even though the other file and standard output were written.
  return saved && pdf ? kExitOk : kExitFailure;
}

// The inputs of `base` (an opened file's) with those `over` gives (the
// options') in their place, row by row.
SizingInputs Over(const SizingInputs& over, const SizingInputs& base) {
  // A row counts as given when `over` has an item or a text; both are then taken from `over`, so a
  // text option clears the file's chosen item for that row.
  SizingInputs inputs = base;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    if (!over.items[row] && !over.texts[row]) continue;
    inputs.items[row] = over.items[row];
    inputs.texts[row] = over.texts[row];
  }
  return inputs;
}

// A sizing from options alone that leaves out an input the installation
// rests on gets a note on standard error when a person reads it there (a
// terminal: a program reading standard error gets only the messages); the
// run and its output stay as they are. The occupancy and the district have starts that size (every
// month full, no antifreeze); a script may enter anything, and an --open
// file holds its sizing whole, so neither gets the note.
void SayMissing(ToolIo& io, const Invocation& call) {
  // The note is for a person at a terminal and only for a sizing from options alone; --open or a
  // script gives no note.
  if (!io.ErrorIsTerminal() || !call.sizing.Any() || call.open || call.ReadsScript()) return;
  std::string missing;
  for (std::size_t row = 0; row < kInputs.size(); ++row) {
    // The district and the occupancy are skipped because their starting values already size an
    // installation.
    if (kInputs[row].cell == cell::District || kInputs[row].option == "--occupancy") continue;
    if (call.sizing.Given(row)) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(kInputs[row].option);
  }
  // Every relevant input given: no note.
  if (missing.empty()) return;
  Say(io, std::string(kProgram) + ": note: not given: " + missing +
              "; the installation is sized with their boxes as they start (see --help)\n");
}

int PrintText(ToolIo& io, std::string_view text) {
  Output out(io);
  out.buffer() += text;
  out.Flush();
  return kExitOk;
}

// --help, -h and --version must be the sole argument and --list-items the first; they skip every
// other check.
int Run(std::span<const std::string_view> args, ToolIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return PrintText(io, kUsage);
  if (args.size() == 1 && args[0] == "--version")
    return PrintText(io, std::string(kProgram) + " " + GH_VERSION + "\n");
  if (!args.empty() && args[0] == "--list-items") return ListItems(io, args.subspan(1));

  Invocation call;
  // Checks run in this order, each ending the run with the refusal status: the arguments,
  // overlapping files, outputs that are standard streams.
  if (const auto wrong = ReadArguments(args, call)) return BadArguments(io, *wrong);
  if (const auto clash = OverlappingFiles(call)) return BadArguments(io, *clash);
  if (const auto stream = StreamTargets(io, call)) {
    Say(io, std::string(kProgram) + ": " + *stream + "; nothing ran\n");
    return kExitRefused;
  }

  // The options are checked before the script is read: nothing runs when
  // either is refused.
  auto optionInputs = call.sizing.Inputs();
  if (const auto* refusal = std::get_if<std::string>(&optionInputs)) {
    Say(io, std::string(kProgram) + ": " + *refusal);
    return kExitRefused;
  }
  const SizingInputs& own = std::get<SizingInputs>(optionInputs);
  // Declared at Run's scope so it outlives fileInputs, which point into it, through RunActions.
  SizingFile opened;  // the file's inputs point into it
  SizingInputs fileInputs;
  if (call.open) {
    auto loaded = LoadSizingFile(std::string(*call.open));
    if (const auto* problem = std::get_if<FileProblem>(&loaded)) {
      Say(io, std::string(kProgram) + ": " + Escaped(*call.open) + ": " + problem->english + "\n");
      return kExitRefused;
    }
    opened = std::move(std::get<SizingFile>(loaded));
    fileInputs = opened.Inputs();
  }
  // One sizing: the file's inputs with the options over them, entered once
  // as opening a file enters them, so that every figure follows them.
  const std::vector<Action> actions = FillActions(Over(own, fileInputs));
  // A sizing given whole, by options or a file, is refused when it makes no
  // sense; a script is keystrokes and runs as typed.
  if (const auto bad = call.sizing.Implausibility(own, fileInputs, call.open ? Escaped(*call.open) : std::string())) {
    Say(io, std::string(kProgram) + ": " + *bad);
    return kExitRefused;
  }
  // The economic options over the file's economic inputs.
  auto economics = call.economics.Inputs(opened.economics, call.open ? Escaped(*call.open) : std::string());
  if (const auto* refusal = std::get_if<std::string>(&economics)) {
    Say(io, std::string(kProgram) + ": " + *refusal);
    return kExitRefused;
  }
  // The options, checked too; with the file's, at most kMaxOptions.
  std::vector<OptionChanges> optionChanges;
  for (const std::string_view value : call.options) {
    // Each --option spec is parsed and checked before anything runs, in the order given.
    auto read = ReadOptionChanges(value);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
      Say(io, std::string(kProgram) + ": " + *refusal);
      return kExitRefused;
    }
    optionChanges.push_back(std::move(std::get<OptionChanges>(read)));
  }
  // The file's options and the given ones count together: with kMaxOptions at 4, a file holding 3
  // and two --option give 5 and are refused.
  if (opened.options.size() + optionChanges.size() > kMaxOptions)
    return BadArguments(io, "at most " + std::to_string(kMaxOptions) + " options stand beside a sizing; " +
                                (opened.options.empty() ? std::string()
                                                        : "the --open file holds " +
                                                              std::to_string(opened.options.size()) + " and ") +
                                std::to_string(optionChanges.size()) + " --option given");
  Installer installer;
  if (call.installer) {
    // A faulty installer file refuses the run before the script is read.
    auto read = LoadInstallerFile(std::string(*call.installer));
    if (const auto* problem = std::get_if<FileProblem>(&read)) {
      Say(io, std::string(kProgram) + ": --installer " + Escaped(*call.installer) + ": " + problem->english + "\n");
      return kExitRefused;
    }
    installer = std::move(std::get<Installer>(read));
  }
  std::string script;
  // The script is read last, so every earlier refusal leaves standard input unread.
  if (call.ReadsScript())
    if (const auto refused = ReadScript(io, call, script)) return *refused;
  const int status =
      RunActions(io, call, actions, script, std::get<EconomicInputs>(economics), installer, opened, optionChanges);
  // The note comes after the run's output, and the exit status is the run's.
  SayMissing(io, call);
  return status;
}

// The last word of a run that failed: one line on standard error, if it
// can still be written.
int Failed(ToolIo& io, const std::string& what) {
  // An empty reason, as for a reader that went away, prints nothing; the result of this write is
  // not checked.
  if (!what.empty()) io.WriteError(std::string(kProgram) + ": " + what + "\n");
  return kExitFailure;
}

}  // namespace

bool ToolIo::WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
  // WriteWholeFile returns the failure text, or nothing when the file was written.
  if (auto failure = WriteWholeFile(path, bytes, Language::English)) {
    error = std::move(*failure);
    return false;
  }
  return true;
}

// This base version always fails with a text that says so; StdIo overrides it with the PDF module.
bool ToolIo::WritePdf(const Report&, const session::Quotation*, const std::string&, std::string& error) {
  error = "this gunes-hesap-cli cannot write PDF (built without the window)";
  return false;
}

int RunTool(std::span<const std::string_view> args, ToolIo& io) {
  try {
    return Run(args, io);
  } catch (const WriteFailed& failed) {
    // An empty reason from WriteFailure (a closed pipe) stays empty so Failed prints nothing;
    // otherwise it names the stream.
    const std::string why = io.WriteFailure();
    return Failed(io, why.empty() ? why : "cannot write to " + std::string(failed.stream) + ": " + why);
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, which it derives from, so a lack of memory gets its own short
    // line.
    return Failed(io, "out of memory");
  } catch (const std::exception& e) {
    return Failed(io, std::string("internal fault: ") + e.what());
  }
}

}  // namespace gh::cli
