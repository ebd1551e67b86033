#pragma once

#include <string>
#include <string_view>

namespace bench {

// The mod-11 check digit of the access key over its first 43 digits: weights 2 to 9 from the
// right, repeating; a remainder of 0 or 1 gives 0. digits must hold decimal digits only.
char AccessKeyCheckDigit(std::string_view digits);

// The parts of an access key, each already a text of digits of its own width (cUF 2, aamm 4,
// cnpj 14, mod 2, serie 3, nNF 9, tpEmis 1, cNF 8).
struct AccessKeyParts {
  std::string_view cUF, aamm, cnpj, mod, serie, nNF, tpEmis, cNF;
};

// The 44-digit access key: the 43 digits of parts followed by their check digit.
std::string AccessKey(const AccessKeyParts& parts);

// The CNPJ of 14 digits made of the first 12 digits of base and its two check digits.
std::string CnpjWithCheckDigits(std::string_view base12);

// The CPF of 11 digits made of the first 9 digits of base and its two check digits.
std::string CpfWithCheckDigits(std::string_view base9);

}  // namespace bench
