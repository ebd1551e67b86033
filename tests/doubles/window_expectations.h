#pragma once

#include <array>
#include <string_view>

// What every window of the program must show right after start, stated once for the Linux and
// the Windows window alike: each control's place and size at 96 dots per inch, its text, its
// place in the tab order (0: no tab stop) and whether it starts enabled and shown.
struct ExpectedControl {
  std::string_view name;
  int left, top, width, height;
  std::string_view text;
  int tabOrder;
  bool enabled;
  bool visible;
};

// Labels may grow to fit a wider font than designed, so their width is the least expected.
inline constexpr std::array kExpectedControls{
    ExpectedControl{"lblCaminhoXML", 17, 30, 112, 17, "Caminho para XML", 0, true, true},
    ExpectedControl{"edtCaminhoXML", 139, 29, 368, 23, "", 6, false, true},
    ExpectedControl{"btnXML", 516, 28, 33, 25, "", 2, true, true},
    ExpectedControl{"lblCaminhoExcel", 53, 86, 57, 17, "Salvar em", 0, true, true},
    ExpectedControl{"edtCaminhoExcel", 139, 85, 368, 23, "", 4, false, true},
    ExpectedControl{"btnCaminhoExcel", 516, 84, 33, 25, "", 1, true, true},
    ExpectedControl{"rgModeloExcel", 164, 122, 280, 59, "Modo da Planilha ", 5, true, true},
    ExpectedControl{"btnExtrair", 232, 214, 129, 33, "&Extrair", 3, true, true},
    ExpectedControl{"pbBarraDeProgresso", 7, 256, 539, 19, "", 0, true, false},
    ExpectedControl{"Status", 0, 278, 556, 19, "", 0, true, true},
    ExpectedControl{"chkSubfolders", 164, 187, 240, 19, "Incluir &subpastas e arquivos .zip", 7,
                    true, true},
};

inline constexpr std::string_view kExpectedCaption = "Extrair Informações de XML";
inline constexpr int kExpectedClientWidth = 556;
inline constexpr int kExpectedClientHeight = 297;
inline constexpr std::string_view kExpectedStatusNotice = "Ferramenta Ainda em Desenvolvimento";
inline constexpr int kExpectedStatusSpaces = 62;
inline constexpr std::array<std::string_view, 3> kExpectedRadioItems{"Analitico", "Sintético",
                                                                     "Completo"};
// The tab order after a run, when the path fields are enabled too; the radio group stands for
// its items.
inline constexpr std::array<std::string_view, 7> kExpectedTabOrderAfterRun{
    "btnCaminhoExcel", "btnXML",        "btnExtrair",   "edtCaminhoExcel",
    "rgModeloExcel",   "edtCaminhoXML", "chkSubfolders"};
