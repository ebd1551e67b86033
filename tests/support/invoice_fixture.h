#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// A 44-digit access key not given before in this process, so that every fixture left with its
// default key is an invoice of its own.
std::string NextAccessKey();

// The values of a small authorised invoice; a total left out of `totals` is absent from ICMSTot.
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
  std::map<std::string, std::string> totals = {
      {"vBC", "100.00"},   {"vICMS", "18.00"}, {"vICMSDeson", "0.00"}, {"vFCP", "0.00"},
      {"vBCST", "0.00"},   {"vST", "0.00"},    {"vFCPST", "0.00"},     {"vFCPSTRet", "0.00"},
      {"vProd", "100.00"}, {"vFrete", "0.00"}, {"vSeg", "0.00"},       {"vDesc", "0.00"},
      {"vII", "0.00"},     {"vIPI", "0.00"},   {"vIPIDevol", "0.00"},  {"vPIS", "0.65"},
      {"vCOFINS", "3.00"}, {"vOutro", "0.00"}, {"vNF", "100.00"},
  };
};

// The document of an authorised invoice (nfeProc with NFe/infNFe and protNFe/infProt) in the
// NF-e namespace.
std::string AuthorisedInvoiceXml(const InvoiceFixture& invoice);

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
