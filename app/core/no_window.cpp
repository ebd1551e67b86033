#include "app/core/main_view.h"

namespace app {
namespace {

class AbsentWindow final : public WindowView {
 public:
  void SetCaminhoXML(const std::string&) override {}
  void SetCaminhoExcel(const std::string&) override {}
  void PHabilitaCampos(bool) override {}
  bool OpenWithShell(const std::string&) override { return false; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseSaveFile(const SaveDialogOptions&) override {
    return std::nullopt;
  }
};

}  // namespace

WindowView& NoWindow() {
  // It holds no state, so every run without a window may share it.
  static AbsentWindow window;
  return window;
}

}  // namespace app
