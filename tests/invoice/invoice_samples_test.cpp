#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "invoice/invoice_reader.h"
#include "invoice_fixture.h"

namespace {

using invoice::InvoiceReader;
using xml::XmlElement;
using Field = XmlElement InvoiceReader::*;

const std::map<std::string, Field> kValueFields = {
    {"nNF", &InvoiceReader::NumNFXML},
    {"xNome", &InvoiceReader::NomeEmpresa},
    {"mod", &InvoiceReader::ModeloXML},
    {"serie", &InvoiceReader::SerieXML},
    {"dhEmi", &InvoiceReader::DataEmissao},
    {"UF", &InvoiceReader::UFXML},
    {"CST", &InvoiceReader::CSTNode},
    {"chNFe", &InvoiceReader::ChaveNF},
    {"vBC", &InvoiceReader::BaseCalculo},
    {"vICMS", &InvoiceReader::ValorICMS},
    {"vICMSDeson", &InvoiceReader::ValorICMSDesonerado},
    {"vFCPUFDest", &InvoiceReader::ValorFCP},
    {"vICMSUFDest", &InvoiceReader::ValorICMSUFdest},
    {"vICMSUFRemet", &InvoiceReader::ValorICMSUFret},
    {"vFCP", &InvoiceReader::ValorBCICMSST},
    {"vBCST", &InvoiceReader::ValorFundoPO},
    {"vST", &InvoiceReader::ValorTotICMSST},
    {"vFCPSTRet", &InvoiceReader::ValorFCPSTRet},
    {"vProd", &InvoiceReader::ValorProduto},
    {"vFrete", &InvoiceReader::ValorTotFrete},
    {"vSeg", &InvoiceReader::ValorTotSeguro},
    {"vDesc", &InvoiceReader::ValorTotDesc},
    {"vII", &InvoiceReader::ValorII},
    {"vIPI", &InvoiceReader::ValorTotIPI},
    {"vIPIDevol", &InvoiceReader::ValorTotIPIDevol},
    {"vPIS", &InvoiceReader::ValorTotPIS},
    {"vCOFINS", &InvoiceReader::ValorTotConfins},
    {"vOutro", &InvoiceReader::ValorTotOutros},
    {"vNF", &InvoiceReader::ValorTotNf},
};

std::filesystem::path SamplesDir() {
  return EXTRAIR_SAMPLES_DIR;
}

std::vector<std::string> SamplePaths() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(SamplesDir())) {
    if (entry.path().extension() == ".xml") {
      paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Judged from the raw text, independently of the reader: an authorised document has a protNFe
// holding an infProt.
bool LooksAuthorised(const std::string& bytes) {
  return std::regex_search(bytes,
                           std::regex("<(\\w+:)?protNFe[\\s>][\\s\\S]*<(\\w+:)?infProt[\\s>]"));
}

#define SKIP_WITHOUT_SAMPLES()                                              \
  if (!std::filesystem::is_directory(SamplesDir())) {                       \
    GTEST_SKIP() << "sample invoices not found at " << SamplesDir()         \
                 << " (set EXTRAIR_SAMPLES_DIR to the nfe-samples folder)"; \
  }

TEST(InvoiceSamples, EverySampleLocatesAndReadsOrFailsForLackOfProtocolAndStaysUnchanged) {
  SKIP_WITHOUT_SAMPLES();
  const std::vector<std::string> paths = SamplePaths();
  ASSERT_FALSE(paths.empty());
  InvoiceReader reader;
  int authorised = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::string before = testsupport::ReadFile(path);
    reader.Load(path);
    if (LooksAuthorised(before)) {
      ++authorised;
      ASSERT_NO_THROW(reader.PLocalizaTagsXML());
      for (const auto& [name, field] : kValueFields) {
        EXPECT_NO_THROW((reader.*field).Text()) << name;
      }
      EXPECT_EQ((reader.ChaveNF).Text().size(), 44u);
    } else {
      try {
        reader.PLocalizaTagsXML();
        ADD_FAILURE() << "located a document without protocol";
      } catch (const base::Error& error) {
        EXPECT_STREQ(error.what(), "O arquivo não contém o protocolo de autorização (protNFe).");
      }
    }
    EXPECT_EQ(testsupport::ReadFile(path), before);
  }
  EXPECT_GT(authorised, 0);
}

struct SampleValues {
  const char* file;
  std::map<std::string, std::string> texts;  // field element name -> text; unlisted fields are ""
};

TEST(InvoiceSamples, TextsMatchTheValuesReadFromTheFiles) {
  SKIP_WITHOUT_SAMPLES();
  const std::vector<SampleValues> samples = {
      {"spednfe-2017protocoled.xml",
       {{"nNF", "30"},
        {"xNome", "FIMATEC TEXTIL LTDA"},
        {"mod", "55"},
        {"serie", "1"},
        {"dhEmi", "2017-03-15T18:10:30-03:00"},
        {"UF", "SP"},
        {"CST", "00"},
        {"chNFe", "35170358716523000119550010000000301000000300"},
        {"vBC", "19466.30"},
        {"vICMS", "2335.96"},
        {"vICMSDeson", "0.00"},
        {"vBCST", "0.00"},
        {"vST", "0.00"},
        {"vProd", "19466.30"},
        {"vFrete", "0.00"},
        {"vSeg", "0.00"},
        {"vDesc", "0.00"},
        {"vII", "0.00"},
        {"vIPI", "0.00"},
        {"vPIS", "321.19"},
        {"vCOFINS", "1479.44"},
        {"vOutro", "0.00"},
        {"vNF", "19466.30"}}},
      {"nfelib-35180834128745000152550010000476051695511860-nfe.xml",
       {{"nNF", "47605"},
        {"xNome", "Alimentos Ltda."},
        {"mod", "55"},
        {"serie", "1"},
        {"dhEmi", "2018-08-15T16:16:57-03:00"},
        {"UF", "SP"},
        {"CST", "70"},
        {"chNFe", "35180834128745000152550010000476051695511860"},
        {"vBC", "342.43"},
        {"vICMS", "61.63"},
        {"vICMSDeson", "0.00"},
        {"vFCP", "0.00"},
        {"vBCST", "880.07"},
        {"vST", "96.77"},
        {"vFCPSTRet", "0.00"},
        {"vProd", "513.60"},
        {"vFrete", "0.00"},
        {"vSeg", "0.00"},
        {"vDesc", "0.00"},
        {"vII", "0.00"},
        {"vIPI", "0.00"},
        {"vIPIDevol", "0.00"},
        {"vPIS", "3.33"},
        {"vCOFINS", "15.40"},
        {"vOutro", "0.00"},
        {"vNF", "610.37"}}},
      {"nfephp-exemploNFCe.xml",
       {{"nNF", "97388"},
        {"xNome", "L J GUERRA E CIA LTDA"},
        {"mod", "65"},
        {"serie", "2"},
        {"dhEmi", "2013-06-11T08:50:26-04:00"},
        {"UF", "AM"},
        {"CST", "60"},
        {"chNFe", "13130604501136000136650020000973882010222458"},
        {"vBC", "0.00"},
        {"vICMS", "0.00"},
        {"vBCST", "0.00"},
        {"vST", "0.00"},
        {"vProd", "285.00"},
        {"vFrete", "0.00"},
        {"vSeg", "0.00"},
        {"vDesc", "2.20"},
        {"vII", "0.00"},
        {"vIPI", "0.00"},
        {"vPIS", "1.84"},
        {"vCOFINS", "8.48"},
        {"vOutro", "0.00"},
        {"vNF", "282.80"}}},
      {"nfelib-42220575277525000178550030000292481295366801-procNFe.xml",
       {{"nNF", "29248"},
        {"xNome", "FORNOS LTDA"},
        {"mod", "55"},
        {"serie", "3"},
        {"dhEmi", "2022-05-27T08:52:04-03:00"},
        {"UF", "SC"},
        {"CST", "41"},
        {"chNFe", "42220575277525000178550030000292481295366801"},
        {"vBC", "0.00"},
        {"vICMS", "0.00"},
        {"vICMSDeson", "0.00"},
        {"vFCPUFDest", "0.00"},
        {"vICMSUFDest", "0.00"},
        {"vICMSUFRemet", "0.00"},
        {"vFCP", "0.00"},
        {"vBCST", "0.00"},
        {"vST", "0.00"},
        {"vFCPSTRet", "0.00"},
        {"vProd", "56640.02"},
        {"vFrete", "7597.02"},
        {"vSeg", "0.00"},
        {"vDesc", "0.00"},
        {"vII", "0.00"},
        {"vIPI", "0.00"},
        {"vIPIDevol", "0.00"},
        {"vPIS", "0.00"},
        {"vCOFINS", "0.00"},
        {"vOutro", "0.00"},
        {"vNF", "64237.04"}}},
  };
  InvoiceReader reader;
  for (const SampleValues& sample : samples) {
    SCOPED_TRACE(sample.file);
    reader.Load((SamplesDir() / sample.file).string());
    reader.PLocalizaTagsXML();
    for (const auto& [name, field] : kValueFields) {
      const auto expected = sample.texts.find(name);
      EXPECT_EQ((reader.*field).Text(), expected == sample.texts.end() ? "" : expected->second)
          << name;
    }
  }
}

}  // namespace
