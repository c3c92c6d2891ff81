#pragma once
// Qt's own windows and buttons (print, page set-up, file and colour dialogs,
// the standard buttons "OK", "Cancelar", "Sim", "Não") speak Brazilian
// Portuguese: Qt's translations for pt_BR, from the folder Qt was installed
// with (Debian's qt6-translations-l10n package), are installed at start-up.
#include <QStringList>

// Installs the translations in the running application (once); the files
// that could not be loaded, empty when all were.
QStringList installQtTranslations();
