#include "app/core/window_layout.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

constexpr std::array kControls{
    ControlLayout{Control::lblCaminhoXML,
                  "lblCaminhoXML",
                  ControlKind::Label,
                  {17, 30, 112, 17},
                  "Caminho para XML",
                  {},
                  0,
                  true,
                  true,
                  Control::edtCaminhoXML},
    ControlLayout{Control::edtCaminhoXML,
                  "edtCaminhoXML",
                  ControlKind::Edit,
                  {139, 29, 368, 23},
                  {},
                  {},
                  6,
                  false,
                  true},
    ControlLayout{Control::btnXML,
                  "btnXML",
                  ControlKind::PictureButton,
                  {516, 28, 33, 25},
                  {},
                  "Escolher a pasta dos arquivos XML",
                  2,
                  true,
                  true},
    ControlLayout{Control::lblCaminhoExcel,
                  "lblCaminhoExcel",
                  ControlKind::Label,
                  {53, 86, 57, 17},
                  "Salvar em",
                  {},
                  0,
                  true,
                  true,
                  Control::edtCaminhoExcel},
    ControlLayout{Control::edtCaminhoExcel,
                  "edtCaminhoExcel",
                  ControlKind::Edit,
                  {139, 85, 368, 23},
                  {},
                  {},
                  4,
                  false,
                  true},
    ControlLayout{Control::btnCaminhoExcel,
                  "btnCaminhoExcel",
                  ControlKind::PictureButton,
                  {516, 84, 33, 25},
                  {},
                  "Escolher onde salvar o relatório",
                  1,
                  true,
                  true},
    ControlLayout{Control::rgModeloExcel,
                  "rgModeloExcel",
                  ControlKind::RadioGroup,
                  {164, 122, 280, 59},
                  "Modo da Planilha ",
                  {},
                  5,
                  true,
                  true},
    ControlLayout{Control::btnExtrair,
                  "btnExtrair",
                  ControlKind::PushButton,
                  {232, 214, 129, 33},
                  "&Extrair",
                  {},
                  3,
                  true,
                  true},
    ControlLayout{Control::pbBarraDeProgresso,
                  "pbBarraDeProgresso",
                  ControlKind::ProgressBar,
                  {7, 256, 539, 19},
                  {},
                  {},
                  0,
                  true,
                  false},
    ControlLayout{Control::Status,
                  "Status",
                  ControlKind::StatusBar,
                  {0, 278, 556, 19},
                  kStatusText,
                  {},
                  0,
                  true,
                  true},
    ControlLayout{Control::chkSubfolders,
                  "chkSubfolders",
                  ControlKind::CheckBox,
                  {164, 187, 240, 19},
                  "Incluir &subpastas e arquivos .zip",
                  "Lê também os arquivos XML das subpastas e os de dentro dos arquivos .zip, sem "
                  "extraí-los para o disco",
                  7,
                  true,
                  true},
};

// A window finds each control's handle at its place in the table.
constexpr bool InControlOrder() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (IndexOf(kControls[i].id) != i) {
      return false;
    }
  }
  return kControls.size() == kControlCount;
}
static_assert(InControlOrder());

constexpr std::array kRadioItems{
    RadioItemLayout{"rgModeloExcelAnalitico", "Analitico"},
    RadioItemLayout{"rgModeloExcelSintetico", "Sintético"},
    RadioItemLayout{"rgModeloExcelCompleto", "Completo"},
};

}  // namespace

LayoutRect FitLabelPlace(const LayoutRect& place, int textWidth, int textHeight, int editLeft) {
  const int rightLimit = editLeft - kLabelGap;
  const int width = std::min(std::max(textWidth, place.width), rightLimit - kLabelMargin);
  const int left = std::min(place.left, rightLimit - width);
  return {left, place.top, width, std::max(textHeight, place.height)};
}

std::span<const ControlLayout> WindowControls() {
  return kControls;
}

const ControlLayout& WindowControl(Control control) {
  return kControls[IndexOf(control)];
}

std::span<const RadioItemLayout> LayoutRadioItems() {
  return kRadioItems;
}

}  // namespace app
