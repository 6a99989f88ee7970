// The README's sizing as its file holds it: TORVANA S QT2 in
// Ankara/Gölbaşı, 4 persons, 50 litres, 45 °C, designed for February.
#pragma once

namespace gh::test {

inline constexpr const char* kReadmeFile =
    "gunes-hesap-sizing 1\n"
    "# Güneş Hesap boyutlandırması: yalnız girişler; sonuçlar dosya açılınca yeniden hesaplanır.\n"
    "model = \"TORVANA S QT2\"\n"
    "city = \"ANKARA\"\n"
    "persons = \"4\"\n"
    "litres = \"50\"\n"
    "temp = \"45\"\n"
    "occupancy.1 = \"1\"\n"
    "occupancy.2 = \"1\"\n"
    "occupancy.3 = \"1\"\n"
    "occupancy.4 = \"1\"\n"
    "occupancy.5 = \"1\"\n"
    "occupancy.6 = \"0,8\"\n"
    "occupancy.7 = \"0,5\"\n"
    "occupancy.8 = \"0,5\"\n"
    "occupancy.9 = \"1\"\n"
    "occupancy.10 = \"1\"\n"
    "occupancy.11 = \"1\"\n"
    "occupancy.12 = \"1\"\n"
    "month = \"ŞUBAT\"\n"
    "district-province = \"ANKARA\"\n"
    "district = \" Gölbaşı \"\n";

}  // namespace gh::test
