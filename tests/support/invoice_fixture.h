#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A 44-digit access key not given before in this process, so that every fixture left with its
// default key is an invoice of its own.
std::string NextAccessKey();

// The ICMSTot children of an invoice in the order they are written; empty when none is given.
class InvoiceTotals {
 public:
  InvoiceTotals(std::initializer_list<std::pair<std::string, std::string>> totals);
  // The value of the total called name, added last (with an empty value) when it is absent.
  std::string& operator[](const std::string& name);
  // Removes the total called name; nothing happens when it is absent.
  void erase(const std::string& name);
  // Removes every total.
  void clear() { totals_.clear(); }
  std::vector<std::pair<std::string, std::string>>::const_iterator begin() const {
    return totals_.begin();
  }
  std::vector<std::pair<std::string, std::string>>::const_iterator end() const {
    return totals_.end();
  }

 private:
  std::vector<std::pair<std::string, std::string>> totals_;
};

// How the document names the NF-e namespace: declared once on the root as the default, not at
// all, through the prefix "nfe:" on every element, or declared again on NFe and protNFe.
enum class NamespaceForm { kDefault, kNone, kPrefixed, kRepeated };

// An ICMS group (e.g. "ICMS00") holding orig, CST and a vBC of its own.
std::string IcmsGroupXml(const std::string& group, const std::string& cst);

// A PIS group (e.g. "PISAliq") holding CST and a vPIS of its own.
std::string PisGroupXml(const std::string& group, const std::string& cst);

// One det item whose ICMS and PIS elements hold the given markup (empty: empty elements); the
// item's own vProd differs from every total's.
std::string ItemXml(const std::string& icms, const std::string& pis);

// The values of a small authorised invoice; a total left out of `totals` is absent from ICMSTot.
// Text fields are written into the document as given, markup included.
struct InvoiceFixture {
  std::string nNF = "1";
  std::string xNome = "Empresa Teste Ltda";
  std::string mod = "55";
  std::string serie = "1";
  std::string dhEmi = "2024-03-05T09:07:00-03:00";
  std::string UF = "SP";
  std::string icmsGroup = "ICMS00";
  std::string cst = "00";
  std::string chNFe = NextAccessKey();
  InvoiceTotals totals = {
      {"vBC", "100.00"},   {"vICMS", "18.00"}, {"vICMSDeson", "0.00"}, {"vFCP", "0.00"},
      {"vBCST", "0.00"},   {"vST", "0.00"},    {"vFCPST", "0.00"},     {"vFCPSTRet", "0.00"},
      {"vProd", "100.00"}, {"vFrete", "0.00"}, {"vSeg", "0.00"},       {"vDesc", "0.00"},
      {"vII", "0.00"},     {"vIPI", "0.00"},   {"vIPIDevol", "0.00"},  {"vPIS", "0.65"},
      {"vCOFINS", "3.00"}, {"vOutro", "0.00"}, {"vNF", "100.00"},
  };
  // False leaves NFe out, so that the root holds the protocol alone.
  bool hasNFe = true;
  // The det elements as written; unset: one item of icmsGroup and cst with a PISAliq group.
  std::optional<std::string> items;
  // The protNFe element as written; unset: the authorisation protocol of chNFe.
  std::optional<std::string> protocol;
  NamespaceForm namespaceForm = NamespaceForm::kDefault;
};

// The document of an authorised invoice: nfeProc with NFe/infNFe (issuer in SP unless UF says
// otherwise, recipient in RJ) and protNFe/infProt, in the NF-e namespace as namespaceForm says.
std::string AuthorisedInvoiceXml(const InvoiceFixture& invoice);

// defaultNamespaceXml, a document whose root declares the NF-e namespace as the default, with
// that namespace named as form says (kRepeated declares it again on NFe, protNFe and the events
// that do not declare it).
std::string InNamespaceForm(const std::string& defaultNamespaceXml, NamespaceForm form);

// Writes content to path, replacing the file; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::string& content);

// The bytes of the file at path; throws std::runtime_error when it cannot be read.
std::string ReadFile(const std::string& path);

// A new empty folder under the system's temporary folder, removed with everything in it when
// the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  // Path joined with name by the system's own separator ("/", or "\\" on Windows).
  std::string operator/(const std::string& name) const {
    return path_ + static_cast<char>(std::filesystem::path::preferred_separator) + name;
  }

 private:
  std::string path_;
};

}  // namespace testsupport
