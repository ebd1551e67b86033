#pragma once

namespace invoice {

// Why a file that holds no authorisation protocol gives no row: the root has no protNFe.
inline constexpr const char* kNoProtocolReason =
    "O arquivo não contém o protocolo de autorização (protNFe).";

// Why a file whose protocol is empty gives no row: protNFe has no infProt.
inline constexpr const char* kNoInfProtReason =
    "O protocolo de autorização (protNFe) do arquivo não contém os dados da autorização "
    "(infProt).";

}  // namespace invoice
