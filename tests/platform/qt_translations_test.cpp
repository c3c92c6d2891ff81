// Qt's own dialogs and buttons speak Brazilian Portuguese once the program
// installed Qt's translations.
#include "ui/QtTranslations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

// Every check below depends on Qt's translations, so anything but an empty list from
// installQtTranslations stops the test here.
TEST(QtTranslations, QtsOwnDialogsSpeakPortuguese)
{
    ASSERT_EQ(installQtTranslations(), QStringList()) << "Qt's translations are not installed (qt6-translations-l10n)";
    const struct {
        const char *context;
        const char *english;
        const char *portuguese;
    } texts[] = {
        {"QPrintDialog", "Print", "Imprimir"},
        {"QPrintDialog", "Print To File ...", "Imprimir para arquivo..."},
        {"QPageSetupWidget", "Portrait", "Retrato"},
        {"QFileDialog", "Look in:", "Procurar em:"},
        {"QColorDialog", "Select Color", "Selecionar cor"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
    };
    // Each text is looked up in the same context name Qt's own widgets pass to translate.
    for (const auto &t : texts)
        EXPECT_EQ(QCoreApplication::translate(t.context, t.english), QString::fromUtf8(t.portuguese))
            << t.context << " " << t.english;

    // the print dialog itself, as the report preview opens it
    QPrinter printer;
    // A real print dialog shows that the translations reach the widgets; findChildren gathers
    // every label and button text.
    QPrintDialog dialog(&printer);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Imprimir"));
    QStringList shown;
    for (const QLabel *l : dialog.findChildren<QLabel *>()) shown << l->text();
    for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) shown << b->text();
    // Requiring that "Cancel" is absent shows the button itself was translated, not merely joined
    // by a translated one.
    EXPECT_FALSE(shown.contains(QStringLiteral("Cancel"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Cancelar"))) << shown.join(u'|').toStdString();
}
