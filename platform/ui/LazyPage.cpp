#include "LazyPage.h"

#include <QLayout>
#include <QTabWidget>
#include <QWidget>

LazyPage::LazyPage(QTabWidget *tabs, QWidget *page, std::function<void()> build)
    : QObject(page), m_tabs(tabs), m_page(page), m_build(std::move(build))
{
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_tabs && m_tabs->currentWidget() == m_page) ensure();
    });
}

void LazyPage::ensure()
{
    if (m_built || !m_page) return;
    // marked first: a builder that reaches code asking for its own page
    // does not build it twice
    m_built = true;
    m_build();
    if (!m_page->isVisible()) return;
    // a child made under a visible parent waits hidden until the layout's
    // queued call shows it; one hidden on purpose stays hidden
    for (QWidget *w : m_page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) && !w->isWindow()) w->show();
    if (QLayout *l = m_page->layout()) l->activate();
}
