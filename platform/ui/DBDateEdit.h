#pragma once
// Data-aware date picker: typed as "dd/mm/yyyy" (digits only, the slashes
// stand) or picked from a calendar (the button at the right, F4 or Alt+Down).
// Cleared, it writes an empty (NULL) date; a date still incomplete or not a
// real date (31/02/2027) is not written, and leaving it says so and keeps it.  On a column that keeps a time of day the time
// already there is kept.  Binding and write-back: ui/DataControl.h.
#include "ui/DBEdit.h"

#include <QDate>
#include <QPointer>

#include <QCalendarWidget>

class DBDateEdit : public DBLineEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    DataControlKind controlKind() const override { return DataControlKind::DateEdit; }

    // The date shown (null when empty).
    QDate date() const;
    void setDate(const QDate &date);
    void showCalendar();
    // The calendar while it is open (nullptr otherwise).
    QCalendarWidget *calendar() const { return m_calendar.data(); }
    // Never narrower than a whole date and the calendar button.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    QString textForValue(bool editing) const override;
    bool readText(const QString &text, QVariant *value) const override;
    QString unreadableMessage(const QString &typed) const override;
    void updateLimits() override {}
    void keyPressEvent(QKeyEvent *event) override;

private:
    void picked(const QDate &date);
    // the calendar of the open popup; cleared by Qt when the popup goes
    QPointer<QCalendarWidget> m_calendar;
};
