#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "invoice/report_columns.h"

namespace {

using invoice::ColumnTotals;
using invoice::InvoiceReader;
using invoice::ReportColumn;
using invoice::TextRule;
using R = InvoiceReader;
using T = ColumnTotals;

// One expected column, written out here rather than taken from the product's table.
struct Expected {
  int column;
  std::string_view header;
  xml::XmlElement InvoiceReader::*node;
  TextRule rule;
  std::string_view totalLabel;
  sheet::Currency ColumnTotals::*accumulator;
};

void ExpectLayout(std::span<const ReportColumn> actual, const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].header);
    EXPECT_EQ(actual[i].column, expected[i].column);
    EXPECT_EQ(actual[i].header, expected[i].header);
    EXPECT_EQ(actual[i].node, expected[i].node);
    EXPECT_EQ(actual[i].rule, expected[i].rule);
    EXPECT_EQ(actual[i].totalLabel, expected[i].totalLabel);
    EXPECT_EQ(actual[i].accumulator, expected[i].accumulator);
  }
}

TEST(ReportLayouts, TheAnalyticLayoutIsItsTwentyNineColumnsAndTwentyTotals) {
  ExpectLayout(
      invoice::ReportColumns(invoice::kAnalyticLayout),
      {
          {1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs, "", nullptr},
          {2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs, "", nullptr},
          {3, "Modelo", &R::ModeloXML, TextRule::kAsIs, "", nullptr},
          {4, "Serie", &R::SerieXML, TextRule::kAsIs, "", nullptr},
          {5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs, "", nullptr},
          {6, "UF da Emissão", &R::UFXML, TextRule::kAsIs, "", nullptr},
          {7, "CST", &R::CSTNode, TextRule::kAsIs, "", nullptr},
          {8, "Chave de Acesso", &R::ChaveNF, TextRule::kKey, "", nullptr},
          {9, "Base de Calculo", &R::BaseCalculo, TextRule::kMoney, "", nullptr},
          {10, "Valor ICMS", &R::ValorICMS, TextRule::kMoney, "Total Somado ICMS", &T::TotalICMS},
          {11, "Valor do ICMS Desonerado", &R::ValorICMSDesonerado, TextRule::kMoney,
           "Total Somado ICMS Desonerado", &T::TotalICMSDesonerado},
          {12, "Valor do ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino",
           &R::ValorFCP, TextRule::kMoney,
           "Total Somado ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino",
           &T::TotalICMSUFdest},
          {13, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
           TextRule::kMoney, "Total Somado ICMS de Partilha para a UF do Destinatário",
           &T::TotalICMSUFret},
          {14, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret,
           TextRule::kMoney, "Total Somado ICMS de Partilha para a UF do Remetente",
           &T::TotalFundoPO},
          {15, "Valor do Fundo de Combate à Pobreza (FCP)", &R::ValorBCICMSST, TextRule::kMoney,
           "Total Somado Fundo de Combate à Pobreza (FCP)", &T::TotalBCICMSST},
          {16, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, TextRule::kMoney,
           "Total Somado Base de Calculo do ICMS ST", &T::TotalTotICMSST},
          {17, "Valor do ICMS ST", &R::ValorTotICMSST, TextRule::kMoney, "Total Somado ICMS ST",
           &T::TotalFCPST},
          {18, "Valor do FCP Retido Por Substituição Tributária", &R::ValorFCPSTRet,
           TextRule::kMoney, "Total Somado FCP Retido Por Substituição Tributária",
           &T::TotalFCPSTRet},
          {19, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, TextRule::kMoney,
           "Total Somado Bruto dos Produtos ou Serviços", &T::TotalValorProduto},
          {20, "Valor do Frete", &R::ValorTotFrete, TextRule::kMoney, "Total Somado do Frete",
           &T::TotalTotFrete},
          {21, "Valor do Seguro", &R::ValorTotSeguro, TextRule::kMoney, "Total Somado do Seguro",
           &T::TotalTotSeguro},
          {22, "Valor do Desconto", &R::ValorTotDesc, TextRule::kMoney, "Total Somado do Desconto",
           &T::TotalTotDesc},
          {23, "Valor do II", &R::ValorII, TextRule::kMoney, "Total Somado do II", &T::TotalII},
          {24, "Valor do IPI", &R::ValorTotIPI, TextRule::kMoney, "Total Somado do IPI",
           &T::TotalTotIPI},
          {25, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, TextRule::kMoney,
           "Total Somado do IPI Devolvido", &T::TotalTotIPIDevol},
          {26, "Valor do PIS", &R::ValorTotPIS, TextRule::kMoney, "Total Somado do PIS",
           &T::TotalTotPIS},
          {27, "Valor do COFINS", &R::ValorTotConfins, TextRule::kMoney, "Total Somado do COFINS",
           &T::TotalTotConfins},
          {28, "Outras Despesas Acessórias", &R::ValorTotOutros, TextRule::kMoney,
           "Total Somado de Outras Despesas Acessórias", &T::TotalTotOutros},
          {29, "Valor da NF-e/NFC-e", &R::ValorTotNf, TextRule::kMoney, "Total Somado de Totas NFs",
           &T::TotalNf},
      });
}

TEST(ReportLayouts, TheSyntheticLayoutIsItsTwentyThreeColumnsAndFourteenTotals) {
  ExpectLayout(
      invoice::ReportColumns(invoice::kSyntheticLayout),
      {
          {1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs, "", nullptr},
          {2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs, "", nullptr},
          {3, "Modelo", &R::ModeloXML, TextRule::kAsIs, "", nullptr},
          {4, "Serie", &R::SerieXML, TextRule::kAsIs, "", nullptr},
          {5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs, "", nullptr},
          {6, "UF da Emissão", &R::UFXML, TextRule::kAsIs, "", nullptr},
          {7, "CST", &R::CSTNode, TextRule::kAsIs, "", nullptr},
          {8, "Chave de Acesso", &R::ChaveNF, TextRule::kKeyTrimmed, "", nullptr},
          {9, "Base de Calculo", &R::BaseCalculo, TextRule::kMoney, "", nullptr},
          {10, "Valor ICMS", &R::ValorICMS, TextRule::kMoney, "Total Somado ICMS", &T::TotalICMS},
          {11, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
           TextRule::kMoney, "Total Somado ICMS de Partilha para a UF do Destinatário",
           &T::TotalICMSUFret},
          {12, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret,
           TextRule::kMoney, "Total Somado ICMS de Partilha para a UF do Remetente",
           &T::TotalFundoPO},
          {13, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, TextRule::kMoney,
           "Total Somado Base de Calculo do ICMS ST", &T::TotalTotICMSST},
          {14, "Valor do ICMS ST", &R::ValorTotICMSST, TextRule::kMoney, "Total Somado ICMS ST",
           &T::TotalFCPST},
          {15, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, TextRule::kMoney,
           "Total Somado Bruto dos Produtos ou Serviços", &T::TotalValorProduto},
          {16, "Valor do Frete", &R::ValorTotFrete, TextRule::kMoney, "Total Somado do Frete",
           &T::TotalTotFrete},
          {17, "Valor do Desconto", &R::ValorTotDesc, TextRule::kMoney, "Total Somado do Desconto",
           &T::TotalTotDesc},
          {18, "Valor do IPI", &R::ValorTotIPI, TextRule::kMoney, "Total Somado do IPI",
           &T::TotalTotIPI},
          {19, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, TextRule::kMoney,
           "Total Somado do IPI Devolvido", &T::TotalTotIPIDevol},
          {20, "Valor do PIS", &R::ValorTotPIS, TextRule::kMoney, "Total Somado do PIS",
           &T::TotalTotPIS},
          {21, "Valor do COFINS", &R::ValorTotConfins, TextRule::kMoney, "Total Somado do COFINS",
           &T::TotalTotConfins},
          {22, "Outras Despesas Acessórias", &R::ValorTotOutros, TextRule::kMoney,
           "Total Somado de Outras Despesas Acessórias", &T::TotalTotOutros},
          {23, "Valor da NF-e/NFC-e", &R::ValorTotNf, TextRule::kMoney, "Total Somado de Totas NFs",
           &T::TotalNf},
      });
}

}  // namespace
