/*
 * Shows a fixed 500x300 frameless splash whose picture is painted in code, with the program's
 * description and version from TAppVerInfo filled in each time it is shown. The static Figura
 * draws the picture at any size, and here it fills the whole dialog. The three text labels let
 * mouse events pass through, so a click anywhere reaches the filter on the picture and closes the
 * window. tmrClose is given a 10-second interval but is not started here; when it fires it stops
 * itself and closes. MostrarEspera shows or hides a yellow waiting line.
 */
#include "frmSplash.h"
#include "AppVerInfo.h"
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TfrmSplash::TfrmSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Splash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(500, 300);
    setStyleSheet(QStringLiteral("QDialog { background: black; }"));

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(0, 0, 500, 300);
    // Drawn at the window's own size, so Figura's scale is exactly 1.
    imgSplash->setPixmap(Figura(size()));
    imgSplash->installEventFilter(this);

    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setGeometry(24, 196, 452, 30);
    lblDescricao->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));
    // Mouse-transparent labels let a click over the text land on imgSplash beneath, so the event
    // filter still closes the window.
    lblDescricao->setAttribute(Qt::WA_TransparentForMouseEvents);

    txtVersao = new QLabel(this);
    txtVersao->setObjectName(QStringLiteral("txtVersao"));
    txtVersao->setGeometry(24, 232, 452, 24);
    txtVersao->setStyleSheet(QStringLiteral("color: #c8d2e0; font-size: 13px;"));
    txtVersao->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblEspera = new QLabel(this);
    lblEspera->setObjectName(QStringLiteral("lblEspera"));
    lblEspera->setGeometry(24, 262, 452, 24);
    lblEspera->setStyleSheet(QStringLiteral("color: #f1c40f; font-size: 13px;"));
    lblEspera->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblEspera->hide();

    tmrClose = new QTimer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    tmrClose->setInterval(10000);
    connect(tmrClose, &QTimer::timeout, this, [this] {
        // Stopped first because a QTimer repeats by default and would keep firing while the window
        // is hidden.
        tmrClose->stop();
        close();
    });
}

QPixmap TfrmSplash::Figura(const QSize &tamanho)
{
    QPixmap p(tamanho);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, tamanho.width(), tamanho.height());
    fundo.setColorAt(0, QColor(0x0b, 0x1f, 0x3a));
    fundo.setColorAt(1, QColor(0x01, 0x06, 0x10));
    g.fillRect(p.rect(), fundo);
    // Every coordinate is laid out for a 300-pixel-high picture and multiplied by this factor: 300
    // gives 1, and a 32-pixel icon gives about 0.107.
    const qreal escala = tamanho.height() / 300.0;
    // três barras crescentes, como um gráfico de resultado
    g.setPen(Qt::NoPen);
    const QColor barras[] = {QColor(0x2e, 0x86, 0xc1), QColor(0x28, 0xb4, 0x63), QColor(0xf1, 0xc4, 0x0f)};
    for (int i = 0; i < 3; ++i) {
        // Bar heights are 40, 70 and 100 times the scale, and each bar's bottom sits at 150. For i
        // = 2 that puts the top at 50 and the left edge at 80.
        const qreal h = (40 + 30 * i) * escala;
        g.setBrush(barras[i]);
        g.drawRoundedRect(QRectF((28 + i * 26) * escala, 150 * escala - h, 18 * escala, h), 3 * escala, 3 * escala);
    }
    QFont f = g.font();
    f.setPixelSize(int(54 * escala));
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    // The text box starts at x = 120, just right of the last bar, which ends at 28 + 52 + 18 = 98.
    g.drawText(QRectF(120 * escala, 60 * escala, tamanho.width() - 130 * escala, 90 * escala),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVANEL"));
    g.end();
    return p;
}

QString TfrmSplash::TextoEsperaBanco()
{
    return QStringLiteral("Aguardando o banco de dados, em uso por outro programa...");
}

void TfrmSplash::MostrarEspera(const QString &texto)
{
    lblEspera->setText(texto);
    // An empty text hides the line, so passing an empty string clears the waiting notice.
    lblEspera->setVisible(!texto.isEmpty());
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    FormShow();
    // screen() can be null before the window has been placed, so the primary screen is used
    // instead; the dialog is centred on its available area.
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfrmSplash::FormShow()
{
    const TAppVerInfo versao;
    lblDescricao->setText(versao.FileDescription());
    txtVersao->setText(QStringLiteral("Versão %1").arg(versao.FileVersion()));
}

bool TfrmSplash::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on the picture closes the splash and is consumed.
    if (watched == imgSplash && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
