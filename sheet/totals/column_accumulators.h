#pragma once

#include "sheet/totals/currency.h"

namespace sheet {

// The twenty column accumulators, in their fixed order.
struct ColumnTotals {
  Currency TotalICMS, TotalICMSDesonerado, TotalICMSUFdest, TotalICMSUFret, TotalFundoPO,
      TotalBCICMSST, TotalTotICMSST, TotalFCPST, TotalFCPSTRet, TotalValorProduto, TotalTotFrete,
      TotalTotSeguro, TotalTotDesc, TotalII, TotalTotIPI, TotalTotIPIDevol, TotalTotPIS,
      TotalTotConfins, TotalTotOutros, TotalNf;

  // Sets all twenty accumulators to zero.
  void PZeraTotais() { *this = ColumnTotals{}; }
};

}  // namespace sheet
