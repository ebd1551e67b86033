#pragma once

#include <cstdint>
#include <string>

#include "bench/invoice_corpus.h"

namespace bench {

// What a real folder holds besides an invoice's own file, as the corpus adds it to one invoice.
enum class FolderExtra {
  kNone,
  // A registered cancellation event (procEventoNFe, tpEvento 110111, cStat 135) in a file of its
  // own whose name sorts before the invoice's, or after every invoice's, or appended inside the
  // invoice's own nfeProc.
  kCancellationBefore,
  kCancellationAfter,
  kCancellationAppended,
  // The invoice's file again, byte for byte, under another name.
  kCopy,
  // A registered correction letter (procEventoNFe, tpEvento 110110).
  kCorrectionLetter,
  // The answer of a status query (retConsSitNFe, cStat 100, with the invoice's protocol).
  kStatusAnswer,
  // The distribution service's summary of the invoice (resNFe).
  kSummary,
  // A transport document of the CT-e layout (cteProc), which the NF-e layouts do not cover.
  kTransportDocument,
};

// The extra of the invoice at index in the corpus of seed: one invoice in a hundred for each
// kind, two for copies; the same seed and index always give the same one.
FolderExtra ExtraOf(std::uint64_t seed, std::int64_t index);

// How many files and rows a corpus of count invoices of seed gives the run.
struct CorpusShape {
  std::int64_t invoices = 0;
  std::int64_t files = 0;
  // The invoices that keep their row: those that no file cancels.
  std::int64_t rows = 0;
  std::int64_t cancelled = 0;
  std::int64_t copies = 0;
  // Correction letters, status answers, transport documents and cancellation events in files of
  // their own.
  std::int64_t otherDocuments = 0;
  std::int64_t summaries = 0;
};
CorpusShape ShapeOf(std::uint64_t seed, std::int64_t count);

// The name of the extra's own file for the invoice of key; "" for kNone and
// kCancellationAppended, which have none.
std::string ExtraFileName(FolderExtra extra, const std::string& key);

// Replaces text with the extra's own document for the invoice of facts (nothing for kNone, kCopy
// and kCancellationAppended).
void WriteExtraDocument(FolderExtra extra, const InvoiceFacts& facts, std::string& text);

// Appends a registered cancellation event of the invoice of facts inside its nfeProc in text,
// before the closing tag, as some issuers' systems keep them.
void AppendCancellation(const InvoiceFacts& facts, std::string& text);

}  // namespace bench
