#include "invoice_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

std::string NextAccessKey() {
  static unsigned long next = 0;
  const std::string number = std::to_string(++next);
  return "3524030557071400082555001" + std::string(19 - number.size(), '0') + number;
}

InvoiceTotals::InvoiceTotals(std::initializer_list<std::pair<std::string, std::string>> totals)
    : totals_(totals) {}

std::string& InvoiceTotals::operator[](const std::string& name) {
  const auto found = std::find_if(totals_.begin(), totals_.end(),
                                  [&](const auto& total) { return total.first == name; });
  if (found != totals_.end()) {
    return found->second;
  }
  return totals_.emplace_back(name, "").second;
}

void InvoiceTotals::erase(const std::string& name) {
  std::erase_if(totals_, [&](const auto& total) { return total.first == name; });
}

std::string IcmsGroupXml(const std::string& group, const std::string& cst) {
  return "<" + group + "><orig>0</orig><CST>" + cst + "</CST><vBC>1.00</vBC></" + group + ">";
}

std::string PisGroupXml(const std::string& group, const std::string& cst) {
  return "<" + group + "><CST>" + cst + "</CST><vPIS>0.01</vPIS></" + group + ">";
}

std::string ItemXml(const std::string& icms, const std::string& pis) {
  return R"(<det nItem="1"><prod><cProd>7</cProd><vProd>1.00</vProd></prod><imposto><ICMS>)" +
         icms + "</ICMS><PIS>" + pis +
         "</PIS><COFINS><COFINSAliq><CST>01</CST></COFINSAliq></COFINS></imposto></det>";
}

namespace {

const std::string kNamespace = "http://www.portalfiscal.inf.br/nfe";

// The document written in the default namespace on one line, so that every fault a test plants
// in it reports line 1.
std::string DefaultNamespaceXml(const InvoiceFixture& invoice) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      << R"(<nfeProc xmlns=")" << kNamespace << R"(" versao="4.00">)";
  if (invoice.hasNFe) {
    xml << R"(<NFe><infNFe Id="NFe)" << invoice.chNFe << R"(" versao="4.00">)"
        << "<ide><cUF>35</cUF><natOp>VENDA</natOp><mod>" << invoice.mod << "</mod><serie>"
        << invoice.serie << "</serie><nNF>" << invoice.nNF << "</nNF><dhEmi>" << invoice.dhEmi
        << "</dhEmi></ide>"
        << "<emit><CNPJ>05570714000825</CNPJ><xNome>" << invoice.xNome
        << "</xNome><enderEmit><xMun>Sao Paulo</xMun><UF>" << invoice.UF
        << "</UF></enderEmit><IE>1</IE></emit>"
        << "<dest><xNome>Cliente</xNome><enderDest><UF>RJ</UF></enderDest></dest>"
        << invoice.items.value_or(
               ItemXml(IcmsGroupXml(invoice.icmsGroup, invoice.cst), PisGroupXml("PISAliq", "01")))
        << "<total><ICMSTot>";
    for (const auto& [name, value] : invoice.totals) {
      xml << '<' << name << '>' << value << "</" << name << '>';
    }
    xml << "<vTotTrib>99.99</vTotTrib></ICMSTot></total></infNFe></NFe>";
  }
  xml << invoice.protocol.value_or(
             R"(<protNFe versao="4.00"><infProt Id="ID1"><tpAmb>1</tpAmb><chNFe>)" + invoice.chNFe +
             "</chNFe><cStat>100</cStat></infProt></protNFe>")
      << "</nfeProc>";
  return xml.str();
}

}  // namespace

std::string AuthorisedInvoiceXml(const InvoiceFixture& invoice) {
  return InNamespaceForm(DefaultNamespaceXml(invoice), invoice.namespaceForm);
}

std::string InNamespaceForm(const std::string& xml, NamespaceForm form) {
  switch (form) {
    case NamespaceForm::kDefault:
      return xml;
    case NamespaceForm::kNone:
      return std::regex_replace(xml, std::regex(" xmlns=\"[^\"]*\""), "");
    case NamespaceForm::kPrefixed:
      return std::regex_replace(std::regex_replace(xml, std::regex("<(/?)([A-Za-z])"), "<$1nfe:$2"),
                                std::regex(" xmlns="), " xmlns:nfe=");
    case NamespaceForm::kRepeated:
      return std::regex_replace(
          xml,
          std::regex(
              "<(NFe|protNFe|procEventoNFe|evento|retEvento|retEnvEvento)(?![^>]* xmlns=)([ >])"),
          "<$1 xmlns=\"" + kNamespace + "\"$2");
  }
  return xml;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempFolder::TempFolder() {
  static std::mt19937_64 numbers{std::random_device{}()};
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = parent / ("extrair-teste-" + std::to_string(numbers()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
