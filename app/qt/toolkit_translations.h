#pragma once

class QCoreApplication;

namespace app {

// Installs the toolkit's own Portuguese (Brazil) texts (standard buttons, file dialogs, their
// questions) on application, whatever the system language; false when they are not installed,
// and the toolkit then keeps its English texts.
bool LoadToolkitTranslations(QCoreApplication& application);

}  // namespace app
