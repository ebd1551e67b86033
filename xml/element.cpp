#include "xml/element.h"

#include <algorithm>
#include <new>
#include <string>

#include "base/error.h"
#include "xml/namespace.h"

namespace xml {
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
bool NameMatches(const char* qualifiedName, std::string_view name) {
  if (Equals(qualifiedName, name)) {
    return true;
  }
  for (const char* c = qualifiedName; *c != '\0'; ++c) {
    if (*c == ':') {
      return Equals(c + 1, name);
    }
  }
  return false;
}

}  // namespace

XmlElement XmlElement::HandleOfChild(pugi::xml_node child) const {
  return XmlElement(child, namespaces_, namespaces_->NamespaceOf(child, namespaceId_));
}

XmlElement XmlElement::MatchingHandle(pugi::xml_node child, std::string_view name) const {
  // Names first: most siblings fail there, and processing instructions have names too.
  if (!NameMatches(child.name(), name) || child.type() != pugi::node_element) {
    return {};
  }
  // The child's namespace is looked up, never resolved: a constant cost per candidate however
  // many declarations and however long the URIs are.
  const XmlElement candidate = HandleOfChild(child);
  if (namespaceId_ == kNoNamespace || candidate.namespaceId_ == namespaceId_) {
    return candidate;
  }
  return {};
}

XmlElement XmlElement::FirstMatchingChild(std::string_view name) const {
  XmlElement found;
  for (pugi::xml_node child = node_.first_child(); child && !found; child = child.next_sibling()) {
    found = MatchingHandle(child, name);
  }
  return found;
}

XmlElement XmlElement::ChildByName(std::string_view name) {
  if (Empty()) {
    return {};
  }
  if (const XmlElement found = FirstMatchingChild(name)) {
    return found;
  }
  // The parent's prefix puts the new element in the parent's namespace, so that a second lookup
  // of the same name finds it. It exists only in the in-memory tree.
  const std::string_view prefix = PrefixOf(node_.name());
  std::string qualifiedName;
  if (!prefix.empty()) {
    qualifiedName.append(prefix).push_back(':');
  }
  qualifiedName.append(name);
  const pugi::xml_node created = node_.append_child(qualifiedName.c_str());
  if (!created) {
    throw std::bad_alloc();
  }
  return XmlElement(created, namespaces_, namespaceId_);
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
      if (!found[i].Empty() || !NameMatches(child.name(), names[i])) {
        continue;
      }
      const XmlElement candidate = HandleOfChild(child);
      if (namespaceId_ == kNoNamespace || candidate.namespaceId_ == namespaceId_) {
        found[i] = candidate;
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
  return Empty() ? XmlElement() : FirstMatchingChild(name);
}

std::vector<XmlElement> XmlElement::FindChildrenByName(std::string_view name) const {
  std::vector<XmlElement> found;
  if (Empty()) {
    return found;
  }
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    if (const XmlElement match = MatchingHandle(child, name)) {
      found.push_back(match);
    }
  }
  return found;
}

std::string_view XmlElement::Text() const {
  // The element's first text, when it comes before any other child, is held as its value.
  const char* const embeddedText = node_.value();
  const pugi::xml_node child = node_.first_child();
  if (*embeddedText != '\0' && !child) {
    return embeddedText;
  }
  if (!child && *embeddedText == '\0') {
    return {};
  }
  if (*embeddedText != '\0') {
    throw base::Error("Element \"" + std::string(QualifiedName()) +
                      "\" does not contain a single text node");
  }
  const bool isText = child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata;
  if (isText && !child.next_sibling()) {
    return child.value();
  }
  throw base::Error("Element \"" + std::string(QualifiedName()) +
                    "\" does not contain a single text node");
}

std::string_view XmlElement::QualifiedName() const {
  return node_.name();
}

std::string_view XmlElement::NamespaceUri() const {
  return ResolveNamespaceUri(node_, PrefixOf(node_.name()));
}

}  // namespace xml
