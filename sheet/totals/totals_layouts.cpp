#include "sheet/totals/totals_layouts.h"

#include <array>

namespace sheet {

namespace {

using T = ColumnTotals;

// Labels are the users' wording, kept as they know it ("Totas NFs" included).
constexpr std::array<SummedColumn, 20> kAnalytic{{
    {10, &T::TotalICMS, "Total Somado ICMS"},
    {11, &T::TotalICMSDesonerado, "Total Somado ICMS Desonerado"},
    {12, &T::TotalICMSUFdest,
     "Total Somado ICMS Relativo ao Fundo de Combate à Pobreza da UF de Destino"},
    {13, &T::TotalICMSUFret, "Total Somado ICMS de Partilha para a UF do Destinatário"},
    {14, &T::TotalFundoPO, "Total Somado ICMS de Partilha para a UF do Remetente"},
    {15, &T::TotalBCICMSST, "Total Somado Fundo de Combate à Pobreza (FCP)"},
    {16, &T::TotalTotICMSST, "Total Somado Base de Calculo do ICMS ST"},
    {17, &T::TotalFCPST, "Total Somado ICMS ST"},
    {18, &T::TotalFCPSTRet, "Total Somado FCP Retido Por Substituição Tributária"},
    {19, &T::TotalValorProduto, "Total Somado Bruto dos Produtos ou Serviços"},
    {20, &T::TotalTotFrete, "Total Somado do Frete"},
    {21, &T::TotalTotSeguro, "Total Somado do Seguro"},
    {22, &T::TotalTotDesc, "Total Somado do Desconto"},
    {23, &T::TotalII, "Total Somado do II"},
    {24, &T::TotalTotIPI, "Total Somado do IPI"},
    {25, &T::TotalTotIPIDevol, "Total Somado do IPI Devolvido"},
    {26, &T::TotalTotPIS, "Total Somado do PIS"},
    {27, &T::TotalTotConfins, "Total Somado do COFINS"},
    {28, &T::TotalTotOutros, "Total Somado de Outras Despesas Acessórias"},
    {29, &T::TotalNf, "Total Somado de Totas NFs"},
}};

// TotalICMSDesonerado, TotalICMSUFdest, TotalBCICMSST, TotalFCPSTRet, TotalTotSeguro and TotalII
// have no column here and stay zero.
constexpr std::array<SummedColumn, 14> kSynthetic{{
    {10, &T::TotalICMS, "Total Somado ICMS"},
    {11, &T::TotalICMSUFret, "Total Somado ICMS de Partilha para a UF do Destinatário"},
    {12, &T::TotalFundoPO, "Total Somado ICMS de Partilha para a UF do Remetente"},
    {13, &T::TotalTotICMSST, "Total Somado Base de Calculo do ICMS ST"},
    {14, &T::TotalFCPST, "Total Somado ICMS ST"},
    {15, &T::TotalValorProduto, "Total Somado Bruto dos Produtos ou Serviços"},
    {16, &T::TotalTotFrete, "Total Somado do Frete"},
    {17, &T::TotalTotDesc, "Total Somado do Desconto"},
    {18, &T::TotalTotIPI, "Total Somado do IPI"},
    {19, &T::TotalTotIPIDevol, "Total Somado do IPI Devolvido"},
    {20, &T::TotalTotPIS, "Total Somado do PIS"},
    {21, &T::TotalTotConfins, "Total Somado do COFINS"},
    {22, &T::TotalTotOutros, "Total Somado de Outras Despesas Acessórias"},
    {23, &T::TotalNf, "Total Somado de Totas NFs"},
}};

}  // namespace

std::span<const SummedColumn> AnalyticSummedColumns() {
  return kAnalytic;
}

std::span<const SummedColumn> SyntheticSummedColumns() {
  return kSynthetic;
}

}  // namespace sheet
