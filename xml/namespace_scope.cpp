#include "xml/namespace_scope.h"

#include "base/ascii.h"
#include "xml/namespace.h"
#include "xml/reused_container.h"

namespace xml {
namespace {

constexpr std::string_view kXmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

constexpr std::string_view kXmlnsDeclaredReason =
    "O prefixo \"xmlns\" é reservado e não pode ser declarado.";
constexpr std::string_view kXmlReboundReason =
    "O prefixo \"xml\" é reservado e só pode ser associado ao seu próprio namespace.";
constexpr std::string_view kReservedUriReason =
    "Um namespace reservado (xml ou xmlns) não pode ser associado a outro prefixo.";
constexpr std::string_view kUndeclaredPrefixReason =
    "Um prefixo de namespace não pode ser desassociado com um valor vazio.";

// Beyond this many interned URIs, the next document starts afresh.
constexpr std::size_t kKeptUris = 64;

}  // namespace

std::size_t NamespaceScope::FoldedHash::operator()(std::string_view text) const {
  // FNV-1a over the folded bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : text) {
    hash = (hash ^ static_cast<unsigned char>(base::AsciiLower(c))) * 1099511628211ull;
  }
  return hash;
}

bool NamespaceScope::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return base::EqualsIgnoringAsciiCase(a, b);
}

NamespaceScope::NamespaceScope() {
  Reset();
}

void NamespaceScope::Reset() {
  bindings_.clear();
  frames_.clear();
  defaultUri_ = kNoNamespace;
  ClearForReuse(prefixes_);
  if (!foldedOf_.empty() && exactIds_.size() <= kKeptUris) {
    return;
  }
  ClearForReuse(exactIds_);
  ClearForReuse(foldedIds_);
  uris_.clear();
  foldedOf_.assign(1, kNoNamespace);
  xmlUri_ = Intern(kXmlNamespaceUri);
}

std::uint32_t NamespaceScope::Intern(std::string_view uri) {
  if (uri.empty()) {
    return kNoNamespace;
  }
  if (const auto found = exactIds_.find(uri); found != exactIds_.end()) {
    return found->second;
  }
  const std::string_view kept = uris_.emplace_back(uri);
  const auto id = static_cast<std::uint32_t>(foldedOf_.size());
  exactIds_.emplace(kept, id);
  foldedOf_.push_back(foldedIds_.try_emplace(kept, id).first->second);
  return id;
}

void NamespaceScope::Open() {
  frames_.push_back(bindings_.size());
}

std::string_view NamespaceScope::Declare(std::string_view prefix, std::string_view uri) {
  if (prefix == "xmlns") {
    return kXmlnsDeclaredReason;
  }
  const bool xmlUri = uri == kXmlNamespaceUri;
  if (prefix == "xml") {
    return xmlUri ? std::string_view() : kXmlReboundReason;
  }
  if (xmlUri || uri == kXmlnsNamespaceUri) {
    return kReservedUriReason;
  }
  if (prefix.empty()) {
    bindings_.push_back({prefix, Intern(uri), defaultUri_});
    defaultUri_ = bindings_.back().uri;
    return {};
  }
  if (uri.empty()) {
    return kUndeclaredPrefixReason;
  }
  std::uint32_t& current = prefixes_[prefix];
  bindings_.push_back({prefix, Intern(uri), current});
  current = static_cast<std::uint32_t>(bindings_.size());
  return {};
}

std::uint32_t NamespaceScope::ResolvePrefix(std::string_view prefix) const {
  if (prefix == "xml") {
    return xmlUri_;
  }
  const auto found = prefixes_.find(prefix);
  if (found == prefixes_.end() || found->second == 0) {
    return kUndeclared;
  }
  return bindings_[found->second - 1].uri;
}

void NamespaceScope::Close() {
  const std::size_t begin = frames_.back();
  frames_.pop_back();
  while (bindings_.size() > begin) {
    const Binding& binding = bindings_.back();
    if (binding.prefix.empty()) {
      defaultUri_ = binding.shadowed;
    } else {
      prefixes_[binding.prefix] = binding.shadowed;
    }
    bindings_.pop_back();
  }
}

}  // namespace xml
