/*
 * Holds the fixed texts and figures from which a corpus can be put together, and hands them out as
 * read-only spans. The tables are compile-time constants with static storage, so a span, or a text
 * taken from one, stays valid for the whole program and nothing has to be set up or freed. Callers
 * see the position and number of the entries, so adding, removing or reordering them changes what
 * a given index yields.
 */
#include "bench/catalogue.h"

#include <array>

namespace bench {
namespace {

// The values are positional and follow the fields of StateInfo. Rates are hundredths of a percent:
// 1800 is 18.00 %, and RJ, the one state here with a poverty-fund rate, has 20.00 % plus 2.00 %.
// The first two digits of each capital's code repeat the state code, as 3550308 does 35, so the
// two must be changed together. The postal prefix is text because a leading zero, as in 01, has to
// survive. The array takes its length from the entries, each of which must name its type for that
// to work.
constexpr std::array kStates{
    StateInfo{"SP", 35, 1800, 0, 3550308, "São Paulo", "01"},
    StateInfo{"MG", 31, 1800, 0, 3106200, "Belo Horizonte", "30"},
    StateInfo{"RJ", 33, 2000, 200, 3304557, "Rio de Janeiro", "20"},
    StateInfo{"BA", 29, 2050, 0, 2927408, "Salvador", "40"},
    StateInfo{"PR", 41, 1950, 0, 4106902, "Curitiba", "80"},
    StateInfo{"RS", 43, 1700, 0, 4314902, "Porto Alegre", "90"},
    StateInfo{"PE", 26, 2050, 0, 2611606, "Recife", "50"},
    StateInfo{"CE", 23, 2000, 0, 2304400, "Fortaleza", "60"},
    StateInfo{"PA", 15, 1900, 0, 1501402, "Belém", "66"},
    StateInfo{"SC", 42, 1700, 0, 4205407, "Florianópolis", "88"},
    StateInfo{"GO", 52, 1900, 0, 5208707, "Goiânia", "74"},
    StateInfo{"AM", 13, 2000, 0, 1302603, "Manaus", "69"},
    StateInfo{"ES", 32, 1700, 0, 3205309, "Vitória", "29"},
    StateInfo{"DF", 53, 2000, 0, 5300108, "Brasília", "70"},
};

// Prices are in cents, so 2490 is 24.90. The NCM is text of eight digits, since some begin with
// zero, and it does not identify a product: the detergent and the washing powder share 34022000.
// The last two flags are independent: petrol has tax substitution but no GTIN, rice the reverse.
// Everything sold by KG must keep its GTIN flag false; the fuels and the bricks have none either.
// One description contains a bare ampersand, which has to be escaped when written into XML.
constexpr std::array kProducts{
    ProductInfo{"ARROZ TIPO 1 5KG", "10063021", "UN", 2490, false, true},
    ProductInfo{"FEIJÃO CARIOCA 1KG", "07133319", "UN", 899, false, true},
    ProductInfo{"AÇÚCAR CRISTAL 2KG", "17019900", "UN", 949, false, true},
    ProductInfo{"CAFÉ TORRADO E MOÍDO 500G", "09012100", "UN", 1899, false, true},
    ProductInfo{"ÓLEO DE SOJA 900ML", "15079011", "UN", 789, false, true},
    ProductInfo{"LEITE UHT INTEGRAL 1L", "04012010", "UN", 549, false, true},
    ProductInfo{"PÃO FRANCÊS", "19059090", "KG", 1499, false, false},
    ProductInfo{"REFRIGERANTE COLA 2L", "22021000", "UN", 999, true, true},
    ProductInfo{"CERVEJA PILSEN LATA 350ML", "22030000", "UN", 399, true, true},
    ProductInfo{"ÁGUA MINERAL SEM GÁS 500ML", "22011000", "UN", 249, true, true},
    ProductInfo{"BISCOITO RECHEADO CHOCOLATE 140G", "19053100", "UN", 329, false, true},
    ProductInfo{"MACARRÃO ESPAGUETE 500G", "19021900", "UN", 459, false, true},
    ProductInfo{"DETERGENTE LÍQUIDO NEUTRO 500ML", "34022000", "UN", 259, false, true},
    ProductInfo{"SABÃO EM PÓ 1KG", "34022000", "UN", 1299, false, true},
    ProductInfo{"PAPEL HIGIÊNICO FOLHA DUPLA 12 ROLOS", "48181000", "UN", 2190, false, true},
    ProductInfo{"SHAMPOO 350ML", "33051000", "UN", 1590, true, true},
    ProductInfo{"CREME DENTAL 90G", "33061000", "UN", 499, true, true},
    ProductInfo{"DIPIRONA SÓDICA 500MG 10 COMPRIMIDOS", "30049099", "UN", 690, true, true},
    ProductInfo{"CARNE BOVINA ALCATRA", "02013000", "KG", 4990, false, false},
    ProductInfo{"FRANGO INTEIRO CONGELADO", "02071200", "KG", 1290, false, false},
    ProductInfo{"QUEIJO MUÇARELA FATIADO", "04061010", "KG", 4490, false, false},
    ProductInfo{"PRESUNTO COZIDO FATIADO", "16024900", "KG", 3290, false, false},
    ProductInfo{"BANANA PRATA", "08039000", "KG", 599, false, false},
    ProductInfo{"TOMATE ITALIANO", "07020000", "KG", 799, false, false},
    ProductInfo{"BATATA INGLESA", "07019000", "KG", 549, false, false},
    ProductInfo{"OVOS BRANCOS GRANDES DÚZIA", "04072100", "DZ", 1099, false, true},
    ProductInfo{"GASOLINA COMUM", "27101259", "L", 589, true, false},
    ProductInfo{"ÓLEO DIESEL S10", "27101921", "L", 609, true, false},
    ProductInfo{"PNEU 175/70 R13", "40111000", "UN", 32900, true, true},
    ProductInfo{"FILTRO DE ÓLEO", "84212300", "UN", 2990, true, true},
    ProductInfo{"PASTILHA DE FREIO DIANTEIRA", "68132000", "JG", 8990, true, true},
    ProductInfo{"CIMENTO CP II 50KG", "25232910", "SC", 3490, true, true},
    ProductInfo{"TIJOLO CERÂMICO 8 FUROS", "69041000", "MIL", 89000, false, false},
    ProductInfo{"TINTA ACRÍLICA FOSCA BRANCA 18L", "32091010", "UN", 28990, true, true},
    ProductInfo{"CANETA ESFEROGRÁFICA AZUL", "96081000", "UN", 150, false, true},
    ProductInfo{"CADERNO UNIVERSITÁRIO 10 MATÉRIAS", "48202000", "UN", 2490, false, true},
    ProductInfo{"CAMISETA ALGODÃO MANGA CURTA M", "61091000", "UN", 4990, false, true},
    ProductInfo{"CALÇA JEANS MASCULINA 42", "62034200", "UN", 12990, false, true},
    ProductInfo{"PARAFUSO SEXTAVADO 1/4 CX 100", "73181500", "CX", 3590, false, true},
    ProductInfo{"LÂMPADA LED BULBO 9W", "85395000", "UN", 1290, true, true},
    ProductInfo{"FARINHA DE TRIGO 1KG", "11010010", "UN", 549, false, true},
    ProductInfo{"SUCO DE LARANJA INTEGRAL 1L", "20091200", "UN", 899, false, true},
    ProductInfo{"IOGURTE NATURAL 170G", "04032000", "UN", 299, false, true},
    ProductInfo{"MARGARINA COM SAL 500G", "15171000", "UN", 789, false, true},
    ProductInfo{"SABONETE GLICERINA 90G", "34011190", "UN", 249, true, true},
    ProductInfo{"CHOCOLATE AO LEITE M&M 45G", "18069000", "UN", 599, false, true},
};

// The length is spelled out here and in the tables below, so it must change with the entries. One
// entry too many does not compile, but one too few does, leaving an empty text at the end that
// callers would receive like any other.
constexpr std::array<std::string_view, 12> kShopKinds{
    "Supermercado", "Padaria",      "Farmácia", "Auto Peças",
    "Comercial",    "Papelaria",    "Açougue",  "Mercearia",
    "Restaurante",  "Conveniência", "Drogaria", "Posto de Combustíveis",
};

// Kept apart from the shop kinds so that a caller can choose between the two sorts of company. An
// entry may be several words long.
constexpr std::array<std::string_view, 5> kIndustryKinds{
    "Distribuidora", "Indústria de Alimentos", "Atacadista", "Materiais de Construção",
    "Confecções",
};

// One entry holds a bare ampersand, which XML requires to be escaped. Accented letters take more
// than one byte in UTF-8, so the size of a text is not its number of letters.
constexpr std::array<std::string_view, 16> kNameCores{
    "São João",      "Boa Vista", "Irmãos Oliveira", "Santa Luzia", "Aparecida", "Silva & Filhos",
    "Três Corações", "Bom Preço", "Estrela do Sul",  "Pão Dourado", "Vitória",   "Ipê Amarelo",
    "Araújo",        "Conceição", "Nova Esperança",  "Paraíso",
};

// Each begins with its own space, so it is appended directly: São João followed by the first
// suffix reads São João Ltda.
constexpr std::array<std::string_view, 5> kNameSuffixes{" Ltda", " ME", " Eireli", " S.A.",
                                                        " Ltda - EPP"};

// Entries may contain digits and hyphens, as the last one does, so a street text is not letters
// alone.
constexpr std::array<std::string_view, 10> kStreets{
    "Rua das Flores",       "Avenida Brasil",       "Rua XV de Novembro", "Avenida Getúlio Vargas",
    "Rua Sete de Setembro", "Rua São Paulo",        "Avenida Paulista",   "Rua da Conceição",
    "Travessa do Comércio", "Rodovia BR-101 Km 12",
};

// Texts are not unique across tables: Boa Vista is also a name core.
constexpr std::array<std::string_view, 8> kDistricts{
    "Centro",    "Jardim América",      "Vila Nova",    "São Cristóvão",
    "Boa Vista", "Distrito Industrial", "Santa Mônica", "Bela Vista",
};

// Complete names, meant to be used whole, unlike company names, which come in parts.
constexpr std::array<std::string_view, 10> kPersonNames{
    "Maria da Silva",      "José Pereira",          "Ana Paula Souza", "João Batista Lima",
    "Francisca Gonçalves", "Antônio Carlos Rocha",  "Luíza Fernandes", "Paulo Roberto Dias",
    "Adriana Conceição",   "Marcos Vinícius Alves",
};

// Name and version share one text, and the versions vary in form, with two or three parts.
constexpr std::array<std::string_view, 5> kSoftwareNames{
    "PDV Caixa Rápido 3.2.1", "ERP Gestão Fiscal 5.4.0",  "NFC-e Fácil 2.0.7",
    "Emissor Próprio 4.00",   "Sistema Comercial 2024.1",
};

}  // namespace

// The array converts to a span that carries its length, so neither this function nor those below
// copy a table, and callers need no separate count.
std::span<const StateInfo> States() {
  return kStates;
}
std::span<const ProductInfo> Products() {
  return kProducts;
}
std::span<const std::string_view> ShopKinds() {
  return kShopKinds;
}
std::span<const std::string_view> IndustryKinds() {
  return kIndustryKinds;
}
std::span<const std::string_view> NameCores() {
  return kNameCores;
}
std::span<const std::string_view> NameSuffixes() {
  return kNameSuffixes;
}
std::span<const std::string_view> Streets() {
  return kStreets;
}
std::span<const std::string_view> Districts() {
  return kDistricts;
}
std::span<const std::string_view> PersonNames() {
  return kPersonNames;
}
std::span<const std::string_view> SoftwareNames() {
  return kSoftwareNames;
}

}  // namespace bench
