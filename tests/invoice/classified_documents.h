#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "invoice/document_kind.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace invoice {

// Names the kind in failure messages.
inline void PrintTo(DocumentKind kind, std::ostream* out) {
  constexpr const char* kNames[] = {
      "kAuthorisedInvoice",   "kInvoiceOfOtherStatus", "kCancelledInvoice", "kDeniedInvoice",
      "kUnauthorisedInvoice", "kCancellation",         "kSummary",          "kOtherDocument",
  };
  *out << kNames[static_cast<int>(kind)];
}

}  // namespace invoice

namespace invoice_test {

// Documents written from text, loaded into one document object and classified.
class ClassifiedDocuments {
 public:
  // Loads text and tells what it is.
  invoice::DocumentDescription Classify(const std::string& text) {
    document_.Load(files_.Write(text));
    return invoice::ClassifyDocument(document_);
  }

  // The document object, holding the last document classified.
  xml::XmlDocument& Document() { return document_; }

 private:
  TempDocuments files_;
  xml::XmlDocument document_;
};

// The keys that description cancels, in its order.
inline std::vector<std::string> CancelledKeys(const invoice::DocumentDescription& description) {
  std::vector<std::string> keys;
  for (const invoice::Cancellation& cancellation : description.cancellations) {
    keys.push_back(cancellation.accessKey);
  }
  return keys;
}

}  // namespace invoice_test
