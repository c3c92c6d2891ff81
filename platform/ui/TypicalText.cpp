/*
 * Picks a sample string as wide as a field's usual contents. It is chosen from the Field's type,
 * size and name prefix, or from the name alone when the DataSet has no such field. A separate
 * helper widens a combo box or line edit so a given sample fits.
 */
#include "ui/TypicalText.h"
#include "db/DataSet.h"
#include "db/Field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

QString typicalText(const Field &field)
{
    if (field.isDate()) {
        // Only a QDateTime field whose display format has hours gets the time part; a QDate field
        // stays date only.
        const bool hora = field.type().id() == QMetaType::QDateTime && field.displayFormat().contains(QLatin1String("hh"));
        return hora ? QStringLiteral("00/00/0000 00:00") : QStringLiteral("00/00/0000");
    }
    if (field.isNumeric()) {
        if (field.name().startsWith(QLatin1String("PR_"))) return QStringLiteral("99,99");
        if (field.typedDecimals() > 0) return QStringLiteral("99.999,99");
        return QStringLiteral("9999");
    }
    if (!field.isText()) return QString();
    // A text field of size 0 is measured as the whole of TypicalName; size 8 gives its first 8
    // characters, and size 2 gives "WW".
    const int largura = field.size() > 0 ? field.size() : int(TypicalName.size());
    if (field.name().startsWith(QLatin1String("CD_")) || field.name().startsWith(QLatin1String("NR_")))
        return QString(std::min(largura, 10), u'0');
    if (largura <= 2) return QString(largura, u'W');
    return TypicalName.left(std::min<qsizetype>(largura, TypicalName.size()));
}

QString typicalText(const DataSet *dataSet, const QString &fieldName)
{
    if (fieldName.isEmpty()) return QString();
    if (const Field *f = dataSet ? dataSet->findField(fieldName) : nullptr) return typicalText(*f);
    const QString n = fieldName.toUpper();
    if (n.startsWith(QLatin1String("TX_"))) return TypicalName;
    if (n.startsWith(QLatin1String("CD_"))) return QString(10, u'0');
    if (n.startsWith(QLatin1String("DT_"))) return QStringLiteral("00/00/0000");
    if (n.startsWith(QLatin1String("VL_"))) return QStringLiteral("99.999,99");
    if (n.startsWith(QLatin1String("PR_"))) return QStringLiteral("99,99");
    return QString();
}

void makeRoomFor(QWidget *control, const QString &text)
{
    if (!control || text.isEmpty()) return;
    const QFontMetrics fm = control->fontMetrics();
    int need = 0;
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        need = combo->style()
                   ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(fm.horizontalAdvance(text), fm.height()), combo)
                   .width();
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        // the size hint holds seventeen x's inside the frame and margins
        need = fm.horizontalAdvance(text) + box->sizeHint().width() - 17 * fm.horizontalAdvance(u'x');
    } else {
        return;
    }
    // The control is only ever widened. The maximum is raised first so that the new minimum never
    // exceeds it.
    if (control->minimumWidth() >= need) return;
    if (control->maximumWidth() < need) control->setMaximumWidth(need);
    control->setMinimumWidth(need);
}
