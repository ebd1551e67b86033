#include "invoice_fixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

std::string NextAccessKey() {
  static unsigned long next = 0;
  const std::string number = std::to_string(++next);
  return "3524030557071400082555001" + std::string(19 - number.size(), '0') + number;
}

std::string AuthorisedInvoiceXml(const InvoiceFixture& invoice) {
  std::ostringstream xml;
  xml << R"(<?xml version="1.0" encoding="UTF-8"?>)"
      << R"(<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">)"
      << R"(<NFe><infNFe Id="NFe)" << invoice.chNFe << R"(" versao="4.00">)"
      << "<ide><cUF>35</cUF><mod>" << invoice.mod << "</mod><serie>" << invoice.serie
      << "</serie><nNF>" << invoice.nNF << "</nNF><dhEmi>" << invoice.dhEmi << "</dhEmi></ide>"
      << "<emit><CNPJ>05570714000825</CNPJ><xNome>" << invoice.xNome
      << "</xNome><enderEmit><xMun>Sao Paulo</xMun><UF>" << invoice.UF << "</UF></enderEmit></emit>"
      << R"(<det nItem="1"><prod><cProd>1</cProd></prod><imposto><ICMS><)" << invoice.icmsGroup
      << "><orig>0</orig><CST>" << invoice.cst << "</CST></" << invoice.icmsGroup
      << "></ICMS><PIS><PISAliq><CST>01</CST></PISAliq></PIS></imposto></det>"
      << "<total><ICMSTot>";
  for (const auto& [name, value] : invoice.totals) {
    xml << '<' << name << '>' << value << "</" << name << '>';
  }
  xml << "</ICMSTot></total></infNFe></NFe>"
      << R"(<protNFe versao="4.00"><infProt><tpAmb>1</tpAmb><chNFe>)" << invoice.chNFe
      << "</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>";
  return xml.str();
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
