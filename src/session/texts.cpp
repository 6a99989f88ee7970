/*
 * Holds the Turkish words the window, report and quote show, and some English ones for the
 * scripting tool: fixed messages as string_views, and functions that splice counts, versions,
 * paths, captions and reasons into sentences. Where a Language is taken, it chooses between
 * Turkish and English. The tool's warning and implausibility texts are English only. The
 * string_view constants point at string literals, which live for the whole program, while each
 * function builds a new std::string per call.
 */
#include "session/texts.hpp"

namespace gh::session::text {

// The long explanation of a value computed before the inputs changed; the way out it names is F5
// or the HESAP menu's "Yeniden hesapla".
const std::string_view kStaleWords =
    "Bu değer şimdiki girişlerden hesaplanmadı; girişler değişmeden önceki bir hesaptan "
    "kalmıştır. Yeniden hesaplamak için F5'e basın (HESAP menüsü, \"Yeniden hesapla\").";
const std::string_view kEconomicsStaleNotice =
    "Değerler güncel değil: Yeniden hesapla (F5)";
const std::string_view kRecompute =
    "Yeniden hesapla";
const std::string_view kAsIs =
    "Olduğu gibi";
const std::string_view kCancel =
    "İptal";
// Heads the stale values in a copy of the sheet made without recomputing.
const std::string_view kCopiedStaleLine =
    "Şimdiki girişlerden hesaplanmamış değerler (yeniden hesaplanmadan kopyalandı):";
const std::string_view kQuoteStaleNotice =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmamıştır: ekonomik değerler hesaplanmadı (—).";
const std::string_view kQuoteStaleCashFlow =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmadığı için nakit akışı "
    "çizilmedi; tablo yeniden hesaplanınca teklif yeniden hazırlanmalıdır.";
const std::string_view kOutOfMemory =
    "Bellek yetmedi; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.";

const std::string_view kPrintFailed = "Rapor yazdırılamadı.";
// PrintRefused and PrintFailedBecause add the period themselves, so `reason` comes without one;
// the two differ only in the Turkish verb form (yazdırılmadı, yazdırılamadı).
std::string PrintRefused(std::string_view reason) { return "Rapor yazdırılmadı: " + std::string(reason) + "."; }
std::string PrintFailedBecause(std::string_view reason) {
  return "Rapor yazdırılamadı: " + std::string(reason) + ".";
}
const std::string_view kPhonePrefix = "Tel: ";
const std::string_view kFaxPrefix = "Faks: ";
const std::string_view kDatePrefix = "Tarih: ";

std::string_view ReportNotDrawn(Language language) {
  return language == Language::Turkish ? "rapor çizilemedi" : "the report could not be drawn";
}
// Turkish puts typographic quotes around the figure, English plain ones; neither ends in a period.
std::string FigureTooLarge(std::string_view figure, Language language) {
  return language == Language::Turkish
             ? "teklif sayfası “" + std::string(figure) +
                   "” değerini tam yazamıyor, değer çok büyük; ekonomik girişleri denetleyin"
             : "the quote cannot print the figure \"" + std::string(figure) +
                   "\" whole, it is too large; check the economic inputs";
}
const std::string_view kSave = "Kaydet";
const std::string_view kDiscard = "Kaydetme";

// The count is written as is, with the noun singular as Turkish has it after a numeral: 3 gives "3
// değer güncel değil · Yeniden hesapla: F5".
std::string StaleNotice(std::size_t count) {
  return std::to_string(count) + " değer güncel değil · Yeniden hesapla: F5";
}

std::string StaleReportQuestion(std::size_t count) {
  return std::to_string(count) +
         " değer şimdiki girişlerden hesaplanmadı. Rapor yeniden hesaplanarak mı, "
         "olduğu gibi (bu değerler işaretli) mi hazırlansın?";
}

// A staleCount of zero says every value was computed from the inputs; any other count, e.g. 2,
// says that many orange-backed values were written without recomputing.
std::string ReportFooter(std::string_view version, std::size_t staleCount) {
  std::string footer = "gunes-hesap " + std::string(version) + " ile hazırlanmıştır. ";
  if (staleCount == 0) return footer + "Değerler girişlerden hesaplanmıştır.";
  return footer + "Turuncu zeminli " + std::to_string(staleCount) +
         " değer şimdiki girişlerden hesaplanmamıştır; rapor yeniden hesaplanmadan, olduğu gibi yazıldı.";
}

// When stale, the footer says the economic values were left out rather than computed from the
// assumptions.
std::string QuoteFooter(std::string_view version, bool stale) {
  std::string footer = "gunes-hesap " + std::string(version) + " ile hazırlanmıştır. ";
  if (stale) return footer + "Hesap tablosu güncel olmadığından ekonomik değerler gösterilmemiştir.";
  return footer + "Ekonomik değerler yukarıdaki varsayımlarla hesaplanmıştır.";
}

// `shown` names where the marks are; the text starts with "warning: " and points to the recompute
// action.
std::string ToolStaleReportWarning(std::size_t count, std::string_view shown) {
  return "warning: " + std::to_string(count) +
         " figures of the sheet do not follow its inputs (\"stale\" in --json); they are marked in " +
         std::string(shown) + "; the action recompute computes them afresh";
}

std::string TooLong(std::size_t maxCodePoints) {
  return "Metin çok uzun: en çok " + std::to_string(maxCodePoints) + " karakter girilebilir.";
}

// A null `what` leaves the parenthesis out entirely; otherwise `what` stands in parentheses
// between the general words and the note that the sheet is unchanged.
std::string UnexpectedFailure(const char* what) {
  std::string text = "Beklenmeyen bir hata oluştu";
  if (what) text += std::string(" (") + what + ")";
  return text + "; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.";
}

// Counts of 1 or below add nothing; 3 gives "<message> (×3)", so a repeated message takes one
// line.
std::string MessageLine(std::string_view message, int count) {
  std::string line(message);
  if (count > 1) line += " (×" + std::to_string(count) + ")";
  return line;
}

std::string EditedField(std::string_view title) { return "Değiştirilen alan: " + std::string(title); }

// A blank line parts the file's shown name from the problem text.
std::string OpenFailed(std::string_view shown, std::string_view problem) {
  return std::string(shown) + " açılamadı.\n\n" + std::string(problem);
}

std::string NotKept(std::string_view problem) { return "Boyutlandırma kaydedilmedi.\n\n" + std::string(problem); }

// `existed` adds a second line saying the file's earlier content is still as it was; a new file
// gets no such line.
std::string NotSaved(std::string_view shown, std::string_view reason, bool existed) {
  std::string text = std::string(shown) + " kaydedilemedi: " + std::string(reason) + '.';
  if (existed) text += "\nDosyanın önceki hâli olduğu gibi duruyor.";
  return text;
}

std::string ReportOverOpened(std::string_view shown) {
  return std::string(shown) + " yazılamadı: bu, açık boyutlandırmanın dosyası; rapor onun üzerine yazılmaz.";
}

std::string ReportNotWritten(std::string_view shown, std::string_view reason) {
  return std::string(shown) + " yazılamadı: " + std::string(reason) + '.';
}

// An empty `shown` means the sizing was never saved to a file, so the question asks whether to
// save it at all.
std::string UnsavedQuestion(std::string_view shown) {
  if (shown.empty()) return "Girilen boyutlandırma hiçbir dosyaya kaydedilmedi. Kaydedilsin mi?";
  return std::string(shown) + " dosyasındaki boyutlandırma değişti. Değişiklikler kaydedilsin mi?";
}

std::string Saved(std::string_view path) { return "Kaydedildi: " + std::string(path); }

std::string PdfWritten(std::string_view path) { return "PDF yazıldı: " + std::string(path); }

// No separator follows `problem`, so it must end with its own period; the English text drops the
// Turkish "okunamadı" and just puts the name and a colon before the problem.
std::string BannerFileRefused(std::string_view shown, std::string_view problem, Language language) {
  if (language == Language::English)
    return std::string(shown) + ": " + std::string(problem) + " The built-in banner is used.";
  return std::string(shown) + " okunamadı: " + std::string(problem) + " Derlemedeki başlık kullanılıyor.";
}

std::string RecentFileMissing(std::string_view shown) {
  return std::string(shown) + " artık yok (silinmiş, taşınmış ya da adı değişmiş); son açılanlar listesinden çıkarıldı.";
}

// Markdown in a raw string literal, so its quotes, backticks and pipes stand without escapes.
std::string HelpPage() {
  return R"(# Güneş Hesap: yardım

Güneş enerjili sıcak su tesisatını boyutlandırır: kollektör sayısı, alanlar,
depolama hacmi, pompa debisi, boru çapı, aylık verim ve karşılama oranı.

## İlk boyutlandırma, adım adım

Ankara'da dört kişilik bir aile, kişi başı günde 50 litre, 45 °C:

1. **KOLLEKTÖR TİPİ**: listeyi açın (tıklayın ya da F4) ve bir model seçin,
   örneğin "TORVANA S QT2". VERİM, NET ALAN ve BRÜT ALAN dolar.
2. **ŞEHİR**: "ANKARA"yı seçin (açık listede "AN" yazmak oraya gider).
   ŞEBEKE SUYU ve SOLAR ENERJİ sütunları dolar.
3. **KİŞİ SAYISI**: `4` yazın; **BİRİM SU TÜKETİMİ**: `50` yazın.
4. **İSTENİLEN SU SICAKLIĞI**: `45` yazıp Tab'a basın (35–100 dışı bir
   sıcaklık kutudan çıkarken reddedilir).
5. **DOLULUK ORANI**: evin boş kaldığı ay için oranı ondalık virgülle
   yazın, örneğin AĞUSTOS için `0,5`.
6. **HESAP YAPILAN AY**: "MART"ı seçin. Tesisat boyutlanır: KOLLEKTÖR ADET,
   alanlar, DEPOLAMA HACMİ, POMPA DEBİSİ, ANA GİDİŞ-DÖNÜŞ BORU ÇAPI ve ay ay
   verim, karşılama ve gidiş sıcaklığı.
7. **İL/İLÇE**: ilçeyi seçin: ANTİFİRİZ ORAN % görünür.

Teklif için HESAP › Ekonomi… (Ctrl+Shift+E) penceresinde yedek ısıtıcının
yakıtını, fiyatları, müşteriyi ve tesisatçı bilgilerini girin; rapor iki
sayfalık bir teklif olur (KDV, ödenecek net tutar, geçerlilik tarihi, imza
yerleri).

## Tuşlar

| tuş | komut |
|---|---|
| Tab, Shift+Tab | kutular arasında ilerler, geri gider |
| F4, Alt+Aşağı | listeyi açar |
| Ctrl+N | DOSYA › Yeni: yeni boyutlandırma |
| Ctrl+O | DOSYA › Aç… |
| Ctrl+S | DOSYA › Kaydet |
| Ctrl+Shift+S | DOSYA › Farklı kaydet… |
| Ctrl+P | DOSYA › Yazdır… |
| F5 | HESAP › Yeniden hesapla |
| Ctrl+Shift+E | HESAP › Ekonomi… |
| Ctrl+Z, Ctrl+Y | HESAP › Geri al, Yinele (bir yazı kutusunda kutunun kendisi) |
| Ctrl+Shift+C | HESAP › Tabloyu kopyala |
| Ctrl+C | hesaplanan bir değere tıklandıktan sonra: Değeri kopyala |
| F1 | YARDIM › Yardım |
| Alt | menüye geçer |

## Dosyalar

Bir boyutlandırma dosyası (.gunes) yalnız girişleri tutar; açılınca her
sonuç yeniden hesaplanır. Dosya pencereye sürüklenip bırakılarak da açılır;
DOSYA › Son açılanlar son sekiz dosyayı listeler. Kaydettikten ve PDF
yazdıktan sonra pencerenin altındaki satır dosyanın yerini söyler.
)";
}

std::string About(std::string_view version) {
  return "Güneş Hesap " + std::string(version) +
         "\n\nGüneş enerjili sıcak su tesisatı boyutlandırma programı.\n\n"
         "Lisans: MIT. Program olduğu gibi, hiçbir garanti olmaksızın verilir.\n\n"
         "Veriler: kollektör kataloğu üreticilerin yayımladığı verim ve alan değerleriyle; "
         "81 ilin aylık şebeke suyu sıcaklıkları ve günlük güneş enerjileri, il merkezlerinin uzun yıllık "
         "ölçülmüş aylık normallerinden türetilmiştir; ilçelerin antifiriz oranları ilçe listesindedir. "
         "Hepsi programın içindedir; program çalışırken ağa bağlanmaz.";
}

// Builds a range phrase: ("35", "100", true) gives "35 ile 100 arası bir tam sayı" in Turkish and
// "a whole number from 35 to 100" in English.
std::string RangeWords(std::string_view low, std::string_view high, bool whole, Language language) {
  if (language == Language::English)
    return std::string(whole ? "a whole number" : "a number") + " from " + std::string(low) + " to " +
           std::string(high);
  return std::string(low) + " ile " + std::string(high) + " arası bir " + (whole ? "tam sayı" : "sayı");
}

// With a Turkish RangeWords phrase as `range`, the sentence reads caption, range, then "olmalı.".
std::string OutOfRange(std::string_view caption, std::string_view range) {
  return std::string(caption) + " " + std::string(range) + " olmalı.";
}

// The English form is only a noun phrase without caption or place, the shape that follows "give"
// in ToolImplausible; the Turkish one is a whole sentence.
std::string OutsideProvince(std::string_view caption, std::string_view place, std::string_view province,
                            Language language) {
  if (language == Language::English) return "a place of the province " + std::string(province);
  return std::string(caption) + " " + std::string(place) + ", " + std::string(province) + " ilinde değil.";
}

// Each line becomes a bullet; an empty list still yields the heading and the question.
std::string ImplausibleReportQuestion(const std::vector<std::string>& lines) {
  std::string text = "Şu girişler akla yatkın değil:";
  for (const std::string& line : lines) text += "\n• " + line;
  return text + "\nRapor bu girişlerle hazırlansın mı?";
}

std::string ToolImplausible(std::string_view source, std::string_view sense) {
  return std::string(source) + " is implausible; give " + std::string(sense);
}

// SurplusSentence builds on SurplusNotice, so both begin with "Isı fazlası: " and the runs.
std::string SurplusNotice(std::string_view runs) { return "Isı fazlası: " + std::string(runs); }

std::string SurplusSentence(std::string_view runs) {
  return SurplusNotice(runs) +
         " (kapsama %100'ün üstünde); kollektör sayısını azaltmayı ya da fazla ısıyı atmayı düşünün.";
}

}  // namespace gh::session::text
