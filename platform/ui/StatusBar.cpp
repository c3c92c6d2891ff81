/*
 * Keeps a list of sunken label panels in a QStatusBar, plus one separate stretching label for
 * simple mode. Every change of count or mode goes through arrange(), which shows either the panels
 * or the simple label, never both.
 */
#include "ui/StatusBar.h"

#include <QLabel>

namespace {
QLabel *newPanel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(3, 0, 3, 0);
    return l;
}
}

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent), m_simpleLabel(newPanel(this))
{
    setSizeGripEnabled(false);
    addWidget(m_simpleLabel, 1);
    m_simpleLabel->hide();
}

void StatusBar::setPanelCount(int count)
{
    // A negative count is treated as zero, which deletes every panel.
    count = std::max(0, count);
    while (m_panels.size() > count) delete m_panels.takeLast();
    while (m_panels.size() < count) {
        QLabel *l = newPanel(this);
        m_panels << l;
        addWidget(l);
    }
    arrange();
}

void StatusBar::arrange()
{
    // take every panel out first, then put them back in order: the last one
    // stretches; only then their visibility (a removal hides a panel)
    for (QLabel *l : std::as_const(m_panels)) removeWidget(l);
    // With three panels, indexes 0 and 1 get stretch 0 and index 2 gets stretch 1.
    for (int i = 0; i < m_panels.size(); ++i) addWidget(m_panels[i], i == m_panels.size() - 1 ? 1 : 0);
    for (QLabel *l : std::as_const(m_panels)) l->setVisible(!m_simple);
    m_simpleLabel->setVisible(m_simple);
}

void StatusBar::setPanelWidth(int index, int width)
{
    QLabel *l = panel(index);
    if (!l) return;
    l->setMinimumWidth(width);
    // Only the last panel keeps an open maximum, so it can still take the room left; every other
    // panel is fixed at exactly `width`.
    l->setMaximumWidth(index == m_panels.size() - 1 ? QWIDGETSIZE_MAX : width);
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *l = panel(index)) l->setText(text);
}

QString StatusBar::panelText(int index) const
{
    const QLabel *l = panel(index);
    return l ? l->text() : QString();
}

void StatusBar::setSimplePanel(bool on)
{
    m_simple = on;
    arrange();
}

void StatusBar::setSimpleText(const QString &text)
{
    m_simpleLabel->setText(text);
}

QString StatusBar::simpleText() const
{
    return m_simpleLabel->text();
}
