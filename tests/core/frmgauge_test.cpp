// The progress window.
#include "frmGauge.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(TfrmGauge, ShowsProgressAndFreesItselfWhenClosed)
{
    // The QPointer turns null once the widget is deleted, which is how the last check sees it free
    // itself.
    QPointer<TfrmGauge> g = new TfrmGauge;
    EXPECT_EQ(g->txtMensagem->text(), "Aguarde, processando");
    EXPECT_TRUE(g->txtMensagem->wordWrap());
    EXPECT_EQ(g->Gauge->minimum(), 0);
    EXPECT_EQ(g->Gauge->maximum(), 100);

    g->setWindowTitle("Importação de Pagamentos");
    g->setMensagem("Importando Pagamentos");
    g->setMaximo(3);
    g->show();
    g->Avancar("15/03/2024 - ALUGUEL");
    g->Avancar();
    EXPECT_EQ(g->posicao(), 2);
    EXPECT_EQ(g->mensagem(), "15/03/2024 - ALUGUEL");
    // Starting from 2, a step of 5 would reach 7; the position stops at the maximum of 3.
    g->Avancar(5);
    EXPECT_EQ(g->posicao(), 3) << "never past the maximum";

    g->close();
    // The window is deleted by a deferred-delete event, so those events are flushed here before
    // the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
}
