#pragma once
// Janela de abertura: a figura do sistema com a descrição e a versão do
// programa.  Mostrada enquanto os módulos de dados são criados e, pelo menu
// "Sobre", modal até que o temporizador a feche (10 segundos) ou um clique na
// figura.  Na abertura, enquanto o banco de dados não responde, diz que o
// aguarda.
#include <QDialog>

class QLabel;
class QTimer;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    QLabel *imgSplash;
    QLabel *lblDescricao;
    QLabel *txtVersao;
    QLabel *lblEspera;
    QTimer *tmrClose;

    // O aviso de espera pelo banco de dados, em uso por outro programa.
    static QString TextoEsperaBanco();
    // Mostra `texto` sob a versão (vazio: nenhum aviso).
    void MostrarEspera(const QString &texto);

    // A figura da janela (também usada como ícone do programa).
    static QPixmap Figura(const QSize &tamanho);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
};
