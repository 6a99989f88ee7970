#include "session/texts.hpp"

namespace gh::session::text {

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
const std::string_view kCopiedStaleLine =
    "Şimdiki girişlerden hesaplanmamış değerler (yeniden hesaplanmadan kopyalandı):";
const std::string_view kQuoteStaleNotice =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmamıştır: ekonomik değerler hesaplanmadı (—).";
const std::string_view kQuoteStaleCashFlow =
    "Hesap tablosunun değerleri şimdiki girişlerden hesaplanmadığı için nakit akışı "
    "çizilmedi; tablo yeniden hesaplanınca teklif yeniden hazırlanmalıdır.";
const std::string_view kOutOfMemory =
    "Bellek yetmedi; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.";

std::string StaleNotice(std::size_t count) {
  return std::to_string(count) + " değer güncel değil · Yeniden hesapla: F5";
}

std::string StaleReportQuestion(std::size_t count) {
  return std::to_string(count) +
         " değer şimdiki girişlerden hesaplanmadı. Rapor yeniden hesaplanarak mı, "
         "olduğu gibi (bu değerler işaretli) mi hazırlansın?";
}

std::string ReportFooter(std::string_view version, std::size_t staleCount) {
  std::string footer = "gunes-hesap " + std::string(version) + " ile hazırlanmıştır. ";
  if (staleCount == 0) return footer + "Değerler girişlerden hesaplanmıştır.";
  return footer + "Turuncu zeminli " + std::to_string(staleCount) +
         " değer şimdiki girişlerden hesaplanmamıştır; rapor yeniden hesaplanmadan, olduğu gibi yazıldı.";
}

std::string ToolStaleReportWarning(std::size_t count, std::string_view shown) {
  return "warning: " + std::to_string(count) +
         " figures of the sheet do not follow its inputs (\"stale\" in --json); they are marked in " +
         std::string(shown) + "; the action recompute computes them afresh";
}

std::string TooLong(std::size_t maxCodePoints) {
  return "Metin çok uzun: en çok " + std::to_string(maxCodePoints) + " karakter girilebilir.";
}

std::string UnexpectedFailure(const char* what) {
  std::string text = "Beklenmeyen bir hata oluştu";
  if (what) text += std::string(" (") + what + ")";
  return text + "; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.";
}

}  // namespace gh::session::text
