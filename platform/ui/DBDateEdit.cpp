/*
 * Date box built on DBLineEdit: typed through a dd/MM/yyyy mask and shown from the field's date,
 * datetime or text value. A date can also be picked from a popup calendar opened by the trailing
 * button, F4 or Alt+Down. readText turns typed text into the value written back, keeping the old
 * time of day when the field held a valid datetime. m_calendar is set while a popup is open, which
 * stops a second one opening, and picked() clears it.
 */
#include "ui/DBDateEdit.h"

#include "db/DataSet.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {
// The calendar button's arrow, made once for the style that draws it: the
// style reads its standard icons from image files each time it is asked, and
// a window of titles holds a dozen date boxes (about a seventh of its
// building was spent decoding the same arrow).
QIcon calendarArrow(const QStyle *style)
{
    // QPointer turns null when its style is deleted, so a new style, even at the same address,
    // makes its own arrow.
    static QPointer<const QStyle> madeFor;
    static QIcon arrow;
    if (madeFor != style || arrow.isNull()) {
        arrow = style->standardIcon(QStyle::SP_ArrowDown);
        madeFor = style;
    }
    return arrow;
}
}

DBDateEdit::DBDateEdit(QWidget *parent) : DBLineEdit(parent)
{
    // Each 0 takes one digit, and blanks show as spaces.
    setInputMask(QStringLiteral("00/00/0000; "));
    QAction *open = addAction(calendarArrow(style()), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Calendário"));
    connect(open, &QAction::triggered, this, &DBDateEdit::showCalendar);
}

namespace {
// The width that shows "00/00/0000" whole beside the calendar button.
int wholeDateWidth(const QLineEdit &e)
{
    const QStyle *st = e.style();
    const int button = st->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &e) + 8;
    const QMargins m = e.textMargins();
    // The text width includes the margins set on the edit; sizeFromContents then adds the style's
    // frame around text and button.
    const int text = e.fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * 2 + m.left() + m.right() + 2;
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.lineWidth = st->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e);
    return st->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text + button, e.fontMetrics().height()), &e).width();
}
}

QSize DBDateEdit::minimumSizeHint() const
{
    QSize s = DBLineEdit::minimumSizeHint();
    // Only widens the base hint, never narrows it.
    s.setWidth(std::max(s.width(), wholeDateWidth(*this)));
    return s;
}

QSize DBDateEdit::sizeHint() const
{
    QSize s = DBLineEdit::sizeHint();
    s.setWidth(std::max(s.width(), wholeDateWidth(*this)));
    return s;
}

QDate DBDateEdit::date() const
{
    const QVariant v = value();
    // A datetime gives its date, and text is parsed as dd/MM/yyyy; both give an invalid date when
    // empty or unreadable.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    return v.toDate();
}

void DBDateEdit::setDate(const QDate &d)
{
    setValue(d.isValid() ? QVariant(d) : QVariant());
}

QString DBDateEdit::textForValue(bool) const
{
    const QDate d = date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool DBDateEdit::readText(const QString &text, QVariant *value) const
{
    bool empty = false;
    const std::optional<QDate> d = readTypedDate(text, &empty);
    // A cleared field writes null and counts as read.
    if (empty) {
        *value = QVariant();
        return true;
    }
    if (!d) return false;
    const QVariant old = this->value();
    // A datetime field at 14:30 keeps 14:30 on the new day; any other field gets a plain date.
    if (old.typeId() == QMetaType::QDateTime && old.toDateTime().isValid())
        *value = QDateTime(*d, old.toDateTime().time());
    else
        *value = *d;
    return true;
}

QString DBDateEdit::unreadableMessage(const QString &typed) const
{
    return typedDateFault(typed);
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    DBLineEdit::keyPressEvent(event);
}

void DBDateEdit::showCalendar()
{
    // Read-only edits open no calendar, and an open popup blocks a second one.
    if (QLineEdit::isReadOnly() || m_calendar) return;
    auto *popup = new QFrame(this, Qt::Popup);
    // Closing the popup also deletes it and its calendar.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setGridVisible(true);
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // An empty or unreadable field opens on today.
    m_calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DBDateEdit::picked);
    connect(m_calendar, &QCalendarWidget::activated, this, &DBDateEdit::picked);
    popup->adjustSize();
    // Places the popup directly under the edit.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    m_calendar->setFocus();
}

void DBDateEdit::picked(const QDate &d)
{
    // The popup is found through the calendar's parent before m_calendar is cleared.
    QWidget *popup = m_calendar ? m_calendar->parentWidget() : nullptr;
    m_calendar = nullptr;
    QVariant v;
    // Going through readText keeps a datetime field's time; reload and valueChanged follow only an
    // accepted write.
    if (readText(d.toString(QStringLiteral("dd/MM/yyyy")), &v) && link()->write(v)) {
        reload();
        emit valueChanged();
    }
    // Closing deletes the popup, and focus returns to the edit.
    if (popup) popup->close();
    setFocus();
}
