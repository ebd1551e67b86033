#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace app {

// What a control of the main window is, whatever toolkit draws it.
enum class ControlKind {
  Label,
  Edit,
  PictureButton,
  RadioGroup,
  PushButton,
  CheckBox,
  ProgressBar,
  StatusBar,
};

// Each control of the main window, named as the window names it, in the order of its layout
// table: a window keeps its handles in that order.
enum class Control : int {
  lblCaminhoXML,
  edtCaminhoXML,
  btnXML,
  lblCaminhoExcel,
  edtCaminhoExcel,
  btnCaminhoExcel,
  rgModeloExcel,
  btnExtrair,
  pbBarraDeProgresso,
  Status,
  // Whether the run reads the folder's subfolders and ZIP archives too; unticked at start.
  chkSubfolders,
};
inline constexpr std::size_t kControlCount = 11;

// The control's place in the layout table, from 0.
constexpr std::size_t IndexOf(Control control) {
  return static_cast<std::size_t>(control);
}

// A place and size in pixels at 96 dots per inch, within the window's client area.
struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// One control of the main window as both windows build it.
struct ControlLayout {
  Control id;
  std::string_view name;
  ControlKind kind;
  LayoutRect place;
  // The label's, title's or button's text; "&" marks the accelerator's letter. Empty for none.
  std::string_view text;
  // The hint shown over a picture button or a check box; empty for none.
  std::string_view hint;
  // Position in the keyboard's tab order, from 1; 0 for a control that is no tab stop.
  int tabOrder;
  bool initiallyEnabled;
  bool initiallyVisible;
  // For a label, the edit box it names, which its place is fitted against; nullopt otherwise.
  std::optional<Control> labelFor = std::nullopt;
};

// One item of the radio group, in the group's order; item 0 is selected at start and after
// every run.
struct RadioItemLayout {
  std::string_view name;
  std::string_view text;
};

// A font by family and character height in pixels at 96 dots per inch.
struct FontLayout {
  std::string_view family;
  int pixelHeight;
};

inline constexpr std::string_view kWindowName = "FPrincipal";
inline constexpr std::string_view kWindowCaption = "Extrair Informações de XML";
inline constexpr int kClientWidth = 556;
inline constexpr int kClientHeight = 297;
// The status bar's one panel: 62 spaces, then the notice; it never changes.
inline constexpr std::string_view kStatusText =
    "                                                              "
    "Ferramenta Ainda em Desenvolvimento";
// The font of every control but the labels and the status bar, which has the system's own.
inline constexpr FontLayout kWindowFont{"Tahoma", 11};
inline constexpr FontLayout kLabelFont{"Segoe UI", 13};
// Alt with this letter clicks the extract button.
inline constexpr char kExtractAccelerator = 'E';

// Space kept between a label and the edit box it names.
inline constexpr int kLabelGap = 6;
// The left edge no label passes.
inline constexpr int kLabelMargin = 4;

// The place of a label whose text needs textWidth × textHeight: its designed place while the
// text fits, grown first to the right up to kLabelGap before editLeft, then to the left down to
// kLabelMargin; a text wider than that gets that widest place (and must be elided).
LayoutRect FitLabelPlace(const LayoutRect& place, int textWidth, int textHeight, int editLeft);

// Every control of the main window, in the order of Control.
std::span<const ControlLayout> WindowControls();

// The layout of one control.
const ControlLayout& WindowControl(Control control);

// The items of the layout radio group, in the order of the layouts they choose: analytic,
// synthetic, complete.
std::span<const RadioItemLayout> LayoutRadioItems();

}  // namespace app
