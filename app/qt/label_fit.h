#pragma once

#include "app/core/window_layout.h"

class QLabel;
class QRect;

namespace app {

// Places label at its designed place, grown to fit its text when the font is wider than designed:
// first to the right up to kLabelGap before editLeft, then to the left down to kLabelMargin. A text
// that still does not fit is elided and shown whole in the tooltip.
void FitLabel(QLabel& label, const QRect& place, int editLeft);

}  // namespace app
