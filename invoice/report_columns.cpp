#include "invoice/report_columns.h"

#include <algorithm>
#include <array>

#include "base/decimal_text.h"
#include "invoice/element_values.h"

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

// The complete layout: the identification, the parties, the items' codes, the authorisation and
// every money total of the invoice, ICMSTot's in the published layout's order, then the reform's.
constexpr TextRule kText = TextRule::kText;
constexpr std::array kComplete{
    ReportColumn{1, "Número", &R::NumNFXML, TextRule::kAsIs},
    ReportColumn{2, "Modelo", &R::ModeloXML, TextRule::kAsIs},
    ReportColumn{3, "Série", &R::SerieXML, TextRule::kAsIs},
    ReportColumn{4, "Data e Hora de Emissão", &R::issued, TextRule::kDateTime},
    ReportColumn{5, "Entrada/Saída", &R::direction, TextRule::kDirection},
    ReportColumn{6, "Finalidade", &R::purpose, TextRule::kPurpose},
    ReportColumn{7, "Natureza da Operação", &R::operationNature, kText},
    ReportColumn{8, "CNPJ/CPF do Emitente", &R::issuerId, kText},
    ReportColumn{9, "Razão Social do Emitente", &R::NomeEmpresa, kText},
    ReportColumn{10, "UF do Emitente", &R::UFXML, kText},
    ReportColumn{11, "CNPJ/CPF/Id. Estrangeiro do Destinatário", &R::recipientId, kText},
    ReportColumn{12, "Razão Social do Destinatário", &R::recipientName, kText},
    ReportColumn{13, "UF do Destinatário", &R::recipientState, kText},
    ReportColumn{14, "CFOP", nullptr, kText, "", nullptr, &R::itemCfops},
    ReportColumn{15, "CST/CSOSN", nullptr, kText, "", nullptr, &R::itemTaxCodes},
    ReportColumn{16, "Chave de Acesso", &R::ChaveNF, kText},
    ReportColumn{17, "Protocolo de Autorização", &R::protocolNumber, kText},
    ReportColumn{18, "Situação", nullptr, kText, "", nullptr, &R::situation},
    ReportColumn{19, "Base de Cálculo do ICMS", &R::BaseCalculo, kMoney,
                 "Total da Base de Cálculo do ICMS", &T::icmsBase},
    ReportColumn{20, "Valor do ICMS", &R::ValorICMS, kMoney, "Total do ICMS", &T::TotalICMS},
    ReportColumn{21, "Valor do ICMS Desonerado", &R::ValorICMSDesonerado, kMoney,
                 "Total do ICMS Desonerado", &T::TotalICMSDesonerado},
    ReportColumn{22, "Valor do FCP da UF de Destino", &R::ValorFCP, kMoney,
                 "Total do FCP da UF de Destino", &T::TotalICMSUFdest},
    ReportColumn{23, "Valor do ICMS Interestadual da UF de Destino", &R::ValorICMSUFdest, kMoney,
                 "Total do ICMS Interestadual da UF de Destino", &T::TotalICMSUFret},
    ReportColumn{24, "Valor do ICMS Interestadual da UF do Remetente", &R::ValorICMSUFret, kMoney,
                 "Total do ICMS Interestadual da UF do Remetente", &T::TotalFundoPO},
    ReportColumn{25, "Valor do FCP", &R::ValorBCICMSST, kMoney, "Total do FCP", &T::TotalBCICMSST},
    ReportColumn{26, "Base de Cálculo do ICMS ST", &R::ValorFundoPO, kMoney,
                 "Total da Base de Cálculo do ICMS ST", &T::TotalTotICMSST},
    ReportColumn{27, "Valor do ICMS ST", &R::ValorTotICMSST, kMoney, "Total do ICMS ST",
                 &T::TotalFCPST},
    ReportColumn{28, "Valor do FCP Retido por ST", &R::fcpStTotal, kMoney,
                 "Total do FCP Retido por ST", &T::fcpSt},
    ReportColumn{29, "Valor do FCP Retido Anteriormente por ST", &R::ValorFCPSTRet, kMoney,
                 "Total do FCP Retido Anteriormente por ST", &T::TotalFCPSTRet},
    ReportColumn{30, "Valor do ICMS Monofásico Próprio", &R::icmsMonoTotal, kMoney,
                 "Total do ICMS Monofásico Próprio", &T::icmsMono},
    ReportColumn{31, "Valor do ICMS Monofásico Sujeito a Retenção", &R::icmsMonoWithheldTotal,
                 kMoney, "Total do ICMS Monofásico Sujeito a Retenção", &T::icmsMonoWithheld},
    ReportColumn{32, "Valor do ICMS Monofásico Retido Anteriormente", &R::icmsMonoEarlierTotal,
                 kMoney, "Total do ICMS Monofásico Retido Anteriormente", &T::icmsMonoEarlier},
    ReportColumn{33, "Valor dos Produtos", &R::ValorProduto, kMoney, "Total dos Produtos",
                 &T::TotalValorProduto},
    ReportColumn{34, "Valor do Frete", &R::ValorTotFrete, kMoney, "Total do Frete",
                 &T::TotalTotFrete},
    ReportColumn{35, "Valor do Seguro", &R::ValorTotSeguro, kMoney, "Total do Seguro",
                 &T::TotalTotSeguro},
    ReportColumn{36, "Valor do Desconto", &R::ValorTotDesc, kMoney, "Total do Desconto",
                 &T::TotalTotDesc},
    ReportColumn{37, "Valor do II", &R::ValorII, kMoney, "Total do II", &T::TotalII},
    ReportColumn{38, "Valor do IPI", &R::ValorTotIPI, kMoney, "Total do IPI", &T::TotalTotIPI},
    ReportColumn{39, "Valor do IPI Devolvido", &R::ValorTotIPIDevol, kMoney,
                 "Total do IPI Devolvido", &T::TotalTotIPIDevol},
    ReportColumn{40, "Valor do PIS", &R::ValorTotPIS, kMoney, "Total do PIS", &T::TotalTotPIS},
    ReportColumn{41, "Valor da COFINS", &R::ValorTotConfins, kMoney, "Total da COFINS",
                 &T::TotalTotConfins},
    ReportColumn{42, "Outras Despesas Acessórias", &R::ValorTotOutros, kMoney,
                 "Total de Outras Despesas Acessórias", &T::TotalTotOutros},
    ReportColumn{43, "Valor Total da NF-e", &R::ValorTotNf, kMoney, "Total das NF-e", &T::TotalNf},
    ReportColumn{44, "Valor Aproximado dos Tributos", &R::approximateTaxTotal, kMoney,
                 "Total Aproximado dos Tributos", &T::approximateTaxes},
    ReportColumn{45, "Base de Cálculo do IBS e da CBS", &R::ibsCbsBaseTotal, kMoney,
                 "Total da Base de Cálculo do IBS e da CBS", &T::ibsCbsBase},
    ReportColumn{46, "Valor do IBS", &R::ibsTotal, kMoney, "Total do IBS", &T::ibs},
    ReportColumn{47, "Valor da CBS", &R::cbsTotal, kMoney, "Total da CBS", &T::cbs},
    ReportColumn{48, "Valor do Imposto Seletivo", &R::selectiveTaxTotal, kMoney,
                 "Total do Imposto Seletivo", &T::selectiveTax},
    ReportColumn{49, "Valor Total da NF-e com IBS, CBS e IS", &R::totalWithReformTaxes, kMoney,
                 "Total das NF-e com IBS, CBS e IS", &T::totalWithReformTaxes},
};

// The published codes of tpNF and finNFe, as a bookkeeper reads them; another code shows as it is.
std::string_view DirectionName(std::string_view code) {
  if (code == "0") {
    return "Entrada";
  }
  return code == "1" ? "Saída" : code;
}

std::string_view PurposeName(std::string_view code) {
  constexpr std::array<std::string_view, 6> kNames{
      "Normal", "Complementar", "Ajuste", "Devolução", "Nota de crédito", "Nota de débito"};
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '6') {
    return kNames[static_cast<std::size_t>(code[0] - '1')];
  }
  return code;
}

// The number of the count digits at the start of text, which it then drops; nullopt when any is
// no digit.
std::optional<int> TakeNumber(std::string_view& text, std::size_t count) {
  if (text.size() < count) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return value;
}

// True for a date and time that exists between the years 1900 and 9999, which a cell holds.
bool Exists(const sheet::DateTime& value) {
  constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = value.year % 4 == 0 && (value.year % 100 != 0 || value.year % 400 == 0);
  if (value.year < 1900 || value.year > 9999 || value.month < 1 || value.month > 12 ||
      value.day < 1 || value.hour > 23 || value.minute > 59 || value.second > 59) {
    return false;
  }
  return value.day <= kDays[static_cast<std::size_t>(value.month - 1)] &&
         (value.month != 2 || value.day <= 28 || leap);
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) {
    return false;
  }
  text.remove_prefix(1);
  return true;
}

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
    case kCompleteLayout:
      return kComplete;
    default:
      return {};
  }
}

std::string_view ColumnText(const ReportColumn& column, const InvoiceReader& reader) {
  if (column.node == nullptr) {
    return reader.*column.text;
  }
  return (reader.*column.node).Text();
}

void ApplyTextRule(TextRule rule, std::string_view text, std::string& out) {
  out.clear();
  switch (rule) {
    case TextRule::kAsIs:
    case TextRule::kDateTime:
      out.assign(text);
      return;
    case TextRule::kText:
      out.assign(TrimmedBlanks(text));
      return;
    case TextRule::kDirection:
      out.assign(DirectionName(TrimmedBlanks(text)));
      return;
    case TextRule::kPurpose:
      out.assign(PurposeName(TrimmedBlanks(text)));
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

std::optional<sheet::DateTime> DateTimeValue(std::string_view text) {
  text = TrimmedBlanks(text);
  sheet::DateTime value;
  const std::optional<int> year = TakeNumber(text, 4);
  std::optional<int> month;
  std::optional<int> day;
  if (!year || !TakeChar(text, '-') || !(month = TakeNumber(text, 2)) || !TakeChar(text, '-') ||
      !(day = TakeNumber(text, 2))) {
    return std::nullopt;
  }
  value.year = *year;
  value.month = *month;
  value.day = *day;
  if (TakeChar(text, 'T')) {
    const std::optional<int> hour = TakeNumber(text, 2);
    std::optional<int> minute;
    if (!hour || !TakeChar(text, ':') || !(minute = TakeNumber(text, 2))) {
      return std::nullopt;
    }
    value.hour = *hour;
    value.minute = *minute;
    if (TakeChar(text, ':')) {
      const std::optional<int> second = TakeNumber(text, 2);
      if (!second) {
        return std::nullopt;
      }
      value.second = *second;
    }
  }
  // The offset ("Z", "-03:00") names the zone the wall-clock time was written in; it is shown as
  // written, so the offset is checked and dropped.
  if (!Exists(value)) {
    return std::nullopt;
  }
  if (TakeChar(text, 'Z')) {
    return text.empty() ? std::optional(value) : std::nullopt;
  }
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
    if (!TakeNumber(text, 2) || !TakeChar(text, ':') || !TakeNumber(text, 2)) {
      return std::nullopt;
    }
  }
  if (!text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace invoice
