#include "mutations.h"

#include <array>
#include <random>
#include <string_view>

namespace xml_test {
namespace {

// std::mt19937 is fixed by the standard; its distributions are not, so draws are taken by hand.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : engine_() % bound; }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(N)];
  }

 private:
  std::mt19937 engine_;
};

// Insertions into text, in tags or anywhere; most break a rule, some are harmless.
constexpr std::array<std::string_view, 30> kInsertions = {"&",
                                                          "<",
                                                          "]]>",
                                                          "\"",
                                                          "'",
                                                          "&nbsp;",
                                                          "&amp;",
                                                          "&#1;",
                                                          "&#x41;",
                                                          "&#xD800;",
                                                          "&#;",
                                                          "&lt",
                                                          "--",
                                                          "<!-- - -->",
                                                          "<!-- -- -->",
                                                          "<?xml version=\"1.0\"?>",
                                                          "<?pi x?>",
                                                          "<?xml-stylesheet x?>",
                                                          "<![CDATA[x]]>",
                                                          "<![CDATA[",
                                                          " p:a=\"1\"",
                                                          " xmlns:p=\"\"",
                                                          " xmlns:p=\"urn:p\" p:a=\"1\" p:a=\"2\"",
                                                          " a=\"1\" a=\"2\"",
                                                          " xmlns=\"urn:x\"",
                                                          " xmlns:xml=\"urn:x\"",
                                                          "<p:e/>",
                                                          "</e>",
                                                          "<e>",
                                                          ">"};

// Insertions right after a "<" that opens a start or end tag: prefixes and bad names.
constexpr std::array<std::string_view, 6> kNameInsertions = {"p:", "1", "xmlns:", ":", "-", "a:b:"};

// Replacements for the document's XML declaration (or none); the last ones add a DOCTYPE.
constexpr std::array<std::string_view, 17> kDeclarations = {
    "<?xml version=\"1.1\"?>",
    "<?xml version=\"2.0\"?>",
    "<?xml version=\"1.x\"?>",
    "<?xml version='1.0' encoding='utf-8' ?>",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
    "<?xml version=\"1.0\" encoding=\"latin9\"?>",
    "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>",
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
    "<?xml version=\"1.0\" standalone=\"yes\"?>",
    "<?xml version=\"1.0\" standalone=\"maybe\"?>",
    "<?xml encoding=\"UTF-8\" version=\"1.0\"?>",
    "<?xml version=\"1.0\"encoding=\"UTF-8\"?>",
    "<?XML version=\"1.0\"?>",
    " <?xml version=\"1.0\"?>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->",
    "<!DOCTYPE nfeProc>",
    "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY nbsp \"&#160;\">]>",
};

std::size_t RandomTagStart(const std::string& document, Draw& draw) {
  for (int tries = 0; tries < 20; ++tries) {
    const std::size_t at = document.find('<', draw.Below(document.size()));
    if (at != std::string::npos && at + 1 < document.size() && document[at + 1] != '?' &&
        document[at + 1] != '!') {
      return at + 1;
    }
  }
  return 0;
}

Mutation MutateOnce(const std::string& document, Draw& draw) {
  std::string bytes = document;
  const std::size_t at = draw.Below(bytes.size() + 1);
  switch (draw.Below(7)) {
    case 0: {
      const std::size_t position = draw.Below(bytes.size());
      const auto byte = static_cast<char>(draw.Below(128));
      bytes[position] = byte;
      return {"byte " + std::to_string(static_cast<int>(byte)) + " at " + std::to_string(position),
              bytes};
    }
    case 1: {
      const std::size_t position = draw.Below(bytes.size());
      bytes[position] = static_cast<char>(bytes[position] ^ (1 << draw.Below(7)));
      return {"bit flipped at " + std::to_string(position), bytes};
    }
    case 2: {
      const std::size_t length = 1 + draw.Below(8);
      bytes.erase(std::min(at, bytes.size()), length);
      return {std::to_string(length) + " bytes deleted at " + std::to_string(at), bytes};
    }
    case 3: {
      const std::size_t tag = RandomTagStart(bytes, draw);
      const std::string_view insertion = draw.Pick(kNameInsertions);
      bytes.insert(tag, insertion);
      return {"\"" + std::string(insertion) + "\" in a tag name at " + std::to_string(tag), bytes};
    }
    case 4: {
      // Into a start tag, where attributes and declarations go.
      const std::size_t tag = RandomTagStart(bytes, draw);
      const std::size_t end = bytes.find_first_of(" />", tag);
      const std::string_view insertion = draw.Pick(kInsertions);
      const std::size_t position = end == std::string::npos ? tag : end;
      bytes.insert(position, insertion);
      return {"\"" + std::string(insertion) + "\" in a tag at " + std::to_string(position), bytes};
    }
    case 5: {
      const std::size_t end = bytes.starts_with("<?xml") ? bytes.find("?>") : std::string::npos;
      bytes.erase(0, end == std::string::npos ? 0 : end + 2);
      const std::string_view declaration = draw.Pick(kDeclarations);
      bytes.insert(0, declaration);
      if (declaration.find("<!DOCTYPE") == std::string_view::npos) {
        return {"declaration " + std::string(declaration), bytes};
      }
      // With a DOCTYPE, a reference to an entity that it may or may not declare, after a tag.
      const std::size_t tagEnd = bytes.find('>', declaration.size() + draw.Below(bytes.size()));
      const std::size_t position = tagEnd == std::string::npos ? bytes.size() : tagEnd + 1;
      bytes.insert(position, "&nbsp;");
      return {"declaration " + std::string(declaration) + " and \"&nbsp;\" at " +
                  std::to_string(position),
              bytes};
    }
    default: {
      const std::string_view insertion = draw.Pick(kInsertions);
      bytes.insert(at, insertion);
      return {"\"" + std::string(insertion) + "\" at " + std::to_string(at), bytes};
    }
  }
}

}  // namespace

std::vector<Mutation> Mutate(const std::string& document, std::uint32_t seed, int count) {
  Draw draw(seed);
  std::vector<Mutation> mutations;
  for (int i = 0; i < count; ++i) {
    mutations.push_back(MutateOnce(document, draw));
  }
  return mutations;
}

}  // namespace xml_test
