#include "bench/invoice_corpus.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "bench/fiscal_codes.h"
#include "bench/random_stream.h"
#include "bench/random_text.h"
#include "bench/xml_text.h"

namespace bench {
namespace {

constexpr int kEmitterCount = 40;
constexpr std::int64_t kDaysInPeriod = 366;  // the year 2024
constexpr std::int64_t kOpeningSecond = 7 * 3600;
constexpr std::int64_t kBusinessSeconds = 15 * 3600;
constexpr std::int64_t kSecondsPerDay = 24 * 3600;

// Streams forked from an invoice's own stream, one per part, so that rewriting a document with
// fewer items or a longer note reproduces every other part byte for byte.
enum Part : std::uint64_t {
  kPartDest = 1,
  kPartPayment,
  kPartTransport,
  kPartNotes,
  kPartSignature,
  kPartItems = 1000,
};

enum class IcmsGroup { k00, k20, k40, k60, k70, k90, kSN102 };

// Money sums of the items, in cents, under the names of ICMSTot.
struct Totals {
  std::int64_t vBC = 0, vICMS = 0, vICMSDeson = 0, vFCPUFDest = 0, vICMSUFDest = 0,
               vICMSUFRemet = 0, vFCP = 0, vBCST = 0, vST = 0, vFCPST = 0, vFCPSTRet = 0,
               vProd = 0, vFrete = 0, vSeg = 0, vDesc = 0, vII = 0, vIPI = 0, vIPIDevol = 0,
               vPIS = 0, vCOFINS = 0, vOutro = 0, vTotTrib = 0;

  std::int64_t vNF() const {
    return vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI +
           vIPIDevol;
  }
};

// amount × rate, rate in hundredths of a percent, rounded half up to the cent.
std::int64_t Share(std::int64_t amount, std::int64_t rate) { return (amount * rate + 5000) / 10000; }

// Local time in Brasília of a second counted from 2024-01-01T00:00.
struct LocalTime {
  int year;
  unsigned month;
  unsigned day;
  std::int64_t secondOfDay;
};

LocalTime ToLocalTime(std::int64_t seconds) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{2024} / 1 / 1} + days{seconds / kSecondsPerDay}};
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()), seconds % kSecondsPerDay};
}

void AppendDate(std::string& out, const LocalTime& time) {
  AppendPadded(out, time.year, 4);
  out.push_back('-');
  AppendPadded(out, time.month, 2);
  out.push_back('-');
  AppendPadded(out, time.day, 2);
}

void AppendDateTime(std::string& out, std::int64_t seconds) {
  const LocalTime time = ToLocalTime(seconds);
  AppendDate(out, time);
  out.push_back('T');
  AppendPadded(out, time.secondOfDay / 3600, 2);
  out.push_back(':');
  AppendPadded(out, time.secondOfDay / 60 % 60, 2);
  out.push_back(':');
  AppendPadded(out, time.secondOfDay % 60, 2);
  out.append("-03:00");
}

void DateTimeLeaf(XmlText& xml, std::string& scratch, std::string_view name,
                  std::int64_t seconds) {
  scratch.clear();
  AppendDateTime(scratch, seconds);
  xml.Leaf(name, scratch);
}

// The EAN-13 of a product of the catalogue, with its check digit.
std::string Gtin(std::size_t product) {
  std::string code = "789";
  AppendPadded(code, static_cast<std::int64_t>(10417 + product * 7919), 9);
  int sum = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
  }
  code.push_back(static_cast<char>('0' + (10 - sum % 10) % 10));
  return code;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

}  // namespace

