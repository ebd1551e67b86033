#include "bench/fiscal_codes.h"

namespace bench {
namespace {

int DigitValue(char c) {
  return c - '0';
}
char DigitChar(int value) {
  return static_cast<char>('0' + value);
}

// Weights 2, 3, ... up to maxWeight from the rightmost digit, then again from 2; the digit is
// 11 minus the remainder, or 0 when the remainder is 0 or 1.
char Mod11Digit(std::string_view digits, int maxWeight) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += DigitValue(*it) * weight;
    weight = weight == maxWeight ? 2 : weight + 1;
  }
  const int remainder = sum % 11;
  return DigitChar(remainder < 2 ? 0 : 11 - remainder);
}

}  // namespace

char AccessKeyCheckDigit(std::string_view digits) {
  return Mod11Digit(digits, 9);
}

std::string AccessKey(const AccessKeyParts& parts) {
  std::string key;
  key.reserve(44);
  for (std::string_view part : {parts.cUF, parts.aamm, parts.cnpj, parts.mod, parts.serie,
                                parts.nNF, parts.tpEmis, parts.cNF}) {
    key.append(part);
  }
  key.push_back(AccessKeyCheckDigit(key));
  return key;
}

std::string CnpjWithCheckDigits(std::string_view base12) {
  std::string cnpj(base12.substr(0, 12));
  cnpj.push_back(Mod11Digit(cnpj, 9));
  cnpj.push_back(Mod11Digit(cnpj, 9));
  return cnpj;
}

std::string CpfWithCheckDigits(std::string_view base9) {
  std::string cpf(base9.substr(0, 9));
  // The CPF's weights run from 2 up without wrapping: 10..2 and 11..2 over 9 and 10 digits.
  cpf.push_back(Mod11Digit(cpf, 11));
  cpf.push_back(Mod11Digit(cpf, 11));
  return cpf;
}

}  // namespace bench
