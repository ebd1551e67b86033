#include "app/system_number_settings.h"

#include <QLocale>

namespace app {

sheet::NumberSettings SystemNumberSettings() {
  const QString separator = QLocale::system().decimalPoint();
  return {separator == QStringLiteral(",") ? ',' : '.'};
}

}  // namespace app
