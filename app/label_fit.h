#pragma once

class QLabel;
class QRect;

namespace app {

// Space kept between a label and the edit box it names.
inline constexpr int kLabelGap = 6;
// The left edge no label passes.
inline constexpr int kLabelMargin = 4;

// Places label at its designed place, grown to fit its text when the font is wider than designed:
// first to the right up to kLabelGap before editLeft, then to the left down to kLabelMargin. A text
// that still does not fit is elided and shown whole in the tooltip.
void FitLabel(QLabel& label, const QRect& place, int editLeft);

}  // namespace app
