#pragma once
// Janela de progresso das operações longas: a mensagem (txtMensagem, por
// padrão "Aguarde, processando") sobre a barra (Gauge, de 0 a 100 por
// padrão).  Quem a usa define título, mensagem, máximo e posição e processa as
// mensagens da janela enquanto trabalha; ao fechar, ela se libera.
#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmGauge : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGauge(QWidget *parent = nullptr);

    QLabel *txtMensagem;
    QProgressBar *Gauge;

    void setMensagem(const QString &texto);
    QString mensagem() const;
    void setMaximo(int maximo);
    int maximo() const;
    void setPosicao(int posicao);
    int posicao() const;
    // Avança a barra (e, com texto, troca a mensagem).
    void Avancar(int passos = 1);
    void Avancar(const QString &texto, int passos = 1);

private:
    void atualizar();
};
