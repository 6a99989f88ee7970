#!/usr/bin/env python3
"""The city climate table against its generator and the measured normals.

The committed src/data/climate.cpp must be exactly what tools/climate/generate.py
makes of its inputs, and every row must sit sensibly on its place's measured
climate: mains water a little above the yearly air and lagging it, solar energy
shaped by the place's sunshine (where measured) or its latitude. The table's
hard rules (bounds, extremes, given and shared rows) are checked by
data_climate_test.

Reads only files of this repository.
"""

import json
import math
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GENERATOR = ROOT / "tools" / "climate" / "generate.py"
MONTHS = ["OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
          "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"]
JAN, FEB, APR, JUL, SEP, DEC = 0, 1, 3, 6, 8, 11


def mean(values):
    return sum(values) / len(values)


def read_table():
    """Parses the compiled-in table: {province: (mains row, solar row)}."""
    text = (ROOT / "src" / "data" / "climate.cpp").read_text(encoding="utf-8")
    tables = []
    for name in ("kMainsTempTable", "kSolarEnergyTable"):
        body = text.split(name, 1)[1].split("};", 1)[0]
        rows = re.findall(r"^ *\{([^{}]*)\},  // \d+ (\S+)$", body, re.M)
        tables.append({province: [float(v) for v in values.split(",")] for values, province in rows})
    mains, solar = tables
    return {k: (mains[k], solar[k]) for k in mains}


def extraterrestrial(latitude):
    """Daily extraterrestrial energy (kcal/m²) and day length (h) on each
    month's characteristic day: Cooper's declination, solar constant 1367 W/m²."""
    phi = math.radians(latitude)
    energy, daylength = [], []
    for day in (17, 47, 75, 105, 135, 162, 198, 228, 258, 288, 318, 344):
        decl = math.radians(23.45 * math.sin(math.radians(360 * (284 + day) / 365)))
        e0 = 1 + 0.033 * math.cos(math.radians(360 * day / 365))
        ws = math.acos(-math.tan(phi) * math.tan(decl))
        joules = 24 * 3600 * 1367 / math.pi * e0 * (
            math.cos(phi) * math.cos(decl) * math.sin(ws) + ws * math.sin(phi) * math.sin(decl))
        energy.append(joules / 4186.8)
        daylength.append(24 / math.pi * ws)
    return energy, daylength


class ClimateDerivation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.table = read_table()
        cls.normals = json.loads((ROOT / "tools" / "climate" / "normals.json").read_text(encoding="utf-8"))["provinces"]
        inputs = json.loads((ROOT / "tools" / "climate" / "inputs.json").read_text(encoding="utf-8"))
        # Rows that are given, or shared with a given row, are facts, not derivations.
        cls.given = {}
        for kind in ("mains", "solar"):
            fixed = set(inputs["given"][kind])
            for group in inputs["identical_rows"][kind]:
                if fixed & set(group):
                    fixed |= set(group)
            cls.given[kind] = fixed
        cls.mains_sharers = {p: [p] for p in cls.table}
        for group in inputs["identical_rows"]["mains"]:
            for p in group:
                cls.mains_sharers[p] = group

    def air(self, province):
        return self.normals[province]["air_temp_c"]

    def clearness(self, province):
        h0, _ = extraterrestrial(self.normals[province]["latitude_deg"])
        return [e / h for e, h in zip(self.table[province][1], h0)]

    def mains(self, province):
        return self.table[province][0]

    def solar(self, province):
        return self.table[province][1]

    def test_generator_reproduces_the_committed_table(self):
        run = self.generate("--check")
        self.assertEqual(run.returncode, 0, run.stdout[-4000:] + run.stderr)

    def generate(self, *args):
        return subprocess.run([sys.executable, str(GENERATOR), *args], capture_output=True, text=True)

    def test_a_hand_edit_of_the_table_is_caught(self):
        with tempfile.TemporaryDirectory() as tmp:
            edited = Path(tmp) / "climate.cpp"
            lines = (ROOT / "src" / "data" / "climate.cpp").read_text(encoding="utf-8").splitlines(keepends=True)
            row = next(i for i, line in enumerate(lines) if line.endswith("// 59 MUŞ\n"))
            lines[row] = re.sub(r"\{ *[0-9.]+,", "{ 9.9,", lines[row], count=1)  # MUŞ's January by hand
            edited.write_text("".join(lines), encoding="utf-8")
            run = self.generate("--check", "--table", str(edited))
        self.assertEqual(run.returncode, 1)
        self.assertIn("59 MUŞ", run.stdout)
        self.assertIn("correct the inputs", run.stderr)

    def test_inputs_that_break_the_table_rules_are_refused(self):
        # Each change makes an input that no longer gives a lawful table; the
        # generator must name the fault and write nothing.
        cases = [
            ("ŞANLIURFA on DİYARBAKIR's sky alone reaches its July maximum",
             lambda i: i["solar"]["references"]["ŞANLIURFA"].update({"from": {"DİYARBAKIR": 1}}),
             "ŞANLIURFA month 7"),
            ("two given rows put in one shared row",
             lambda i: i["identical_rows"]["solar"].append(["ADANA", "ANKARA"]),
             "the given row of ANKARA has changed"),
            ("no floor under the coldest plateau",
             lambda i: i["mains"]["floor"].update({"value": -5.0}),
             "KARS month 2 (-0.2) lies outside 1.1..31.0"),
            ("a reference that has nothing measured",
             lambda i: i["solar"]["references"]["KARS"].update({"from": {"ARDAHAN": 1}}),
             "ARDAHAN has neither a given solar row nor measured sunshine"),
        ]
        source = ROOT / "tools" / "climate"
        for what, change, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                folder = Path(tmp)
                shutil.copy(source / "normals.json", folder)
                inputs = json.loads((source / "inputs.json").read_text(encoding="utf-8"))
                change(inputs)
                (folder / "inputs.json").write_text(json.dumps(inputs, ensure_ascii=False), encoding="utf-8")
                table = folder / "climate.cpp"
                run = self.generate("--inputs", str(folder), "--table", str(table))
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)
                self.assertFalse(table.exists())

    def test_every_province_has_its_normals_and_a_row(self):
        self.assertEqual(len(self.table), 81)
        self.assertEqual(sorted(self.table), sorted(self.normals))

    def test_mains_water_lies_a_little_above_the_yearly_air(self):
        for province in self.table:
            with self.subTest(province):
                above = mean(self.mains(province)) - mean(self.air(province))
                self.assertGreaterEqual(above, 0.0)
                self.assertLessEqual(above, 4.0)

    def test_mains_water_is_coldest_in_late_winter_and_warmest_in_late_summer(self):
        for province in self.table:
            with self.subTest(province):
                row = self.mains(province)
                self.assertIn(MONTHS[row.index(min(row))], MONTHS[JAN:APR + 1])
                self.assertIn(MONTHS[row.index(max(row))], MONTHS[JUL:SEP + 1])

    def test_derived_mains_water_is_never_far_warmer_than_the_warmest_air(self):
        # A shared row answers to the warmest of the places that share it.
        for province in set(self.table) - self.given["mains"]:
            with self.subTest(province):
                warmest_air = max(max(self.air(p)) for p in self.mains_sharers[province])
                self.assertLessEqual(max(self.mains(province)), warmest_air + 1.0)

    def test_solar_energy_is_a_plausible_share_of_the_sun_above_the_atmosphere(self):
        # Follows latitude: the clearness index stays within what clear and
        # cloudy months give, and changes over the year by at most 2 times.
        for province in self.table:
            with self.subTest(province):
                k = self.clearness(province)
                self.assertGreaterEqual(min(k), 0.30)
                self.assertLessEqual(max(k), 0.72)
                self.assertLessEqual(max(k) / min(k), 2.0)

    def test_derived_solar_energy_follows_the_measured_sunshine(self):
        # Against a textbook Ångström–Prescott estimate (0.25 + 0.5 S/S0) the
        # row may differ by a factor, but by nearly the same factor all year.
        for province in set(self.table) - self.given["solar"]:
            place = self.normals[province]
            if "sunshine_hours_per_day" not in place:
                continue
            with self.subTest(province):
                h0, daylength = extraterrestrial(place["latitude_deg"])
                ratios = [e / (h * (0.25 + 0.5 * s / n)) for e, h, s, n in
                          zip(self.solar(province), h0, place["sunshine_hours_per_day"], daylength)]
                self.assertLessEqual(max(ratios) / min(ratios), 1.25, [round(r, 2) for r in ratios])

    def test_places_keep_their_neighbours_climate(self):
        winter = lambda p: mean([self.clearness(p)[m] for m in (DEC, JAN, FEB)])
        cases = [
            # Highland winters as clear as ERZURUM's, not darker.
            *[(f"{p} winter sky", winter(p), ">=", 0.97 * winter("ERZURUM"))
              for p in ("ARDAHAN", "KARS", "GÜMÜŞHANE", "BAYBURT")],
            # Highland summers no clearer than ERZURUM's.
            *[(f"{p} July sky", self.clearness(p)[JUL], "<=", 1.03 * self.clearness("ERZURUM")[JUL])
              for p in ("VAN", "BİTLİS")],
            # A snowy mountain town gets less December sun than the lowland south.
            *[(f"HAKKARİ December below {p}", self.solar("HAKKARİ")[DEC], "<", self.solar(p)[DEC])
              for p in ("DİYARBAKIR", "ADANA")],
            # Dry inland basins have an inland summer sky, not the cloudy coast's.
            *[(f"{p} July sky", self.clearness(p)[JUL], ">=", 0.95 * self.clearness("ANKARA")[JUL])
              for p in ("ÇANKIRI", "ÇORUM", "BOLU")],
            # AĞRI's water stays below its own warmest air and near its neighbour's.
            ("AĞRI water below its warmest air", max(self.mains("AĞRI")), "<", max(self.air("AĞRI"))),
            ("AĞRI water near KARS's", max(self.mains("AĞRI")) - max(self.mains("KARS")), "<=", 4.0),
            # A low, warm valley's water is well above its air over the year.
            ("KARABÜK water above air", mean(self.mains("KARABÜK")) - mean(self.air("KARABÜK")), ">=", 1.0),
            # İSTANBUL's water is warmer than ZONGULDAK's by about what its air is.
            ("İSTANBUL water above ZONGULDAK's",
             mean(self.mains("İSTANBUL")) - mean(self.mains("ZONGULDAK")), ">=",
             mean(self.air("İSTANBUL")) - mean(self.air("ZONGULDAK")) - 0.5),
        ]
        compare = {">=": float.__ge__, "<=": float.__le__, "<": float.__lt__}
        for what, value, op, bound in cases:
            with self.subTest(what):
                self.assertTrue(compare[op](float(value), float(bound)), f"{value:.3f} {op} {bound:.3f}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
