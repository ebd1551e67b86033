#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/emitters.h"
#include "bench/xml_text.h"

namespace bench {

struct InvoicePlan;

// What the other documents of a folder repeat of an invoice: the last one InvoiceCorpus wrote.
struct InvoiceFacts {
  std::string key;
  std::string cnpj;
  std::string xNome;
  std::string ie;
  // The issuer's state, as cUF and as its two letters.
  int cUF = 0;
  std::string uf;
  // ide/dhEmi and protNFe/infProt/dhRecbto.
  std::string issued;
  std::string authorised;
  // Two hours after the authorisation, when its events happen.
  std::string later;
  std::int64_t vNFCents = 0;
  std::string nProt;
  std::string digest;
};

// protNFe/infProt of an authorised invoice (cStat 100) as the authority returns it, received at
// receivedAt (an XML date-time) in the state uf.
void WriteProtocol(XmlText& xml, std::string_view uf, std::string_view key,
                   std::string_view receivedAt, std::string_view nProt, std::string_view digest);

// The documents of a synthetic corpus of authorised NF-e / NFC-e invoices: nfeProc in the NF-e
// namespace with the signed NFe (1 to 30 items, varied ICMS, PIS and COFINS groups, ICMSTot
// consistent with the items, with or without the destination-state totals) and its protNFe
// (cStat 100), each document between 5 KB and 20 KB. The same seed, count and index always give
// the same bytes; invoices are spread over one year in index order.
class InvoiceCorpus {
 public:
  // A corpus of count invoices (count at least 1).
  InvoiceCorpus(std::uint64_t seed, std::int64_t count);

  // Replaces text with the document of the invoice at index (0 <= index < count) and returns its
  // 44-digit access key, valid until the next call. text's storage is reused between calls.
  const std::string& Write(std::int64_t index, std::string& text);

  // What the last Write's invoice gives the other documents of its folder; empty before one.
  const InvoiceFacts& Facts() const { return facts_; }

  static constexpr std::size_t kMinBytes = 5 * 1024;
  static constexpr std::size_t kMaxBytes = 20 * 1000;
  static constexpr int kMaxItems = 30;

 private:
  InvoicePlan MakePlan(std::int64_t index) const;

  std::uint64_t seed_;
  std::int64_t count_;
  std::vector<Emitter> emitters_;
  InvoiceFacts facts_;
};

}  // namespace bench
