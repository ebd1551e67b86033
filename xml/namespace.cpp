#include "xml/namespace.h"

#include <cstddef>

#include "xml/reused_container.h"

namespace xml {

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

}  // namespace xml
