// Qt's own texts (the file and folder dialogs, the standard buttons, the
// edit fields' menus) in Polish, from the translations Qt installs.
#pragma once

class QCoreApplication;
class QTranslator;

namespace qel::shell::startup {

// Installs Qt's Polish catalogue into `app`, which owns it; null when the
// catalogue is not installed (the texts stay in English).
QTranslator* load_polish_translations(QCoreApplication& app);

}  // namespace qel::shell::startup
