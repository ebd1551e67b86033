#include "app/qt/label_fit.h"

#include <QLabel>

namespace app {

void FitLabel(QLabel& label, const QRect& place, int editLeft) {
  const QSize wanted = label.sizeHint();
  const LayoutRect fitted =
      FitLabelPlace({place.left(), place.top(), place.width(), place.height()}, wanted.width(),
                    wanted.height(), editLeft);
  const int width = fitted.width;
  label.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
  if (wanted.width() > width) {
    label.setToolTip(label.text());
    label.setText(label.fontMetrics().elidedText(label.text(), Qt::ElideRight, width));
  }
}

}  // namespace app
