/*
 * Builds a progress window with a wrapping message above a bar that runs from 0 to 100 by default.
 * The setters keep their input within range, then let the window repaint by processing pending
 * events other than user input, so a caller looping on long work shows progress while clicks wait.
 */
#include "frmGauge.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmGauge::TfrmGauge(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGauge"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Aguarde"));
    auto *layout = new QVBoxLayout(this);
    txtMensagem = new QLabel(QStringLiteral("Aguarde, processando"), this);
    txtMensagem->setObjectName(QStringLiteral("txtMensagem"));
    txtMensagem->setWordWrap(true);
    txtMensagem->setMinimumWidth(360);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: navy; }"));
    layout->addWidget(txtMensagem);
    layout->addWidget(Gauge);
    adjustSize();
}

void TfrmGauge::setMensagem(const QString &texto)
{
    txtMensagem->setText(texto);
    atualizar();
}

QString TfrmGauge::mensagem() const { return txtMensagem->text(); }

void TfrmGauge::setMaximo(int maximo)
{
    // A negative maximum becomes 0.
    Gauge->setMaximum(std::max(0, maximo));
    atualizar();
}

int TfrmGauge::maximo() const { return Gauge->maximum(); }

void TfrmGauge::setPosicao(int posicao)
{
    // Kept within the bar's range: with maximum 100, setPosicao(150) shows 100 and setPosicao(-5)
    // shows 0.
    Gauge->setValue(std::clamp(posicao, Gauge->minimum(), Gauge->maximum()));
    atualizar();
}

int TfrmGauge::posicao() const { return Gauge->value(); }

void TfrmGauge::Avancar(int passos)
{
    setPosicao(Gauge->value() + passos);
}

void TfrmGauge::Avancar(const QString &texto, int passos)
{
    // The text is set without atualizar, since setPosicao repaints once for both changes.
    txtMensagem->setText(texto);
    setPosicao(Gauge->value() + passos);
}

void TfrmGauge::atualizar()
{
    // a janela se redesenha enquanto o trabalho segue; cliques esperam
    if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
