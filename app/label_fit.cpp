#include "app/label_fit.h"

#include <algorithm>

#include <QLabel>

namespace app {

void FitLabel(QLabel& label, const QRect& place, int editLeft) {
  const int rightLimit = editLeft - kLabelGap;
  const QSize wanted = label.sizeHint().expandedTo(place.size());
  const int width = std::min(wanted.width(), rightLimit - kLabelMargin);
  const int left = std::min(place.left(), rightLimit - width);
  label.setGeometry(left, place.top(), width, wanted.height());
  if (wanted.width() > width) {
    label.setToolTip(label.text());
    label.setText(label.fontMetrics().elidedText(label.text(), Qt::ElideRight, width));
  }
}

}  // namespace app
