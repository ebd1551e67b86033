#pragma once

#include <cstddef>
#include <string_view>

#include "xml/byte_buffer.h"

namespace xml {

// The character encodings an invoice file may arrive in; everything else is read as UTF-8.
enum class SourceEncoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kWindows1252 };

// The encoding of raw file bytes: from the byte order mark, else from the first character being a
// UTF-16 '<', else from the encoding named in the XML declaration. UTF-8 for empty input, for no
// declaration and for a declared name that is none of the others.
SourceEncoding DetectEncoding(std::string_view bytes);

// The value of the encoding pseudo-attribute of the XML declaration that opens bytes, as it stands
// there (a view into bytes); empty when there is none.
std::string_view DeclaredEncodingName(std::string_view bytes);

// Rewrites bytes, in encoding, as UTF-8 into out (kUtf8 copies them unchanged). A unit that cannot
// be decoded (a lone UTF-16 surrogate, an odd trailing byte) becomes the byte 0xFF, which is never
// valid UTF-8, so that FindInvalidXmlChar reports it where it stands.
void ConvertToUtf8(std::string_view bytes, SourceEncoding encoding, ByteBuffer& out);

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of text when it encodes a
// character that XML allows; 0 for anything else, including empty text.
std::size_t XmlCharLength(std::string_view text);

// The offset of the first byte of text that does not start an XML character in well-formed UTF-8
// (a control character other than tab, line feed and carriage return, a malformed or overlong
// sequence, a surrogate, U+FFFE or U+FFFF); npos when the whole text is valid, empty text included.
std::size_t FindInvalidXmlChar(std::string_view text);

}  // namespace xml
