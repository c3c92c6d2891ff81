#pragma once
// Status bar of panels numbered from 0, each a sunken text box; the last one
// takes the room left.  In simple mode it shows one text across the bar.
#include <QStatusBar>

class QLabel;

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    void setPanelCount(int count);
    int panelCount() const { return int(m_panels.size()); }
    void setPanelWidth(int index, int width);
    // Text of a panel; writing to a panel that does not exist is ignored.
    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    QLabel *panel(int index) const { return m_panels.value(index); }

    void setSimplePanel(bool on);
    bool simplePanel() const { return m_simple; }
    void setSimpleText(const QString &text);
    QString simpleText() const;

private:
    void arrange();

    QList<QLabel *> m_panels;
    QLabel *m_simpleLabel;
    bool m_simple = false;
};
