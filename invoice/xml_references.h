#pragma once

#include <cstddef>
#include <string_view>

namespace invoice {

// The offset of the first numeric character reference ("&#N;" or "&#xH;") in the UTF-8 source of
// a document that names a character XML 1.0 forbids (NUL and other controls, a surrogate, U+FFFE,
// U+FFFF, anything above U+10FFFF); npos when there is none, empty source included. Comments,
// CDATA sections and processing instructions hold no references and are passed over.
std::size_t FindInvalidCharacterReference(std::string_view source);

}  // namespace invoice
