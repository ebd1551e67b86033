#include "invoice/xml_namespace.h"

#include <cstddef>

#include "invoice/ascii.h"

namespace invoice {
namespace {

constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";

bool IsDeclarationOf(const char* attribute_name_text, std::string_view prefix) {
  constexpr std::string_view kXmlns = "xmlns";
  // Most attributes (Id, versao, nItem) are no declaration; tell at the first letter.
  if (attribute_name_text[0] != 'x') {
    return false;
  }
  std::string_view attribute_name = attribute_name_text;
  if (!attribute_name.starts_with(kXmlns)) {
    return false;
  }
  attribute_name.remove_prefix(kXmlns.size());
  if (prefix.empty()) {
    return attribute_name.empty();
  }
  return attribute_name.size() == prefix.size() + 1 && attribute_name[0] == ':' &&
         attribute_name.substr(1) == prefix;
}

}  // namespace

std::string_view PrefixOf(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualified_name.substr(0, colon);
}

bool DeclaresPrefix(pugi::xml_node element, std::string_view prefix) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    if (IsDeclarationOf(attribute.name(), prefix)) {
      return true;
    }
  }
  return false;
}

std::string_view ResolveNamespaceUri(pugi::xml_node element, std::string_view prefix) {
  if (prefix == "xml") {
    return kXmlNamespaceUri;
  }
  for (pugi::xml_node scope = element; scope.type() == pugi::node_element; scope = scope.parent()) {
    for (pugi::xml_attribute attribute = scope.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      if (IsDeclarationOf(attribute.name(), prefix)) {
        return attribute.value();
      }
    }
  }
  return {};
}

bool SharesParentNamespace(pugi::xml_node parent, pugi::xml_node child) {
  const std::string_view parent_prefix = PrefixOf(parent.name());
  const std::string_view child_prefix = PrefixOf(child.name());
  // The usual case: the same prefix (or none) and no declaration of it on the child resolves
  // through the very same ancestors, so nothing needs resolving.
  if (child_prefix == parent_prefix && !DeclaresPrefix(child, child_prefix)) {
    return true;
  }
  const std::string_view parent_uri = ResolveNamespaceUri(parent, parent_prefix);
  return parent_uri.empty() ||
         EqualsIgnoringAsciiCase(ResolveNamespaceUri(child, child_prefix), parent_uri);
}

}  // namespace invoice
