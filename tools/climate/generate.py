#!/usr/bin/env python3
"""Writes src/data/climate.cpp, the city climate table, from its inputs.

    python3 tools/climate/generate.py            write the table
    python3 tools/climate/generate.py --check    compare with the committed table
    python3 tools/climate/generate.py --report   print the calibration and every row's source

Inputs, beside this file: inputs.json (province list, given rows, identical-row
groups, bounds, judgement figures, solar references) and normals.json (measured
monthly normals of the province centres). Standard library only.

Mains water: a place's twelve monthly mean air temperatures, with months below
freezing counted as 0 °C, reduced to their yearly mean and yearly swing (first
harmonic). The water runs L months behind the swing, R times as wide, and its
yearly mean lies OFFSET above the air's mean. L, R and OFFSET are fitted to the
given rows. A soft floor and ceiling keep the table's extremes where they are.

Solar energy: clearness index (energy / extraterrestrial energy H0) times H0 at
the place's own latitude. Where sunshine was measured, the clearness follows
Ångström–Prescott, K = c_m (a + b S/S0), with a, b and the monthly factors c_m
fitted to the given rows that have sunshine. Elsewhere it is the mean clearness
of the reference places named in inputs.json; a given row's clearness is its
own energy over H0.
"""

import argparse
import difflib
import json
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
TABLE = ROOT / "src" / "data" / "climate.cpp"
COMMAND = "python3 tools/climate/generate.py"

MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
KCAL_PER_MJ = 1e6 / 4186.8
SOLAR_CONSTANT = 0.0820  # MJ m-2 min-1
OMEGA = 2 * math.pi / 12  # one month of the yearly cycle, radians

# Search grids of the mains calibration: share of below-freezing air that the
# water follows, and the lag of the water behind the air in months.
FROST_SHARES = [i / 10 for i in range(11)]
LAGS = [i / 20 for i in range(0, 41)]


class InputError(Exception):
    pass


def load(folder):
    inputs = json.loads((folder / "inputs.json").read_text(encoding="utf-8"))
    normals = json.loads((folder / "normals.json").read_text(encoding="utf-8"))["provinces"]
    names = inputs["provinces"]
    if sorted(normals) != sorted(names):
        raise InputError("normals.json and the province list name different places")
    return inputs, normals


def mean(values):
    return sum(values) / len(values)


def round_half_up(x, decimals):
    scale = 10 ** decimals
    return math.floor(x * scale + 0.5) / scale


def least_squares(rows, targets):
    """Solves the normal equations of a small linear least-squares problem."""
    n = len(rows[0])
    a = [[sum(r[i] * r[j] for r in rows) for j in range(n)] + [sum(r[i] * t for r, t in zip(rows, targets))]
         for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col:
                f = a[r][col] / a[col][col]
                a[r] = [x - f * y for x, y in zip(a[r], a[col])]
    return [a[i][n] / a[i][i] for i in range(n)]


# --- Sun ---------------------------------------------------------------------

def extraterrestrial(latitude):
    """Monthly means of the daily extraterrestrial energy on a horizontal plane
    (kcal/m² per day) and of the day length (hours), averaged over every day of
    a 365-day year."""
    phi = math.radians(latitude)
    energy, daylength = [], []
    day = 0
    for days in MONTH_DAYS:
        e = h = 0.0
        for _ in range(days):
            day += 1
            decl = 0.409 * math.sin(2 * math.pi * day / 365 - 1.39)
            dr = 1 + 0.033 * math.cos(2 * math.pi * day / 365)
            ws = math.acos(-math.tan(phi) * math.tan(decl))
            e += (24 * 60 / math.pi * SOLAR_CONSTANT * dr
                  * (ws * math.sin(phi) * math.sin(decl) + math.cos(phi) * math.cos(decl) * math.sin(ws)))
            h += 24 / math.pi * ws
        energy.append(e / days * KCAL_PER_MJ)
        daylength.append(h / days)
    return energy, daylength


def sunshine_fraction(place):
    _, daylength = extraterrestrial(place["latitude_deg"])
    return [s / n for s, n in zip(place["sunshine_hours_per_day"], daylength)]


class Solar:
    def __init__(self, inputs, normals):
        self.normals = normals
        self.given = inputs["given"]["solar"]
        self.references = inputs["solar"]["references"]
        unknown = sorted(set(self.references) - set(normals))
        if unknown:
            raise InputError(f"solar references for unknown places: {', '.join(unknown)}")
        self.calibration = [k for k in self.given if "sunshine_hours_per_day" in normals[k]]
        if len(self.calibration) < 2:
            raise InputError("fewer than two given solar rows have measured sunshine")
        rows, targets = [], []
        for k in self.calibration:
            h0, _ = extraterrestrial(normals[k]["latitude_deg"])
            for f, h, g in zip(sunshine_fraction(normals[k]), h0, self.given[k]):
                rows.append([1.0, f])
                targets.append(g / h)
        self.a, self.b = least_squares(rows, targets)
        # Monthly factors: geometric mean over the calibration rows of given
        # energy over the Ångström–Prescott estimate.
        self.factors = []
        for m in range(12):
            product = 1.0
            for k in self.calibration:
                h0, _ = extraterrestrial(normals[k]["latitude_deg"])
                f = sunshine_fraction(normals[k])[m]
                product *= self.given[k][m] / (h0[m] * (self.a + self.b * f))
            self.factors.append(product ** (1 / len(self.calibration)))

    def measured(self, name):
        return "sunshine_hours_per_day" in self.normals[name]

    def clearness(self, name):
        """Clearness index of a place that can serve as a reference."""
        if name not in self.normals:
            raise InputError(f"unknown reference place {name}")
        h0, _ = extraterrestrial(self.normals[name]["latitude_deg"])
        if name in self.given:
            return [g / h for g, h in zip(self.given[name], h0)]
        if self.measured(name):
            return [c * (self.a + self.b * f) for c, f in zip(self.factors, sunshine_fraction(self.normals[name]))]
        raise InputError(f"{name} has neither a given solar row nor measured sunshine; it cannot be a reference")

    def source(self, name):
        if name in self.given:
            return "given row"
        if name in self.references:
            parts = self.references[name]["from"]
            return "clearness of " + " + ".join(f"{w}×{k}" if w != 1 else k for k, w in parts.items())
        return "own sunshine"

    def own_row(self, name):
        """Unrounded row of one place, at its own latitude."""
        if name in self.given:
            return [float(v) for v in self.given[name]]
        h0, _ = extraterrestrial(self.normals[name]["latitude_deg"])
        if name in self.references:
            if self.measured(name):
                raise InputError(f"{name} has measured sunshine and needs no solar reference")
            parts = self.references[name]["from"]
            total = sum(parts.values())
            k = [0.0] * 12
            for ref, weight in parts.items():
                for m, v in enumerate(self.clearness(ref)):
                    k[m] += weight / total * v
        elif self.measured(name):
            k = self.clearness(name)
        else:
            raise InputError(f"{name} has no measured sunshine and no solar reference in inputs.json")
        return [h * c for h, c in zip(h0, k)]


# --- Mains water -------------------------------------------------------------

def air_swing(air, frost_share, lag):
    """The first harmonic of the air temperatures, below-freezing months scaled
    by frost_share, shifted lag months later; twelve values around zero."""
    effective = [t if t >= 0 else frost_share * t for t in air]
    a = sum(t * math.cos(OMEGA * (m + 0.5)) for m, t in enumerate(effective)) / 6
    b = sum(t * math.sin(OMEGA * (m + 0.5)) for m, t in enumerate(effective)) / 6
    return [a * math.cos(OMEGA * (m + 0.5 - lag)) + b * math.sin(OMEGA * (m + 0.5 - lag)) for m in range(12)]


class Mains:
    def __init__(self, inputs, normals):
        self.normals = normals
        self.given = inputs["given"]["mains"]
        figures = inputs["mains"]
        self.floor, self.floor_knee = figures["floor"]["value"], figures["floor"]["knee"]
        self.ceiling, self.ceiling_knee = figures["ceiling"]["value"], figures["ceiling"]["knee"]
        self.margin = figures["group_margin"]["value"]
        best = None
        for share in FROST_SHARES:
            for lag in LAGS:
                rows, targets = [], []
                for k, given in self.given.items():
                    air = normals[k]["air_temp_c"]
                    for g, s in zip(given, air_swing(air, share, lag)):
                        rows.append([1.0, s])
                        targets.append(g - mean(air))
                offset, ratio = least_squares(rows, targets)
                rms = math.sqrt(mean([(t - offset - ratio * r[1]) ** 2 for r, t in zip(rows, targets)]))
                if best is None or rms < best[0] - 1e-12:
                    best = (rms, share, lag, offset, ratio)
        self.rms, self.frost_share, self.lag, self.offset, self.ratio = best

    def soft_limits(self, x):
        if x < self.floor_knee:
            width = self.floor_knee - self.floor
            return self.floor + width * math.exp((x - self.floor_knee) / width)
        if x > self.ceiling_knee:
            width = self.ceiling - self.ceiling_knee
            return self.ceiling - width * math.exp(-(x - self.ceiling_knee) / width)
        return x

    def linear(self, air):
        base = mean(air) + self.offset
        return [base + self.ratio * s for s in air_swing(air, self.frost_share, self.lag)]

    def row(self, air, shift=0.0):
        return [self.soft_limits(x + shift) for x in self.linear(air)]

    def group_row(self, members):
        """One row for places that share it: the model applied to their mean
        air, moved (before the soft limits) into the band that lies 0 to 4 °C
        above every member's yearly mean air, less the margin."""
        air = [mean([self.normals[k]["air_temp_c"][m] for k in members]) for m in range(12)]
        means = [mean(self.normals[k]["air_temp_c"]) for k in members]
        low, high = max(means) + self.margin, min(means) + 4 - self.margin
        if low > high:
            raise InputError(f"no mains row can lie 0 to 4 °C above the air of all of {', '.join(members)}")
        target = min(max(mean(self.row(air)), low), high)
        lo, hi = -10.0, 10.0
        for _ in range(100):
            mid = (lo + hi) / 2
            if mean(self.row(air, mid)) < target:
                lo = mid
            else:
                hi = mid
        shift = (lo + hi) / 2 if target != mean(self.row(air)) else 0.0
        return self.row(air, shift), shift


# --- The table ---------------------------------------------------------------

def build(inputs, normals):
    names = inputs["provinces"]
    groups = inputs["identical_rows"]
    mains_model, solar_model = Mains(inputs, normals), Solar(inputs, normals)
    notes = {"mains": {}, "solar": {}}

    def group_of(kind, name):
        return next((g for g in groups[kind] if name in g), [name])

    mains, solar = [], []
    for name in names:
        group = group_of("mains", name)
        given = [k for k in group if k in inputs["given"]["mains"]]
        if given:
            row = inputs["given"]["mains"][given[0]]
            notes["mains"][name] = "given row" if name in given else f"= {given[0]} (given row)"
        elif len(group) > 1:
            unrounded, shift = mains_model.group_row(group)
            row = [round_half_up(v, 1) for v in unrounded]
            notes["mains"][name] = f"mean air of {' + '.join(group)}" + (f", moved {shift:+.2f} °C" if shift else "")
        else:
            row = [round_half_up(v, 1) for v in mains_model.row(normals[name]["air_temp_c"])]
            notes["mains"][name] = "own air"
        mains.append(row)

        group = group_of("solar", name)
        given = [k for k in group if k in inputs["given"]["solar"]]
        if given:
            row = inputs["given"]["solar"][given[0]]
            notes["solar"][name] = "given row" if name in given else f"= {given[0]} (given row)"
        else:
            own = [solar_model.own_row(k) for k in group]
            row = [int(round_half_up(mean([r[m] for r in own]), 0)) for m in range(12)]
            notes["solar"][name] = ("mean of " + ", ".join(f"{k}: {solar_model.source(k)}" for k in group)
                                    if len(group) > 1 else solar_model.source(name))
        solar.append(row)
    return mains, solar, mains_model, solar_model, notes


def violations(inputs, mains, solar):
    """The rules every climate table must keep."""
    names = inputs["provinces"]
    index = {n: i for i, n in enumerate(names)}
    found = []
    if len(names) != 81 or len(set(names)) != 81:
        found.append("the province list must hold 81 different names")
    for kind, table in (("mains", mains), ("solar", solar)):
        rule = inputs["bounds"][kind]
        for name, row in inputs["given"][kind].items():
            if table[index[name]] != row:
                found.append(f"{kind}: the given row of {name} has changed")
        for i, row in enumerate(table):
            if len(row) != 12:
                found.append(f"{kind}: {names[i]} does not have 12 months")
            for m, v in enumerate(row):
                where = f"{kind}: {names[i]} month {m + 1} ({v})"
                if round_half_up(v, rule["decimals"]) != v:
                    found.append(f"{where} has more than {rule['decimals']} decimals")
                if not rule["min"] <= v <= rule["max"]:
                    found.append(f"{where} lies outside {rule['min']}..{rule['max']}")
                for edge, at in ((rule["min"], rule["min_at"]), (rule["max"], rule["max_at"])):
                    owners = [k for g in inputs["identical_rows"][kind] if at[0] in g for k in g] or [at[0]]
                    if v == edge and not (names[i] in owners and m + 1 == at[1]):
                        found.append(f"{where} reaches the extreme {edge} that belongs to {at[0]} month {at[1]}")
            if kind == "solar":
                peak = rule["peak_month"] - 1
                if any(v >= row[peak] for m, v in enumerate(row) if m != peak):
                    found.append(f"solar: {names[i]} is not largest in month {rule['peak_month']}")
        shared = {frozenset((a, b)) for g in inputs["identical_rows"][kind] for a in g for b in g if a != b}
        for i in range(len(table)):
            for j in range(i + 1, len(table)):
                same = table[i] == table[j]
                if same != (frozenset((names[i], names[j])) in shared):
                    found.append(f"{kind}: rows of {names[i]} and {names[j]} "
                                 + ("are identical but should differ" if same else "should be identical"))
    return found


# The tables' tail: the values as small integers, derived from the tables
# above when compiled (data/compact.hpp).
COMPACT = """constexpr std::array<std::array<std::int16_t, 12>, kProvinceCount> kMainsTempTenths =
    Compact<std::int16_t>(kMainsTempTable, 10);
constexpr std::array<std::array<std::uint16_t, 12>, kProvinceCount> kSolarEnergyWhole =
    Compact<std::uint16_t>(kSolarEnergyTable, 1);
"""


def render(inputs, mains, solar):
    names = inputs["provinces"]
    out = [
        "// The city climate table: for each province of the City list, the monthly",
        "// mains-water temperature and daily solar energy, January first.",
        "//",
        "// Generated from tools/climate/inputs.json and tools/climate/normals.json by",
        f"//     {COMMAND}",
        "// Do not edit by hand: change the inputs or the generator and run it again.",
        "// How each row is derived is described in README.md next to this file.",
        '#include "data/climate.hpp"',
        "",
        '#include "data/compact.hpp"',
        "",
        "namespace gh::data {",
        "",
        "constexpr std::array<std::string_view, kProvinceCount> kProvinceItems{",
    ]
    for i in range(0, len(names), 4):
        out.append("    " + " ".join(f'"{n}",' for n in names[i:i + 4]))
    out += ["};", "", "// Mains (network) water temperature, °C.",
            "constexpr double kMainsTempTable[kProvinceCount][12] = {"]
    for i, row in enumerate(mains):
        out.append("    {" + ", ".join(f"{v:4.1f}" for v in row) + f"}},  // {i} {names[i]}")
    out += ["};", "", "// Solar energy received per square metre in one day, kcal/m².",
            "constexpr double kSolarEnergyTable[kProvinceCount][12] = {"]
    for i, row in enumerate(solar):
        out.append("    {" + ", ".join(f"{v:4d}" for v in row) + f"}},  // {i} {names[i]}")
    out += ["};", "", COMPACT, "}  // namespace gh::data", ""]
    return "\n".join(out)


def report(inputs, normals, mains, solar, mains_model, solar_model, notes):
    m = mains_model
    print("Mains water, calibrated on the given rows:")
    print(f"  share of below-freezing air followed {m.frost_share:.1f}, lag {m.lag:.2f} months,"
          f" swing ratio {m.ratio:.3f}, offset {m.offset:+.3f} °C, RMS {m.rms:.2f} °C")
    s = solar_model
    print(f"Solar energy, Ångström–Prescott on {', '.join(s.calibration)}:")
    print(f"  a {s.a:.3f}, b {s.b:.3f}, monthly factors " + " ".join(f"{c:.3f}" for c in s.factors))
    print()
    for i, name in enumerate(inputs["provinces"]):
        air = normals[name]["air_temp_c"]
        print(f"{i:2d} {name}")
        print(f"   mains {' '.join(f'{v:4.1f}' for v in mains[i])}  mean {mean(mains[i]) - mean(air):+.2f} above air;"
              f" {notes['mains'][name]}")
        print(f"   solar {' '.join(f'{v:4d}' for v in solar[i])}  {notes['solar'][name]}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="compare with the committed table; write nothing")
    mode.add_argument("--report", action="store_true", help="print the calibration and the source of every row")
    parser.add_argument("--inputs", type=Path, default=HERE, metavar="DIR",
                        help="folder with inputs.json and normals.json (default: this script's folder)")
    parser.add_argument("--table", type=Path, default=TABLE, metavar="FILE",
                        help="the table to write or check (default: src/data/climate.cpp)")
    args = parser.parse_args(argv)
    try:
        inputs, normals = load(args.inputs)
        mains, solar, mains_model, solar_model, notes = build(inputs, normals)
    except InputError as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 2
    found = violations(inputs, mains, solar)
    if found:
        print("generate.py: the table breaks its rules; nothing written:", file=sys.stderr)
        for f in found:
            print("  " + f, file=sys.stderr)
        return 1
    text = render(inputs, mains, solar)
    if args.report:
        report(inputs, normals, mains, solar, mains_model, solar_model, notes)
        return 0
    if args.check:
        committed = args.table.read_text(encoding="utf-8")
        if committed == text:
            return 0
        sys.stdout.writelines(difflib.unified_diff(
            committed.splitlines(keepends=True), text.splitlines(keepends=True),
            f"{args.table} (committed)", f"{args.table} (generated)"))
        print(f"generate.py: {args.table} differs from what its inputs give; correct the inputs and run {COMMAND}",
              file=sys.stderr)
        return 1
    args.table.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
