#pragma once

#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "xml/encoding.h"
#include "xml/fault.h"

namespace xml {

// Checks a processing instruction node that the parser took for an XML declaration, in the UTF-8
// text that was parsed in place (read from bytes in the encoding detected): it must open the text
// (after a byte order mark), be named "xml" in lower case and hold version (1.x), then optionally
// encoding (a name that the loader reads and that agrees with the detected encoding) and
// standalone (yes or no), nothing else. Yields the first fault, or nothing.
std::optional<XmlFault> CheckXmlDeclaration(pugi::xml_node declaration, std::string_view text,
                                            SourceEncoding detected);

// The fault of an XML declaration at the start of text (raw bytes, as on disk) that names an
// encoding the loader does not read, at the name's offset; nothing when the declaration names a
// supported one or none, or when text opens with no declaration.
std::optional<XmlFault> UnsupportedDeclaredEncoding(std::string_view text);

}  // namespace xml
