#include "xml/namespace.h"

#include <cstddef>

#include "xml/reused_container.h"

namespace xml {
namespace {

// Whether the attribute named attributeNameText declares prefix ("" meaning the default
// namespace).
bool IsDeclarationOf(const char* attributeNameText, std::string_view prefix) {
  constexpr std::string_view kXmlns = "xmlns";
  // Most attributes (Id, versao, nItem) are no declaration; tell at the first letter.
  if (attributeNameText[0] != 'x') {
    return false;
  }
  std::string_view attributeName = attributeNameText;
  if (!attributeName.starts_with(kXmlns)) {
    return false;
  }
  attributeName.remove_prefix(kXmlns.size());
  if (prefix.empty()) {
    return attributeName.empty();
  }
  return attributeName.size() == prefix.size() + 1 && attributeName[0] == ':' &&
         attributeName.substr(1) == prefix;
}

}  // namespace

void NamespaceIndex::Clear() {
  few_.clear();
  ClearForReuse(many_);
}

void NamespaceIndex::Record(pugi::xml_node element, std::uint32_t id) {
  if (few_.size() < kFew) {
    few_.push_back({element.internal_object(), id});
    return;
  }
  if (many_.empty()) {
    for (const Recorded& recorded : few_) {
      many_.emplace(recorded.element, recorded.id);
    }
  }
  many_.emplace(element.internal_object(), id);
}

std::string_view PrefixOf(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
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

}  // namespace xml
