#include <algorithm>
#include <new>
#include <string>

#include "invoice/xml_document.h"
#include "invoice/xml_namespace.h"
#include "sheet/error.h"

namespace invoice {
namespace {

// True when the NUL-terminated text equals name.
bool Equals(const char* text, std::string_view name) {
  for (char c : name) {
    if (*text++ != c) {
      return false;
    }
  }
  return *text == '\0';
}

// True when the qualified name, or its part after the first ':', equals name. Written out by hand
// because lookups compare every sibling and most of them differ at the first character.
bool NameMatches(const char* qualified_name, std::string_view name) {
  if (Equals(qualified_name, name)) {
    return true;
  }
  for (const char* c = qualified_name; *c != '\0'; ++c) {
    if (*c == ':') {
      return Equals(c + 1, name);
    }
  }
  return false;
}

pugi::xml_node FirstMatchingChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Names first: most siblings fail there, and processing instructions have names too.
    if (NameMatches(child.name(), name) && child.type() == pugi::node_element &&
        SharesParentNamespace(parent, child)) {
      return child;
    }
  }
  return {};
}

}  // namespace

XmlElement XmlElement::ChildByName(std::string_view name) {
  if (Empty()) {
    return {};
  }
  if (pugi::xml_node found = FirstMatchingChild(node_, name)) {
    return XmlElement(found);
  }
  // The parent's prefix puts the new element in the parent's namespace, so that a second lookup
  // of the same name finds it. It exists only in the in-memory tree.
  const std::string_view prefix = PrefixOf(node_.name());
  std::string qualified_name;
  if (!prefix.empty()) {
    qualified_name.append(prefix).push_back(':');
  }
  qualified_name.append(name);
  const pugi::xml_node created = node_.append_child(qualified_name.c_str());
  if (!created) {
    throw std::bad_alloc();
  }
  return XmlElement(created);
}

void XmlElement::ChildrenByNames(std::span<const std::string_view> names,
                                 std::span<XmlElement> found) {
  std::fill(found.begin(), found.end(), XmlElement());
  if (Empty() || names.empty()) {
    return;
  }
  std::size_t unmatched = names.size();
  // Documents list such children in a fixed order, so the name after the last match is tried
  // first and most children cost one comparison.
  std::size_t expected = 0;
  for (pugi::xml_node child = node_.first_child(); child && unmatched > 0;
       child = child.next_sibling()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::size_t i = (expected + k) % names.size();
      if (found[i].Empty() && NameMatches(child.name(), names[i]) &&
          SharesParentNamespace(node_, child)) {
        found[i] = XmlElement(child);
        --unmatched;
        expected = i + 1;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (found[i].Empty()) {
      found[i] = ChildByName(names[i]);
    }
  }
}

XmlElement XmlElement::FindChildByName(std::string_view name) const {
  return XmlElement(FirstMatchingChild(node_, name));
}

std::string_view XmlElement::Text() const {
  const pugi::xml_node child = node_.first_child();
  if (!child) {
    return {};
  }
  const bool is_text = child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata;
  if (is_text && !child.next_sibling()) {
    return child.value();
  }
  throw sheet::Error("Element \"" + std::string(QualifiedName()) +
                    "\" does not contain a single text node");
}

std::string_view XmlElement::QualifiedName() const {
  return node_.name();
}

std::string_view XmlElement::NamespaceUri() const {
  return ResolveNamespaceUri(node_, PrefixOf(node_.name()));
}

}  // namespace invoice
