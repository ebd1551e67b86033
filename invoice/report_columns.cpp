#include "invoice/report_columns.h"

#include <algorithm>
#include <array>

#include "base/decimal_text.h"

namespace invoice {
namespace {

using R = InvoiceReader;
using T = ColumnTotals;
constexpr TextRule kMoney = TextRule::kMoney;

// Labels are the users' wording, kept as they know it ("Totas NFs" included); column 9 has no
// total.
constexpr std::array kAnalytic{
    ReportColumn{1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs},
    ReportColumn{2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs},
    ReportColumn{3, "Modelo", &R::ModeloXML, TextRule::kAsIs},
    ReportColumn{4, "Serie", &R::SerieXML, TextRule::kAsIs},
    ReportColumn{5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs},
    ReportColumn{6, "UF da Emissão", &R::UFXML, TextRule::kAsIs},
    ReportColumn{7, "CST", &R::CSTNode, TextRule::kAsIs},
    ReportColumn{8, "Chave de Acesso", &R::ChaveNF, TextRule::kKey},
    ReportColumn{9, "Base de Calculo", &R::BaseCalculo, kMoney},
    ReportColumn{10, "Valor ICMS", &R::ValorICMS, kMoney, "Total Somado ICMS", &T::TotalICMS},
    ReportColumn{11, "Valor do ICMS Desonerado", &R::ValorICMSDesonerado, kMoney,
                 "Total Somado ICMS Desonerado", &T::TotalICMSDesonerado},
    ReportColumn{12, "Valor do ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino",
                 &R::ValorFCP, kMoney,
                 "Total Somado ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino",
                 &T::TotalICMSUFdest},
    ReportColumn{13, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
                 kMoney, "Total Somado ICMS de Partilha para a UF do Destinatário",
                 &T::TotalICMSUFret},
    ReportColumn{14, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret, kMoney,
                 "Total Somado ICMS de Partilha para a UF do Remetente", &T::TotalFundoPO},
    ReportColumn{15, "Valor do Fundo de Combate à Pobreza (FCP)", &R::ValorBCICMSST, kMoney,
                 "Total Somado Fundo de Combate à Pobreza (FCP)", &T::TotalBCICMSST},
    ReportColumn{16, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, kMoney,
                 "Total Somado Base de Calculo do ICMS ST", &T::TotalTotICMSST},
    ReportColumn{17, "Valor do ICMS ST", &R::ValorTotICMSST, kMoney, "Total Somado ICMS ST",
                 &T::TotalFCPST},
    ReportColumn{18, "Valor do FCP Retido Por Substituição Tributária", &R::ValorFCPSTRet, kMoney,
                 "Total Somado FCP Retido Por Substituição Tributária", &T::TotalFCPSTRet},
    ReportColumn{19, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, kMoney,
                 "Total Somado Bruto dos Produtos ou Serviços", &T::TotalValorProduto},
    ReportColumn{20, "Valor do Frete", &R::ValorTotFrete, kMoney, "Total Somado do Frete",
                 &T::TotalTotFrete},
    ReportColumn{21, "Valor do Seguro", &R::ValorTotSeguro, kMoney, "Total Somado do Seguro",
                 &T::TotalTotSeguro},
    ReportColumn{22, "Valor do Desconto", &R::ValorTotDesc, kMoney, "Total Somado do Desconto",
                 &T::TotalTotDesc},
    ReportColumn{23, "Valor do II", &R::ValorII, kMoney, "Total Somado do II", &T::TotalII},
    ReportColumn{24, "Valor do IPI", &R::ValorTotIPI, kMoney, "Total Somado do IPI",
                 &T::TotalTotIPI},
    ReportColumn{25, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, kMoney,
                 "Total Somado do IPI Devolvido", &T::TotalTotIPIDevol},
    ReportColumn{26, "Valor do PIS", &R::ValorTotPIS, kMoney, "Total Somado do PIS",
                 &T::TotalTotPIS},
    ReportColumn{27, "Valor do COFINS", &R::ValorTotConfins, kMoney, "Total Somado do COFINS",
                 &T::TotalTotConfins},
    ReportColumn{28, "Outras Despesas Acessórias", &R::ValorTotOutros, kMoney,
                 "Total Somado de Outras Despesas Acessórias", &T::TotalTotOutros},
    ReportColumn{29, "Valor da NF-e/NFC-e", &R::ValorTotNf, kMoney, "Total Somado de Totas NFs",
                 &T::TotalNf},
};

// TotalICMSDesonerado, TotalICMSUFdest, TotalBCICMSST, TotalFCPSTRet, TotalTotSeguro and TotalII
// have no column here and stay zero.
constexpr std::array kSynthetic{
    ReportColumn{1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs},
    ReportColumn{2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs},
    ReportColumn{3, "Modelo", &R::ModeloXML, TextRule::kAsIs},
    ReportColumn{4, "Serie", &R::SerieXML, TextRule::kAsIs},
    ReportColumn{5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs},
    ReportColumn{6, "UF da Emissão", &R::UFXML, TextRule::kAsIs},
    ReportColumn{7, "CST", &R::CSTNode, TextRule::kAsIs},
    ReportColumn{8, "Chave de Acesso", &R::ChaveNF, TextRule::kKeyTrimmed},
    ReportColumn{9, "Base de Calculo", &R::BaseCalculo, kMoney},
    ReportColumn{10, "Valor ICMS", &R::ValorICMS, kMoney, "Total Somado ICMS", &T::TotalICMS},
    ReportColumn{11, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
                 kMoney, "Total Somado ICMS de Partilha para a UF do Destinatário",
                 &T::TotalICMSUFret},
    ReportColumn{12, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret, kMoney,
                 "Total Somado ICMS de Partilha para a UF do Remetente", &T::TotalFundoPO},
    ReportColumn{13, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, kMoney,
                 "Total Somado Base de Calculo do ICMS ST", &T::TotalTotICMSST},
    ReportColumn{14, "Valor do ICMS ST", &R::ValorTotICMSST, kMoney, "Total Somado ICMS ST",
                 &T::TotalFCPST},
    ReportColumn{15, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, kMoney,
                 "Total Somado Bruto dos Produtos ou Serviços", &T::TotalValorProduto},
    ReportColumn{16, "Valor do Frete", &R::ValorTotFrete, kMoney, "Total Somado do Frete",
                 &T::TotalTotFrete},
    ReportColumn{17, "Valor do Desconto", &R::ValorTotDesc, kMoney, "Total Somado do Desconto",
                 &T::TotalTotDesc},
    ReportColumn{18, "Valor do IPI", &R::ValorTotIPI, kMoney, "Total Somado do IPI",
                 &T::TotalTotIPI},
    ReportColumn{19, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, kMoney,
                 "Total Somado do IPI Devolvido", &T::TotalTotIPIDevol},
    ReportColumn{20, "Valor do PIS", &R::ValorTotPIS, kMoney, "Total Somado do PIS",
                 &T::TotalTotPIS},
    ReportColumn{21, "Valor do COFINS", &R::ValorTotConfins, kMoney, "Total Somado do COFINS",
                 &T::TotalTotConfins},
    ReportColumn{22, "Outras Despesas Acessórias", &R::ValorTotOutros, kMoney,
                 "Total Somado de Outras Despesas Acessórias", &T::TotalTotOutros},
    ReportColumn{23, "Valor da NF-e/NFC-e", &R::ValorTotNf, kMoney, "Total Somado de Totas NFs",
                 &T::TotalNf},
};

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::span<const ReportColumn> ReportColumns(int layoutIndex) {
  switch (layoutIndex) {
    case kAnalyticLayout:
      return kAnalytic;
    case kSyntheticLayout:
      return kSynthetic;
    default:
      return {};
  }
}

void ApplyTextRule(TextRule rule, std::string_view text, std::string& out) {
  out.clear();
  switch (rule) {
    case TextRule::kAsIs:
      out.assign(text);
      return;
    case TextRule::kKey:
    case TextRule::kKeyTrimmed:
      out.reserve(text.size() + 1);
      out.push_back('\'');
      out.append(text);
      if (rule == TextRule::kKeyTrimmed) {
        // The apostrophe leads, so only the key's trailing blanks can go.
        while (!out.empty() && IsBlankOrControl(out.back())) {
          out.pop_back();
        }
      }
      return;
    case TextRule::kMoney:
      out.assign(text);
      std::replace(out.begin(), out.end(), '.', ',');
      return;
  }
}

std::optional<double> MoneyValue(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  const std::optional<base::DecimalText> decimal =
      base::ScanDecimal(text, {.separator = '.', .plusSign = true});
  // More digits than a double keeps would change the amount on the way into the cell.
  if (!decimal || (decimal->integerDigits.empty() && decimal->fractionDigits.empty()) ||
      decimal->DigitsFromFirstNonZero() > 15) {
    return std::nullopt;
  }
  return base::DecimalValue(*decimal);
}

}  // namespace invoice
