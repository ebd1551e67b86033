#include "invoice/report_columns.h"

#include <algorithm>
#include <array>

#include "base/decimal_text.h"

namespace invoice {
namespace {

using R = InvoiceReader;

constexpr std::array kAnalytic{
    ReportColumn{1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs},
    ReportColumn{2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs},
    ReportColumn{3, "Modelo", &R::ModeloXML, TextRule::kAsIs},
    ReportColumn{4, "Serie", &R::SerieXML, TextRule::kAsIs},
    ReportColumn{5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs},
    ReportColumn{6, "UF da Emissão", &R::UFXML, TextRule::kAsIs},
    ReportColumn{7, "CST", &R::CSTNode, TextRule::kAsIs},
    ReportColumn{8, "Chave de Acesso", &R::ChaveNF, TextRule::kKey},
    ReportColumn{9, "Base de Calculo", &R::BaseCalculo, TextRule::kMoney},
    ReportColumn{10, "Valor ICMS", &R::ValorICMS, TextRule::kMoney},
    ReportColumn{11, "Valor do ICMS Desonerado", &R::ValorICMSDesonerado, TextRule::kMoney},
    ReportColumn{12, "Valor do ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino",
                 &R::ValorFCP, TextRule::kMoney},
    ReportColumn{13, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
                 TextRule::kMoney},
    ReportColumn{14, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret,
                 TextRule::kMoney},
    ReportColumn{15, "Valor do Fundo de Combate à Pobreza (FCP)", &R::ValorBCICMSST,
                 TextRule::kMoney},
    ReportColumn{16, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, TextRule::kMoney},
    ReportColumn{17, "Valor do ICMS ST", &R::ValorTotICMSST, TextRule::kMoney},
    ReportColumn{18, "Valor do FCP Retido Por Substituição Tributária", &R::ValorFCPSTRet,
                 TextRule::kMoney},
    ReportColumn{19, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, TextRule::kMoney},
    ReportColumn{20, "Valor do Frete", &R::ValorTotFrete, TextRule::kMoney},
    ReportColumn{21, "Valor do Seguro", &R::ValorTotSeguro, TextRule::kMoney},
    ReportColumn{22, "Valor do Desconto", &R::ValorTotDesc, TextRule::kMoney},
    ReportColumn{23, "Valor do II", &R::ValorII, TextRule::kMoney},
    ReportColumn{24, "Valor do IPI", &R::ValorTotIPI, TextRule::kMoney},
    ReportColumn{25, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, TextRule::kMoney},
    ReportColumn{26, "Valor do PIS", &R::ValorTotPIS, TextRule::kMoney},
    ReportColumn{27, "Valor do COFINS", &R::ValorTotConfins, TextRule::kMoney},
    ReportColumn{28, "Outras Despesas Acessórias", &R::ValorTotOutros, TextRule::kMoney},
    ReportColumn{29, "Valor da NF-e/NFC-e", &R::ValorTotNf, TextRule::kMoney},
};

constexpr std::array kSynthetic{
    ReportColumn{1, "Numero da NF-e/NFC-e", &R::NumNFXML, TextRule::kAsIs},
    ReportColumn{2, "Nome Empresa", &R::NomeEmpresa, TextRule::kAsIs},
    ReportColumn{3, "Modelo", &R::ModeloXML, TextRule::kAsIs},
    ReportColumn{4, "Serie", &R::SerieXML, TextRule::kAsIs},
    ReportColumn{5, "Data da Emissão", &R::DataEmissao, TextRule::kAsIs},
    ReportColumn{6, "UF da Emissão", &R::UFXML, TextRule::kAsIs},
    ReportColumn{7, "CST", &R::CSTNode, TextRule::kAsIs},
    ReportColumn{8, "Chave de Acesso", &R::ChaveNF, TextRule::kKeyTrimmed},
    ReportColumn{9, "Base de Calculo", &R::BaseCalculo, TextRule::kMoney},
    ReportColumn{10, "Valor ICMS", &R::ValorICMS, TextRule::kMoney},
    ReportColumn{11, "Valor do ICMS de Partilha para a UF do Destinatário", &R::ValorICMSUFdest,
                 TextRule::kMoney},
    ReportColumn{12, "Valor do ICMS de Partilha para a UF do Remetente", &R::ValorICMSUFret,
                 TextRule::kMoney},
    ReportColumn{13, "Valor da Base de Calculo do ICMS ST", &R::ValorFundoPO, TextRule::kMoney},
    ReportColumn{14, "Valor do ICMS ST", &R::ValorTotICMSST, TextRule::kMoney},
    ReportColumn{15, "Valor Bruto dos Produtos ou Serviços", &R::ValorProduto, TextRule::kMoney},
    ReportColumn{16, "Valor do Frete", &R::ValorTotFrete, TextRule::kMoney},
    ReportColumn{17, "Valor do Desconto", &R::ValorTotDesc, TextRule::kMoney},
    ReportColumn{18, "Valor do IPI", &R::ValorTotIPI, TextRule::kMoney},
    ReportColumn{19, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, TextRule::kMoney},
    ReportColumn{20, "Valor do PIS", &R::ValorTotPIS, TextRule::kMoney},
    ReportColumn{21, "Valor do COFINS", &R::ValorTotConfins, TextRule::kMoney},
    ReportColumn{22, "Outras Despesas Acessórias", &R::ValorTotOutros, TextRule::kMoney},
    ReportColumn{23, "Valor da NF-e/NFC-e", &R::ValorTotNf, TextRule::kMoney},
};

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::span<const ReportColumn> ReportColumns(int layoutIndex) {
  switch (layoutIndex) {
    case sheet::kAnalyticLayout:
      return kAnalytic;
    case sheet::kSyntheticLayout:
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
