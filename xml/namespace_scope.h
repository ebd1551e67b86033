#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xml {

// The namespace declarations in scope while a document's elements are walked in document order,
// with every URI interned: equal URIs get one id (exact, for attribute uniqueness) and URIs equal
// ignoring ASCII case one folded id (for lookups). Prefix views must outlive the walk; URIs are
// copied, and kept from document to document (the same few recur), so that ids stay the same.
// Every operation costs a constant, plus the URI's length when it is declared.
class NamespaceScope {
 public:
  NamespaceScope();

  // Forgets every declaration (and the URIs, when many have gathered); only the prefix "xml"
  // stays bound.
  void Reset();

  // Opens the scope of an element, before its declarations.
  void Open();

  // Declares prefix ("" for the default namespace) bound to uri in the innermost scope. Yields ""
  // or the reason why the declaration breaks the rules of XML namespaces: "xmlns" declared,
  // "xml" bound elsewhere, a reserved URI bound, or a prefix undeclared with "".
  std::string_view Declare(std::string_view prefix, std::string_view uri);

  // The id of a prefix that is not declared.
  static constexpr std::uint32_t kUndeclared = 0xFFFFFFFF;

  // The exact id of the URI bound to prefix; kNoNamespace for no default namespace; kUndeclared
  // for a prefix that is not declared ("xmlns" included).
  std::uint32_t Resolve(std::string_view prefix) const {
    return prefix.empty() ? defaultUri_ : ResolvePrefix(prefix);
  }

  // The folded id of an exact id; kNoNamespace stays kNoNamespace.
  std::uint32_t Folded(std::uint32_t exact) const { return foldedOf_[exact]; }

  // Closes the innermost scope; the declarations it shadowed are in scope again.
  void Close();

 private:
  struct Binding {
    std::string_view prefix;
    std::uint32_t uri;
    // For a prefix: 1 + the index of the binding it shadows, 0 for none. For the default
    // namespace: the URI id it shadows.
    std::uint32_t shadowed;
  };
  struct FoldedHash {
    std::size_t operator()(std::string_view text) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::uint32_t Intern(std::string_view uri);
  std::uint32_t ResolvePrefix(std::string_view prefix) const;

  // The interned URIs; a deque, so that the views of the maps stay valid as it grows.
  std::deque<std::string> uris_;
  std::unordered_map<std::string_view, std::uint32_t> exactIds_;
  std::unordered_map<std::string_view, std::uint32_t, FoldedHash, FoldedEqual> foldedIds_;
  std::vector<std::uint32_t> foldedOf_;
  std::vector<Binding> bindings_;
  std::vector<std::size_t> frames_;
  std::unordered_map<std::string_view, std::uint32_t> prefixes_;
  std::uint32_t defaultUri_ = 0;
  std::uint32_t xmlUri_ = 0;
};

}  // namespace xml
