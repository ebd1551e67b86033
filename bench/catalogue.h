#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bench {

// A state as the invoices need it: its abbreviation and IBGE code, its internal ICMS rate and
// poverty-fund rate (both in hundredths of a percent), and its capital.
struct StateInfo {
  std::string_view uf;
  int cUF;
  int icmsRate;
  int fcpRate;
  int capitalCode;
  std::string_view capitalName;
  std::string_view cepPrefix;
};

// A product line of the shops that issue the corpus: description, NCM, unit, a typical price in
// cents, whether the state collects its ICMS in advance (tax substitution), and whether it has a
// GTIN (goods sold by weight have none).
struct ProductInfo {
  std::string_view description;
  std::string_view ncm;
  std::string_view unit;
  std::int64_t priceCents;
  bool substitution;
  bool gtin;
};

// The states invoices come from, most populous first.
std::span<const StateInfo> States();
// The products on sale.
std::span<const ProductInfo> Products();
// Texts that company names, addresses and notes are put together from.
std::span<const std::string_view> ShopKinds();
std::span<const std::string_view> IndustryKinds();
std::span<const std::string_view> NameCores();
std::span<const std::string_view> NameSuffixes();
std::span<const std::string_view> Streets();
std::span<const std::string_view> Districts();
std::span<const std::string_view> PersonNames();
std::span<const std::string_view> SoftwareNames();

}  // namespace bench
