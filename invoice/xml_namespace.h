#pragma once

#include <string_view>

#include <pugixml.hpp>

namespace invoice {

// The prefix of a qualified name, the part before its first ':'; "" when it has none.
std::string_view PrefixOf(std::string_view qualified_name);

// True when element itself declares prefix ("" meaning the default namespace) with an xmlns or
// xmlns:prefix attribute. False for the empty node.
bool DeclaresPrefix(pugi::xml_node element, std::string_view prefix);

// The namespace URI that prefix ("" meaning the default namespace) stands for at element: the
// nearest declaration on the element or its ancestors. "" when none is in scope, when the nearest
// one is xmlns="" and for the empty node; the fixed URI for the reserved prefix "xml".
std::string_view ResolveNamespaceUri(pugi::xml_node element, std::string_view prefix);

// True when child belongs to the namespace of parent, or parent is in no namespace. Both must be
// elements and parent the parent of child.
bool SharesParentNamespace(pugi::xml_node parent, pugi::xml_node child);

}  // namespace invoice
