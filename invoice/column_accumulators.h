#pragma once

#include "sheet/totals/currency.h"

namespace invoice {

// The column accumulators of the report's layouts; each layout's table says which column sums
// into which (report_columns.cpp), and a run uses one layout, so layouts may share one.
struct ColumnTotals {
  // The twenty of the analytic and synthetic layouts, in their fixed order.
  sheet::Currency TotalICMS, TotalICMSDesonerado, TotalICMSUFdest, TotalICMSUFret, TotalFundoPO,
      TotalBCICMSST, TotalTotICMSST, TotalFCPST, TotalFCPSTRet, TotalValorProduto, TotalTotFrete,
      TotalTotSeguro, TotalTotDesc, TotalII, TotalTotIPI, TotalTotIPIDevol, TotalTotPIS,
      TotalTotConfins, TotalTotOutros, TotalNf;
  // The complete layout's totals that the twenty above do not hold.
  sheet::Currency icmsBase, fcpSt, icmsMono, icmsMonoWithheld, icmsMonoEarlier, approximateTaxes,
      ibsCbsBase, ibs, cbs, selectiveTax, totalWithReformTaxes;

  // Sets every accumulator to zero.
  void PZeraTotais() { *this = ColumnTotals{}; }
};

}  // namespace invoice
