// Tests of the district antifreeze table: every constraint the
// table must keep, one test per constraint group. Each failure names
// the broken constraint and the offending index and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/districts.hpp"

namespace {

using gh::data::kDistrictCount;
using gh::data::kDistrictItems;
using gh::data::kDistricts;

// One expected province header: index is the header's position in kDistricts, text its exact
// spelling with any blanks, and districts the number of entries between it and the next header.
// For example, ADANA at 0 with 13 districts means the next header sits at 0 + 13 + 1 = 14.
struct Header {
  int index;
  std::string_view text;
  int percent;
  int districts;
};

// The 81 province headers, letter for letter.
constexpr std::array<Header, 81> kHeaders = {{
    {0, "ADANA", 10, 13},        {14, "ADIYAMAN", 25, 8},
    {23, "AFYON", 35, 17},       {41, "AĞRI", 60, 7},
    {49, "AKSARAY", 40, 6},      {56, "AMASYA", 35, 6},
    {63, "ANKARA", 35, 24},      {88, "ANTALYA", 5, 15},
    {104, "ARDAHAN", 60, 5},     {110, "ARTVİN", 25, 7},
    {118, "AYDIN", 15, 16},      {135, "BALIKESİR", 20, 19},
    {155, "BARTIN", 15, 3},      {159, "BATMAN", 25, 5},
    {165, "BAYBURT", 40, 2},     {168, "BİLECİK", 25, 7},
    {176, "BİNGÖL", 45, 7},      {184, "BİTLİS", 40, 6},
    {191, "BOLU", 40, 8},        {200, "BURDUR", 25, 10},
    {211, "BURSA", 20, 17},      {229, "ÇANAKKALE", 15, 9},
    {239, "ÇANKIRI", 40, 11},    {251, "ÇORUM", 40, 13},
    {265, "DENİZLİ", 20, 18},    {284, "DİYARBAKIR", 25, 13},
    {298, "DÜZCE", 25, 7},       {306, "EDİRNE ", 25, 8},
    {315, "ELAZIĞ", 35, 11},     {327, "ERZİNCAN", 45, 8},
    {336, "ERZURUM", 50, 18},    {355, "ESKİŞEHİR", 35, 12},
    {368, "GAZİANTEP", 25, 9},   {378, "GİRESUN", 15, 15},
    {394, "GÜMÜŞHANE", 35, 5},   {400, "HAKKARİ", 50, 3},
    {404, " HATAY", 10, 11},     {416, "IĞDIR", 45, 3},
    {420, "ISPARTA", 25, 12},    {433, "İSTANBUL", 15, 32},
    {466, "İZMİR", 10, 28},      {495, "K.MARAŞ", 25, 9},
    {505, "KARABÜK", 35, 5},     {511, "KARAMAN", 35, 5},
    {517, "KARS", 70, 7},        {525, "KASTAMONU", 40, 19},
    {545, "KAYSERİ", 40, 16},    {562, "KIRIKKALE", 35, 8},
    {571, "KIRKLARELİ", 25, 7},  {579, "KIRŞEHİR", 35, 6},
    {586, "KİLİS", 20, 3},       {590, "KOCAELİ - İZMİT", 15, 5},
    {596, "KONYA", 35, 31},      {628, "KÜTAHYA", 35, 12},
    {641, "MALATYA", 35, 13},    {655, "MANİSA", 15, 15},
    {671, "MARDİN", 20, 9},      {681, "MERSİN", 5, 9},
    {691, "MUĞLA", 15, 12},      {704, "MUŞ", 45, 5},
    {710, "NEVŞEHİR", 40, 7},    {718, "NİĞDE", 40, 5},
    {724, "ORDU", 15, 18},       {743, "OSMANİYE", 10, 6},
    {750, "RİZE", 15, 11},       {762, "SAKARYA", 15, 13},
    {776, "SAMSUN", 15, 13},     {790, "SİİRT", 25, 6},
    {797, "SİNOP", 15, 8},       {806, "SİVAS", 45, 16},
    {823, "ŞANLIURFA", 20, 10},  {834, "ŞIRNAK", 20, 6},
    {841, "TEKİRDAĞ", 15, 8},    {850, "TOKAT", 40, 11},
    {862, "TRABZON", 15, 17},    {880, "TUNCELİ", 45, 7},
    {888, "UŞAK", 25, 5},        {894, "VAN", 50, 11},
    {906, "YALOVA", 15, 5},      {912, "YOZGAT", 50, 13},
    {926, "ZONGULDAK", 15, 5},
}};

// One expected entry. The text is compared byte for byte, so leading and trailing blanks are part
// of what is checked.
struct Row {
  int index;
  std::string_view text;
  int percent;
};

// Every district as a real district of its province: the full district
// lists of the 81 provinces as they stood before the 2008 reorganisation of
// metropolitan districts (before Çukurova, Sarıçam, Pursaklar, Atakum,
// Bayraklı ... existed), in correct spelling, "Merkez" where the province had
// a central district of that name. The table lists a subset of each.
struct Province {
  // Must equal the header text at the same position in kHeaders, blanks included. This is asserted
  // before each block is checked, so the two arrays must stay in the same order.
  std::string_view header;
  // Names contain no blanks around the commas. A name may contain an inner space, as in Marmara
  // Ereğlisi, because splitting happens only at commas.
  std::string_view districts;  // comma-separated
};

// Parallel to kHeaders: entry h holds the province of header h. Each list is a superset of the
// trimmed and quirk-corrected names that the table lists under that header.
constexpr std::array<Province, 81> kRealDistricts = {{
    {"ADANA",
       "Aladağ,Ceyhan,Feke,İmamoğlu,Karaisalı,Karataş,Kozan,Pozantı"
       ",Saimbeyli,Seyhan,Tufanbeyli,Yumurtalık,Yüreğir"},
    {"ADIYAMAN",
       "Besni,Çelikhan,Gerger,Gölbaşı,Kahta,Merkez,Samsat,Sincik,Tut"},
    {"AFYON",
       "Başmakçı,Bayat,Bolvadin,Çay,Çobanlar,Dazkırı,Dinar,Emirdağ"
       ",Evciler,Hocalar,İhsaniye,İscehisar,Kızılören,Merkez,Sandıklı"
       ",Sinanpaşa,Sultandağı,Şuhut"},
    {"AĞRI",
       "Diyadin,Doğubayazıt,Eleşkirt,Hamur,Merkez,Patnos,Taşlıçay"
       ",Tutak"},
    {"AKSARAY",
       "Ağaçören,Eskil,Gülağaç,Güzelyurt,Merkez,Ortaköy,Sarıyahşi"},
    {"AMASYA",
       "Göynücek,Gümüşhacıköy,Hamamözü,Merkez,Merzifon,Suluova,Taşova"},
    {"ANKARA",
       "Akyurt,Altındağ,Ayaş,Bala,Beypazarı,Çamlıdere,Çankaya,Çubuk"
       ",Elmadağ,Etimesgut,Evren,Gölbaşı,Güdül,Haymana,Kalecik,Kazan"
       ",Keçiören,Kızılcahamam,Mamak,Nallıhan,Polatlı,Sincan"
       ",Şereflikoçhisar,Yenimahalle"},
    {"ANTALYA",
       "Akseki,Alanya,Demre,Elmalı,Finike,Gazipaşa,Gündoğmuş,İbradı"
       ",Kaş,Kemer,Korkuteli,Kumluca,Manavgat,Merkez,Serik"},
    {"ARDAHAN",
       "Çıldır,Damal,Göle,Hanak,Merkez,Posof"},
    {"ARTVİN",
       "Ardanuç,Arhavi,Borçka,Hopa,Merkez,Murgul,Şavşat,Yusufeli"},
    {"AYDIN",
       "Bozdoğan,Buharkent,Çine,Didim,Germencik,İncirliova,Karacasu"
       ",Karpuzlu,Koçarlı,Köşk,Kuşadası,Kuyucak,Merkez,Nazilli,Söke"
       ",Sultanhisar,Yenipazar"},
    {"BALIKESİR",
       "Ayvalık,Balya,Bandırma,Bigadiç,Burhaniye,Dursunbey,Edremit"
       ",Erdek,Gömeç,Gönen,Havran,İvrindi,Kepsut,Manyas,Marmara,Merkez"
       ",Savaştepe,Sındırgı,Susurluk"},
    {"BARTIN",
       "Amasra,Kurucaşile,Merkez,Ulus"},
    {"BATMAN",
       "Beşiri,Gercüş,Hasankeyf,Kozluk,Merkez,Sason"},
    {"BAYBURT",
       "Aydıntepe,Demirözü,Merkez"},
    {"BİLECİK",
       "Bozüyük,Gölpazarı,İnhisar,Merkez,Osmaneli,Pazaryeri,Söğüt"
       ",Yenipazar"},
    {"BİNGÖL",
       "Adaklı,Genç,Karlıova,Kiğı,Merkez,Solhan,Yayladere,Yedisu"},
    {"BİTLİS",
       "Adilcevaz,Ahlat,Güroymak,Hizan,Merkez,Mutki,Tatvan"},
    {"BOLU",
       "Dörtdivan,Gerede,Göynük,Kıbrıscık,Mengen,Merkez,Mudurnu,Seben"
       ",Yeniçağa"},
    {"BURDUR",
       "Ağlasun,Altınyayla,Bucak,Çavdır,Çeltikçi,Gölhisar,Karamanlı"
       ",Kemer,Merkez,Tefenni,Yeşilova"},
    {"BURSA",
       "Büyükorhan,Gemlik,Gürsu,Harmancık,İnegöl,İznik,Karacabey,Keles"
       ",Kestel,Mudanya,Mustafakemalpaşa,Nilüfer,Orhaneli,Orhangazi"
       ",Osmangazi,Yenişehir,Yıldırım"},
    {"ÇANAKKALE",
       "Ayvacık,Bayramiç,Biga,Bozcaada,Çan,Eceabat,Ezine,Gelibolu"
       ",Gökçeada,Lapseki,Merkez,Yenice"},
    {"ÇANKIRI",
       "Atkaracalar,Bayramören,Çerkeş,Eldivan,Ilgaz,Kızılırmak,Korgun"
       ",Kurşunlu,Merkez,Orta,Şabanözü,Yapraklı"},
    {"ÇORUM",
       "Alaca,Bayat,Boğazkale,Dodurga,İskilip,Kargı,Laçin,Mecitözü"
       ",Merkez,Oğuzlar,Ortaköy,Osmancık,Sungurlu,Uğurludağ"},
    {"DENİZLİ",
       "Acıpayam,Akköy,Babadağ,Baklan,Bekilli,Beyağaç,Bozkurt,Buldan"
       ",Çal,Çameli,Çardak,Çivril,Güney,Honaz,Kale,Merkez,Sarayköy"
       ",Serinhisar,Tavas"},
    {"DİYARBAKIR",
       "Bismil,Çermik,Çınar,Çüngüş,Dicle,Eğil,Ergani,Hani,Hazro"
       ",Kocaköy,Kulp,Lice,Merkez,Silvan"},
    {"DÜZCE",
       "Akçakoca,Cumayeri,Çilimli,Gölyaka,Gümüşova,Kaynaşlı,Merkez"
       ",Yığılca"},
    {"EDİRNE ",
       "Enez,Havsa,İpsala,Keşan,Lalapaşa,Meriç,Merkez,Süloğlu"
       ",Uzunköprü"},
    {"ELAZIĞ",
       "Ağın,Alacakaya,Arıcak,Baskil,Karakoçan,Keban,Kovancılar,Maden"
       ",Merkez,Palu,Sivrice"},
    {"ERZİNCAN",
       "Çayırlı,İliç,Kemah,Kemaliye,Merkez,Otlukbeli,Refahiye,Tercan"
       ",Üzümlü"},
    {"ERZURUM",
       "Aşkale,Çat,Hınıs,Horasan,İspir,Karaçoban,Karayazı,Köprüköy"
       ",Merkez,Narman,Oltu,Olur,Pasinler,Pazaryolu,Şenkaya,Tekman"
       ",Tortum,Uzundere"},
    {"ESKİŞEHİR",
       "Alpu,Beylikova,Çifteler,Günyüzü,Han,İnönü,Mahmudiye,Mihalgazi"
       ",Mihalıççık,Odunpazarı,Sarıcakaya,Seyitgazi,Sivrihisar"
       ",Tepebaşı"},
    {"GAZİANTEP",
       "Araban,İslahiye,Karkamış,Nizip,Nurdağı,Oğuzeli,Şahinbey"
       ",Şehitkamil,Yavuzeli"},
    {"GİRESUN",
       "Alucra,Bulancak,Çamoluk,Çanakçı,Dereli,Doğankent,Espiye"
       ",Eynesil,Görele,Güce,Keşap,Merkez,Piraziz,Şebinkarahisar"
       ",Tirebolu,Yağlıdere"},
    {"GÜMÜŞHANE",
       "Kelkit,Köse,Kürtün,Merkez,Şiran,Torul"},
    {"HAKKARİ",
       "Çukurca,Merkez,Şemdinli,Yüksekova"},
    {" HATAY",
       "Altınözü,Belen,Dörtyol,Erzin,Hassa,İskenderun,Kırıkhan,Kumlu"
       ",Merkez,Reyhanlı,Samandağ,Yayladağı"},
    {"IĞDIR",
       "Aralık,Karakoyunlu,Merkez,Tuzluca"},
    {"ISPARTA",
       "Aksu,Atabey,Eğirdir,Gelendost,Gönen,Keçiborlu,Merkez,Senirkent"
       ",Sütçüler,Şarkikaraağaç,Uluborlu,Yalvaç,Yenişarbademli"},
    {"İSTANBUL",
       "Adalar,Avcılar,Bağcılar,Bahçelievler,Bakırköy,Bayrampaşa"
       ",Beşiktaş,Beykoz,Beyoğlu,Büyükçekmece,Çatalca,Eminönü,Esenler"
       ",Eyüp,Fatih,Gaziosmanpaşa,Güngören,Kadıköy,Kağıthane,Kartal"
       ",Küçükçekmece,Maltepe,Pendik,Sarıyer,Silivri,Sultanbeyli,Şile"
       ",Şişli,Tuzla,Ümraniye,Üsküdar,Zeytinburnu"},
    {"İZMİR",
       "Aliağa,Balçova,Bayındır,Bergama,Beydağ,Bornova,Buca,Çeşme"
       ",Çiğli,Dikili,Foça,Gaziemir,Güzelbahçe,Karaburun,Karşıyaka"
       ",Kemalpaşa,Kınık,Kiraz,Konak,Menderes,Menemen,Narlıdere,Ödemiş"
       ",Seferihisar,Selçuk,Tire,Torbalı,Urla"},
    {"K.MARAŞ",
       "Afşin,Andırın,Çağlayancerit,Ekinözü,Elbistan,Göksun,Merkez"
       ",Nurhak,Pazarcık,Türkoğlu"},
    {"KARABÜK",
       "Eflani,Eskipazar,Merkez,Ovacık,Safranbolu,Yenice"},
    {"KARAMAN",
       "Ayrancı,Başyayla,Ermenek,Kazımkarabekir,Merkez,Sarıveliler"},
    {"KARS",
       "Akyaka,Arpaçay,Digor,Kağızman,Merkez,Sarıkamış,Selim,Susuz"},
    {"KASTAMONU",
       "Abana,Ağlı,Araç,Azdavay,Bozkurt,Cide,Çatalzeytin,Daday"
       ",Devrekani,Doğanyurt,Hanönü,İhsangazi,İnebolu,Küre,Merkez"
       ",Pınarbaşı,Seydiler,Şenpazar,Taşköprü,Tosya"},
    {"KAYSERİ",
       "Akkışla,Bünyan,Develi,Felahiye,Hacılar,İncesu,Kocasinan"
       ",Melikgazi,Özvatan,Pınarbaşı,Sarıoğlan,Sarız,Talas,Tomarza"
       ",Yahyalı,Yeşilhisar"},
    {"KIRIKKALE",
       "Bahşili,Balışeyh,Çelebi,Delice,Karakeçili,Keskin,Merkez"
       ",Sulakyurt,Yahşihan"},
    {"KIRKLARELİ",
       "Babaeski,Demirköy,Kofçaz,Lüleburgaz,Merkez,Pehlivanköy"
       ",Pınarhisar,Vize"},
    {"KIRŞEHİR",
       "Akçakent,Akpınar,Boztepe,Çiçekdağı,Kaman,Merkez,Mucur"},
    {"KİLİS",
       "Elbeyli,Merkez,Musabeyli,Polateli"},
    {"KOCAELİ - İZMİT",
       "Derince,Gebze,Gölcük,İzmit,Kandıra,Karamürsel,Körfez"},
    {"KONYA",
       "Ahırlı,Akören,Akşehir,Altınekin,Beyşehir,Bozkır,Cihanbeyli"
       ",Çeltik,Çumra,Derbent,Derebucak,Doğanhisar,Emirgazi,Ereğli"
       ",Güneysınır,Hadim,Halkapınar,Hüyük,Ilgın,Kadınhanı,Karapınar"
       ",Karatay,Kulu,Meram,Sarayönü,Selçuklu,Seydişehir,Taşkent"
       ",Tuzlukçu,Yalıhüyük,Yunak"},
    {"KÜTAHYA",
       "Altıntaş,Aslanapa,Çavdarhisar,Domaniç,Dumlupınar,Emet,Gediz"
       ",Hisarcık,Merkez,Pazarlar,Simav,Şaphane,Tavşanlı"},
    {"MALATYA",
       "Akçadağ,Arapgir,Arguvan,Battalgazi,Darende,Doğanşehir,Doğanyol"
       ",Hekimhan,Kale,Kuluncak,Merkez,Pötürge,Yazıhan,Yeşilyurt"},
    {"MANİSA",
       "Ahmetli,Akhisar,Alaşehir,Demirci,Gölmarmara,Gördes,Kırkağaç"
       ",Köprübaşı,Kula,Merkez,Salihli,Sarıgöl,Saruhanlı,Selendi,Soma"
       ",Turgutlu"},
    {"MARDİN",
       "Dargeçit,Derik,Kızıltepe,Mazıdağı,Merkez,Midyat,Nusaybin"
       ",Ömerli,Savur,Yeşilli"},
    {"MERSİN",
       "Anamur,Aydıncık,Bozyazı,Çamlıyayla,Erdemli,Gülnar,Merkez,Mut"
       ",Silifke,Tarsus"},
    {"MUĞLA",
       "Bodrum,Dalaman,Datça,Fethiye,Kavaklıdere,Köyceğiz,Marmaris"
       ",Merkez,Milas,Ortaca,Ula,Yatağan"},
    {"MUŞ",
       "Bulanık,Hasköy,Korkut,Malazgirt,Merkez,Varto"},
    {"NEVŞEHİR",
       "Acıgöl,Avanos,Derinkuyu,Gülşehir,Hacıbektaş,Kozaklı,Merkez"
       ",Ürgüp"},
    {"NİĞDE",
       "Altunhisar,Bor,Çamardı,Çiftlik,Merkez,Ulukışla"},
    {"ORDU",
       "Akkuş,Aybastı,Çamaş,Çatalpınar,Çaybaşı,Fatsa,Gölköy,Gülyalı"
       ",Gürgentepe,İkizce,Kabadüz,Kabataş,Korgan,Kumru,Merkez"
       ",Mesudiye,Perşembe,Ulubey,Ünye"},
    {"OSMANİYE",
       "Bahçe,Düziçi,Hasanbeyli,Kadirli,Merkez,Sumbas,Toprakkale"},
    {"RİZE",
       "Ardeşen,Çamlıhemşin,Çayeli,Derepazarı,Fındıklı,Güneysu,Hemşin"
       ",İkizdere,İyidere,Kalkandere,Merkez,Pazar"},
    {"SAKARYA",
       "Adapazarı,Akyazı,Ferizli,Geyve,Hendek,Karapürçek,Karasu"
       ",Kaynarca,Kocaali,Pamukova,Sapanca,Söğütlü,Taraklı"},
    {"SAMSUN",
       "Alaçam,Asarcık,Ayvacık,Bafra,Çarşamba,Havza,Kavak,Ladik,Merkez"
       ",Ondokuzmayıs,Salıpazarı,Tekkeköy,Terme,Vezirköprü,Yakakent"},
    {"SİİRT",
       "Baykan,Eruh,Kurtalan,Merkez,Pervari,Şirvan,Tillo"},
    {"SİNOP",
       "Ayancık,Boyabat,Dikmen,Durağan,Erfelek,Gerze,Merkez,Saraydüzü"
       ",Türkeli"},
    {"SİVAS",
       "Akıncılar,Altınyayla,Divriği,Doğanşar,Gemerek,Gölova,Gürün"
       ",Hafik,İmranlı,Kangal,Koyulhisar,Merkez,Suşehri,Şarkışla,Ulaş"
       ",Yıldızeli,Zara"},
    {"ŞANLIURFA",
       "Akçakale,Birecik,Bozova,Ceylanpınar,Halfeti,Harran,Hilvan"
       ",Merkez,Siverek,Suruç,Viranşehir"},
    {"ŞIRNAK",
       "Beytüşşebap,Cizre,Güçlükonak,İdil,Merkez,Silopi,Uludere"},
    {"TEKİRDAĞ",
       "Çerkezköy,Çorlu,Hayrabolu,Malkara,Marmara Ereğlisi,Merkez"
       ",Muratlı,Saray,Şarköy"},
    {"TOKAT",
       "Almus,Artova,Başçiftlik,Erbaa,Merkez,Niksar,Pazar,Reşadiye"
       ",Sulusaray,Turhal,Yeşilyurt,Zile"},
    {"TRABZON",
       "Akçaabat,Araklı,Arsin,Beşikdüzü,Çarşıbaşı,Çaykara,Dernekpazarı"
       ",Düzköy,Hayrat,Köprübaşı,Maçka,Merkez,Of,Sürmene,Şalpazarı"
       ",Tonya,Vakfıkebir,Yomra"},
    {"TUNCELİ",
       "Çemişgezek,Hozat,Mazgirt,Merkez,Nazımiye,Ovacık,Pertek,Pülümür"},
    {"UŞAK",
       "Banaz,Eşme,Karahallı,Merkez,Sivaslı,Ulubey"},
    {"VAN",
       "Bahçesaray,Başkale,Çaldıran,Çatak,Edremit,Erciş,Gevaş,Gürpınar"
       ",Merkez,Muradiye,Özalp,Saray"},
    {"YALOVA",
       "Altınova,Armutlu,Çınarcık,Çiftlikköy,Merkez,Termal"},
    {"YOZGAT",
       "Akdağmadeni,Aydıncık,Boğazlıyan,Çandır,Çayıralan,Çekerek"
       ",Kadışehri,Merkez,Saraykent,Sarıkaya,Sorgun,Şefaatli"
       ",Yenifakılı,Yerköy"},
    {"ZONGULDAK",
       "Alaplı,Çaycuma,Devrek,Ereğli,Gökçebey,Merkez"},
}};

// The seven names the list spells wrongly, with their correct spelling.
const std::map<std::string, std::string>& QuirkSpellings() {
  // Keys are the table's spellings after Trim, since the lookup uses the trimmed name. Each value
  // must appear in the province's real list, or the real-district check fails for that entry.
  static const std::map<std::string, std::string> quirks = {
      {"incirliova", "İncirliova"}, {"inhisar", "İnhisar"},
      {"inegöl", "İnegöl"},         {"islahiye", "İslahiye"},
      {"imranlı", "İmranlı"},       {"Saimbeylı", "Saimbeyli"},
      {"Tufanbeylı", "Tufanbeyli"},
  };
  return quirks;
}

// Quotes the text so that blanks at the ends show in failure output. For example, Describe(306)
// gives index 306 "EDİRNE ".
std::string Describe(int i) {
  return "index " + std::to_string(i) + " \"" +
         std::string(kDistricts[static_cast<std::size_t>(i)].text) + "\"";
}

// Uses unchecked operator[], so callers keep i in [0, kDistrictCount). The size test asserts 932
// entries before anything loops over them.
const gh::data::DistrictEntry& At(int i) {
  return kDistricts[static_cast<std::size_t>(i)];
}

// Strips only the ASCII space, not tabs or other white space. A text made only of blanks becomes
// empty, which the blank-count test rejects.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Counts only spaces. For a text made only of blanks this returns its whole size, and so does
// TrailingBlanks.
std::size_t LeadingBlanks(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

// Walks in from the end. For " Çaldıran  " this stops after 2, and LeadingBlanks gives 1.
std::size_t TrailingBlanks(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[s.size() - 1 - n] == ' ') ++n;
  return n;
}

// Decodes UTF-8 into code points (the table is UTF-8 source text).
std::vector<char32_t> CodePoints(std::string_view s) {
  // One element per decoded character, so a two-byte letter such as Ç counts once. That lets
  // front() be compared with a char32_t literal.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Reads the sequence length from the lead byte: below 0x80 is one byte, 110xxxxx is two,
    // 1110xxxx is three, and anything else is taken as four.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    // Keeps the payload bits of the lead byte. For Ç, encoded C3 87, len is 2 and the start is
    // 0x03; the loop then adds 0x07, giving 0xC7.
    char32_t cp = len == 1   ? b
                  : len == 2 ? (b & 0x1Fu)
                  : len == 3 ? (b & 0x0Fu)
                             : (b & 0x07u);
    // Each continuation byte adds six bits. The bound on i + k stops reading at the end of the
    // string if a sequence is cut short.
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = (cp << 6) |
           (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) &
            0x3Fu);
    out.push_back(cp);
    // Skips the whole sequence. For a cut-short sequence i can pass s.size(), which still ends the
    // loop because the test is i < s.size().
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Covers only ASCII capitals and the six Turkish capitals with marks. Any other accented letter
// counts as neither upper nor lower case.
bool IsUpper(char32_t c) {
  return (c >= U'A' && c <= U'Z') || c == U'Ç' || c == U'Ğ' || c == U'İ' ||
         c == U'Ö' || c == U'Ş' || c == U'Ü';
}

// The dotless ı counts as lower case, and İ counts as upper case above. So "Saimbeylı" has
// lower-case letters and "ARTVİN" has none.
bool IsLower(char32_t c) {
  return (c >= U'a' && c <= U'z') || c == U'ç' || c == U'ğ' || c == U'ı' ||
         c == U'ö' || c == U'ş' || c == U'ü';
}

// Header index of the block each entry belongs to.
std::array<int, kDistrictCount> BlockOf() {
  // Stores the position of the header within kHeaders, not the header's entry index. Entries 0..13
  // get 0 and entries 14..22 get 1. Every index is covered because the first header is at 0.
  std::array<int, kDistrictCount> block{};
  for (std::size_t h = 0; h < kHeaders.size(); ++h) {
    // The last block runs to the end of the table. ZONGULDAK at 926 owns entries 926..931.
    const int end = h + 1 < kHeaders.size() ? kHeaders[h + 1].index
                                            : kDistrictCount;
    for (int i = kHeaders[h].index; i < end; ++i)
      block[static_cast<std::size_t>(i)] = static_cast<int>(h);
  }
  return block;
}

// A linear scan over the 81 headers. It is called once per entry in several tests, which is about
// 932 × 81 comparisons each time.
bool IsHeaderIndex(int i) {
  return std::any_of(kHeaders.begin(), kHeaders.end(),
                     [i](const Header& h) { return h.index == i; });
}

// Exact match, so the blanks in "EDİRNE " and " HATAY" must be given. A miss is recorded as a
// non-fatal failure, and header 0 is returned so that the caller can go on.
const Header& HeaderNamed(std::string_view text) {
  for (const Header& h : kHeaders)
    if (h.text == text) return h;
  ADD_FAILURE() << "no header " << text;
  return kHeaders[0];
}

// ---------------------------------------------------------------------------

TEST(DistrictTable, Has932EntriesAndItemsInTheSameOrder) {
  // ASSERT rather than EXPECT, because every later test indexes the table up to kDistrictCount; a
  // shorter table would make At read out of bounds.
  ASSERT_EQ(kDistricts.size(), 932u) << "constraint: 932 entries";
  ASSERT_EQ(kDistrictItems.size(), 932u) << "constraint: 932 items";
  // Checks kDistrictItems against the entry texts position by position, so a reordering in either
  // array fails at the first shifted index.
  for (int i = 0; i < kDistrictCount; ++i)
    EXPECT_EQ(kDistrictItems[static_cast<std::size_t>(i)], At(i).text)
        << "constraint: items are the entry texts in the same order; "
        << Describe(i);
}

TEST(DistrictTable, HeadersAtTheirIndexesWithTextPercentAndDistrictCount) {
  // Running total of district rows. Together with 81 headers it must account for all 932 entries
  // (81 + 851 = 932).
  int districts = 0;
  for (std::size_t h = 0; h < kHeaders.size(); ++h) {
    const Header& header = kHeaders[h];
    EXPECT_EQ(At(header.index).text, header.text)
        << "constraint: header text at its index; " << Describe(header.index)
        << " should be \"" << header.text << "\"";
    EXPECT_EQ(At(header.index).percent, header.percent)
        << "constraint: header percentage; " << Describe(header.index);
    // Same end rule as BlockOf: the last header's block ends at kDistrictCount.
    const int next = h + 1 < kHeaders.size() ? kHeaders[h + 1].index
                                             : kDistrictCount;
    // The gap to the next header, minus the header row itself, is the district count. For ADANA
    // this is 14 − 0 − 1 = 13, and for ZONGULDAK it is 932 − 926 − 1 = 5.
    EXPECT_EQ(next - header.index - 1, header.districts)
        << "constraint: contiguous block of " << header.districts
        << " districts after header \"" << header.text << "\"";
    districts += header.districts;
  }
  EXPECT_EQ(districts, 851) << "constraint: 851 districts in all";
  EXPECT_EQ(kHeaders.size(), 81u) << "constraint: 81 province blocks";
}

// A header must contain no lower-case letter, and every other entry must contain at least one.
// Punctuation, blanks and the İ in headers do not count as lower case.
TEST(DistrictTable, OnlyTheHeadersAreUpperCase) {
  for (int i = 0; i < kDistrictCount; ++i) {
    const auto cps = CodePoints(At(i).text);
    // Decoding first means that ç, ğ, ı, ö, ş and ü are seen as whole letters rather than bytes.
    const bool has_lower = std::any_of(cps.begin(), cps.end(), IsLower);
    if (IsHeaderIndex(i)) {
      EXPECT_FALSE(has_lower)
          << "constraint: headers are upper case; " << Describe(i);
    } else {
      EXPECT_TRUE(has_lower)
          << "constraint: districts are in mixed case (not a header); "
          << Describe(i);
    }
  }
}

// The loop runs k from 0 to districts inclusive, so the header row is checked too.
// DistrictProvince is expected to map a header to its own index and each district row to its
// header's index.
TEST(DistrictTable, EachItemStandsUnderItsProvinceHeader) {
  for (const Header& header : kHeaders)
    for (int k = 0; k <= header.districts; ++k)
      EXPECT_EQ(gh::data::DistrictProvince(static_cast<std::size_t>(header.index + k)),
                static_cast<std::size_t>(header.index))
          << Describe(header.index + k);
}

// Pins the header spellings and the order MARDİN, MERSİN, MUĞLA by index, so that moving or
// respelling any of them fails here.
TEST(DistrictTable, HeaderSpellingsDifferingFromTheClimateTable) {
  EXPECT_EQ(At(306).text, "EDİRNE ") << "constraint: EDİRNE ends in a blank";
  EXPECT_EQ(At(404).text, " HATAY") << "constraint: HATAY begins with a blank";
  EXPECT_EQ(At(495).text, "K.MARAŞ") << "constraint: K.MARAŞ";
  EXPECT_EQ(At(590).text, "KOCAELİ - İZMİT") << "constraint: KOCAELİ - İZMİT";
  EXPECT_EQ(At(762).text, "SAKARYA") << "constraint: SAKARYA";
  EXPECT_EQ(At(671).text, "MARDİN") << "constraint: MERSİN after MARDİN";
  EXPECT_EQ(At(681).text, "MERSİN") << "constraint: MERSİN after MARDİN";
  EXPECT_EQ(At(691).text, "MUĞLA") << "constraint: MERSİN before MUĞLA";
  for (const Header& h : kHeaders) {
    // EDİRNE and HATAY are the only headers allowed a blank. Every other header must be unchanged
    // by Trim.
    if (h.index == 306 || h.index == 404) continue;
    EXPECT_EQ(Trim(At(h.index).text), At(h.index).text)
        << "constraint: other headers have no blanks; " << Describe(h.index);
  }
}

TEST(DistrictTable, AdanaBlockExactly) {
  // Listed in table order, which is not alphabetical, with the two dotless-ı spellings as they
  // stand. Each row fixes both text and percentage at its index.
  constexpr std::array<Row, 14> kAdana = {{
      {0, "ADANA", 10},      {1, "Ceyhan", 10},      {2, "Karataş", 5},
      {3, "Feke", 25},       {4, "İmamoğlu", 15},    {5, "Aladağ", 35},
      {6, "Karaisalı", 15},  {7, "Kozan", 15},       {8, "Pozantı", 25},
      {9, "Saimbeylı", 35},  {10, "Seyhan", 10},     {11, "Tufanbeylı", 35},
      {12, "Yumurtalık", 10}, {13, "Yüreğir", 10},
  }};
  for (const Row& r : kAdana) {
    EXPECT_EQ(At(r.index).text, r.text)
        << "constraint: ADANA block text; " << Describe(r.index);
    EXPECT_EQ(At(r.index).percent, r.percent)
        << "constraint: ADANA block percentage; " << Describe(r.index);
  }
}

TEST(DistrictTable, VanBlockExactly) {
  // The texts carry their exact blanks. Özalp follows Saray, and Bahçesaray holds the table's only
  // 80.
  constexpr std::array<Row, 12> kVan = {{
      {894, "VAN", 50},          {895, " Bahçesaray ", 80},
      {896, " Başkale", 70},     {897, " Çaldıran  ", 70},
      {898, " Çatak ", 70},      {899, " Edremit ", 50},
      {900, " Erciş", 40},       {901, "  Gevaş", 40},
      {902, " Gürpınar ", 50},   {903, " Muradiye", 60},
      {904, " Saray", 60},       {905, " Özalp ", 50},
  }};
  for (const Row& r : kVan) {
    EXPECT_EQ(At(r.index).text, r.text)
        << "constraint: VAN block text; " << Describe(r.index);
    EXPECT_EQ(At(r.index).percent, r.percent)
        << "constraint: VAN block percentage; " << Describe(r.index);
  }
}

// Spot checks. The two Kemer rows must keep separate values, and the lower-case "inhisar" must
// stay at 172.
TEST(DistrictTable, SingleRows) {
  EXPECT_EQ(At(90).text, "Kemer") << "constraint: 90 Kemer (ANTALYA)";
  EXPECT_EQ(At(90).percent, 5) << "constraint: 90 Kemer 5";
  EXPECT_EQ(At(208).text, "Kemer") << "constraint: 208 Kemer (BURDUR)";
  EXPECT_EQ(At(208).percent, 25) << "constraint: 208 Kemer 25";
  EXPECT_EQ(At(172).text, "inhisar") << "constraint: 172 inhisar (BİLECİK)";
  EXPECT_EQ(At(172).percent, 25) << "constraint: 172 inhisar 25";
  EXPECT_EQ(At(444).text, "Çatalca") << "constraint: 444 Çatalca (İSTANBUL)";
  EXPECT_EQ(At(444).percent, 20) << "constraint: 444 Çatalca 20";
  // Indexes 434..465 are the 32 district rows after the İSTANBUL header at 433. Only Çatalca at
  // 444 differs.
  for (int i = 434; i <= 465; ++i) {
    if (i == 444) continue;
    EXPECT_EQ(At(i).percent, 15)
        << "constraint: the other İSTANBUL districts have 15; " << Describe(i);
  }
  EXPECT_EQ(At(88).percent, 5) << "constraint: ANTALYA header 5";
  EXPECT_EQ(At(681).percent, 5) << "constraint: MERSİN header 5";
  // Indexes 517..524 are the KARS header and its 7 districts, so the header's own 70 is included.
  for (int i = 517; i <= 524; ++i)
    EXPECT_EQ(At(i).percent, 70)
        << "constraint: every KARS entry is 70; " << Describe(i);
  // Together with the frequency test, which allows a single 80, this pins that 80 to index 895.
  for (int i = 0; i < kDistrictCount; ++i)
    if (i != 895) {
      EXPECT_NE(At(i).percent, 80)
          << "constraint: \" Bahçesaray \" is the only 80; " << Describe(i);
    }
}

TEST(DistrictTable, ValuesAndTheirFrequencies) {
  // The allowed percentages, paired position by position with kCounts below. The counts sum to
  // 932, so every entry must hold one of these values.
  constexpr std::array<int, 13> kValues = {5,  10, 15, 20, 25, 30, 35,
                                           40, 45, 50, 60, 70, 80};
  constexpr std::array<int, 13> kCounts = {20,  39, 177, 114, 140, 17, 177,
                                           134, 39, 38,  21,  15,  1};
  // operator[] on the map inserts 0 for a value never seen, so a missing percentage fails its
  // frequency check instead of being skipped.
  std::map<int, int> seen;
  for (int i = 0; i < kDistrictCount; ++i) {
    const int v = At(i).percent;
    EXPECT_NE(std::find(kValues.begin(), kValues.end(), v), kValues.end())
        << "constraint: value is one of the 13 percentages; " << Describe(i)
        << " has " << v;
    ++seen[v];
  }
  for (std::size_t k = 0; k < kValues.size(); ++k)
    EXPECT_EQ(seen[kValues[k]], kCounts[k])
        << "constraint: frequency of value " << kValues[k];
}

// Checks the per-entry blank rules, then four totals. The totals must agree with each other, since
// any = leading + trailing − both: 651 + 530 − 511 = 670.
TEST(DistrictTable, BlankCounts) {
  int leading = 0, trailing = 0, any = 0, both = 0;
  for (int i = 0; i < kDistrictCount; ++i) {
    const std::string_view t = At(i).text;
    const std::size_t lead = LeadingBlanks(t), trail = TrailingBlanks(t);
    EXPECT_LE(lead, 2u) << "constraint: at most two leading blanks; "
                        << Describe(i);
    EXPECT_LE(trail, 2u) << "constraint: at most two trailing blanks; "
                         << Describe(i);
    EXPECT_EQ(Trim(t).find("  "), std::string_view::npos)
        << "constraint: no inner double blank; " << Describe(i);
    EXPECT_FALSE(Trim(t).empty()) << "constraint: a name; " << Describe(i);
    // A bool adds 0 or 1, so each entry counts at most once per total however many blanks it has.
    leading += lead > 0;
    trailing += trail > 0;
    any += (lead > 0 || trail > 0);
    both += (lead > 0 && trail > 0);
  }
  EXPECT_EQ(leading, 651) << "constraint: 651 entries begin with blanks";
  EXPECT_EQ(trailing, 530) << "constraint: 530 entries end with blanks";
  EXPECT_EQ(any, 670) << "constraint: 670 entries have a blank at an end";
  EXPECT_EQ(both, 511) << "constraint: 511 entries have blanks at both ends";
}

TEST(DistrictTable, GivenTextsKeepTheirBlanks) {
  // Indexes 0..13 are the ADANA header and its 13 districts, none of which may have a blank at
  // either end.
  for (int i = 0; i <= 13; ++i)
    EXPECT_EQ(Trim(At(i).text), At(i).text)
        << "constraint: ADANA block has no blanks; " << Describe(i);
  EXPECT_EQ(At(895).text, " Bahçesaray ") << "constraint: given text";
  EXPECT_EQ(At(401).text, "Çukurca  ") << "constraint: given text (HAKKARİ)";
  bool sarikamis = false;
  // The exact text must occur somewhere among the 7 KARS districts. Its index is left free, and |=
  // keeps one match from being cleared by later rows.
  for (int i = 518; i <= 524; ++i) sarikamis |= At(i).text == "  Sarıkamış ";
  EXPECT_TRUE(sarikamis) << "constraint: \"  Sarıkamış \" in the KARS block";
}

TEST(DistrictTable, DistrictNamesAreMixedCaseWithTheLowerCaseIQuirks) {
  // Keyed by header index so that each lower-case text is accepted only inside its own province
  // block. Values are the raw texts, blanks included.
  const std::map<int, std::string_view> kLowerI = {
      {HeaderNamed("AYDIN").index, " incirliova "},
      {HeaderNamed("BİLECİK").index, "inhisar"},
      {HeaderNamed("BURSA").index, " inegöl  "},
      {HeaderNamed("GAZİANTEP").index, " islahiye  "},
      {HeaderNamed("SİVAS").index, "  imranlı"},
  };
  const auto block = BlockOf();
  std::set<std::string_view> found;
  for (int i = 0; i < kDistrictCount; ++i) {
    if (IsHeaderIndex(i)) continue;
    // Trimmed first, so a leading blank does not hide the first letter. The ASSERT stops the test
    // before front() is called on an empty result.
    const auto cps = CodePoints(Trim(At(i).text));
    ASSERT_FALSE(cps.empty()) << Describe(i);
    // Only the ASCII lower-case i is singled out. A name starting with any other lower-case letter
    // falls to the IsUpper check and fails.
    if (cps.front() == U'i') {
      const int header = kHeaders[static_cast<std::size_t>(
                                      block[static_cast<std::size_t>(i)])]
                             .index;
      // The block's header index picks the single expected text. Any other text starting with i,
      // or a quirk outside its province, fails.
      const auto it = kLowerI.find(header);
      EXPECT_TRUE(it != kLowerI.end() && it->second == At(i).text)
          << "constraint: only the five quirk texts begin with a lower-case "
             "\"i\", each in its block; "
          << Describe(i);
      found.insert(At(i).text);
    } else {
      EXPECT_TRUE(IsUpper(cps.front()))
          << "constraint: district names begin with a capital; "
          << Describe(i);
    }
  }
  // The set holds distinct texts, so this proves each of the five quirks was actually met, not
  // only that no unexpected one appeared.
  EXPECT_EQ(found.size(), 5u)
      << "constraint: exactly five names begin with a lower-case \"i\"";
}

// Splits each real-district list into a set, then walks that block's table rows. Each trimmed
// name, after mapping a quirk to its correct spelling, must be in the set and must appear only
// once in the block.
TEST(DistrictTable, DistrictNamesAreRealDistrictsOfTheirProvince) {
  const auto block = BlockOf();
  std::map<std::string, int> misspelt;
  for (std::size_t h = 0; h < kHeaders.size(); ++h) {
    // Fatal, because a misaligned kRealDistricts would report every row of later blocks against
    // the wrong province.
    ASSERT_EQ(kRealDistricts[h].header, kHeaders[h].text);
    std::set<std::string> real;
    std::string_view rest = kRealDistricts[h].districts;
    // find returns npos on the last name; substr(0, npos) takes the remainder, and rest is then
    // emptied to end the loop. For "Bartın"-style lists "Amasra,Kurucaşile,Merkez,Ulus" this gives
    // four names.
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      real.emplace(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view{}
                                             : rest.substr(comma + 1);
    }
    std::set<std::string> listed;
    // Stops at the first entry of the next block or at the table's end, so the last province ends
    // at 931.
    for (int i = kHeaders[h].index + 1; i < kDistrictCount &&
                                        block[static_cast<std::size_t>(i)] ==
                                            static_cast<int>(h);
         ++i) {
      std::string name(Trim(At(i).text));
      // The lookup uses the trimmed text, matching the keys of QuirkSpellings, and the corrected
      // name is used for both checks below.
      const auto quirk = QuirkSpellings().find(name);
      if (quirk != QuirkSpellings().end()) {
        ++misspelt[name];
        name = quirk->second;
      }
      EXPECT_EQ(real.count(name), 1u)
          << "constraint: a real district of " << kHeaders[h].text
          << " before 2008; " << Describe(i);
      // Compares corrected names, so two rows that differ only in blanks or in a quirk spelling
      // still count as a repeat.
      EXPECT_TRUE(listed.insert(name).second)
          << "constraint: a district once per block; " << Describe(i);
    }
  }
  // Each of the seven keys must be met at least once; the loop below then requires exactly once
  // each.
  EXPECT_EQ(misspelt.size(), 7u)
      << "constraint: five lower-case \"i\" names and two dotless-ı endings";
  for (const auto& [name, count] : misspelt)
    EXPECT_EQ(count, 1) << "constraint: quirk \"" << name << "\" occurs once";
  EXPECT_EQ(At(9).text, "Saimbeylı") << "constraint: dotless-ı quirk";
  EXPECT_EQ(At(11).text, "Tufanbeylı") << "constraint: dotless-ı quirk";
}

TEST(DistrictTable, NamesRepeatedInSeveralBlocksAreSeparateEntries) {
  const auto block = BlockOf();
  // Collects the header texts of every block with a row whose trimmed text equals name. The result
  // is a set, so two rows in one block would show only one header.
  auto blocks_with = [&](std::string_view name) {
    std::set<std::string_view> headers;
    for (int i = 0; i < kDistrictCount; ++i)
      if (!IsHeaderIndex(i) && Trim(At(i).text) == name)
        headers.insert(kHeaders[static_cast<std::size_t>(
                                    block[static_cast<std::size_t>(i)])]
                           .text);
    return headers;
  };
  EXPECT_EQ(blocks_with("Kemer"),
            (std::set<std::string_view>{"ANTALYA", "BURDUR"}))
      << "constraint: Kemer under ANTALYA and BURDUR";
  EXPECT_EQ(blocks_with("Ereğli"),
            (std::set<std::string_view>{"KONYA", "ZONGULDAK"}))
      << "constraint: Ereğli under KONYA and ZONGULDAK";
  // Indexes 90 and 208 are the ANTALYA and BURDUR Kemer rows, holding 5 and 25.
  EXPECT_NE(At(90).percent, At(208).percent)
      << "constraint: the two Kemer entries have their own values";
}

// Plausibility guards: a district stays near its province header; the cold
// values (50 and up) occur only in cold provinces, the mild ones (5, 10) only
// in mild ones.
TEST(DistrictTable, PercentagesArePlausibleForTheirProvince) {
  // Each entry, header included, is judged against its own block's header value.
  const auto block = BlockOf();
  for (int i = 0; i < kDistrictCount; ++i) {
    const Header& h =
        kHeaders[static_cast<std::size_t>(block[static_cast<std::size_t>(i)])];
    const int v = At(i).percent;
    // Allows up to 30 either way. " Bahçesaray " at 80 under VAN at 50 sits exactly on the limit.
    EXPECT_LE(std::abs(v - h.percent), 30)
        << "constraint: near the header's value " << h.percent << "; "
        << Describe(i);
    // Values of 50 and more require a header of at least 40. Çaldıran at 70 passes under VAN at
    // 50.
    if (v >= 50) {
      EXPECT_GE(h.percent, 40)
          << "constraint: cold value only in a cold province; " << Describe(i);
    }
    // Values of 5 and 10 require a header of at most 15. Karataş at 5 passes under ADANA at 10.
    if (v <= 10) {
      EXPECT_LE(h.percent, 15)
          << "constraint: mild value only in a mild province; " << Describe(i);
    }
  }
}

}  // namespace
