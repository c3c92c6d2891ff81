#pragma once
// Base das janelas de parcelas de contas a pagar e a receber: o total de
// parcelas, o primeiro vencimento, o grupo do tipo de vencimento ("Todo dia" /
// "A cada"), o botão de lançar, o navegador e a grade das parcelas do título
// corrente.  Cada janela monta o que só ela tem entre montarTopo e montarGrade.
#include "Parcelas.h"
#include "mstMaster.h"

class DataSet;
class DBGrid;
class DBNavigator;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class JanelaParcelas : public TmstMaster {
    Q_OBJECT
public:
    QLineEdit *edtTotalParcelas;      // total de parcelas
    QLineEdit *edtPrimeiroVencimento; // "Primeiro Vencimento" (dd/mm/aaaa)
    QRadioButton *rbTodoDia;          // "Todo dia"
    QLineEdit *edtTodoDia;            // o dia do primeiro vencimento (só mostra)
    QRadioButton *rbCadaDia;          // "A cada"
    QLineEdit *edtCadaDia;            // o intervalo em dias
    DBNavigator *navParcelas;
    DBGrid *grdParcelas;

    void FormShow();

protected:
    JanelaParcelas(const QString &nome, const QString &titulo, DataSet &tabela, QWidget *parent);

    // Cria os campos e o grupo do vencimento; devolve a grade do grupo.
    QGridLayout *montarTopo(const QString &rotuloTotal, const QString &tituloVencimento);
    // Fecha o topo e cria o botão, o navegador e a grade das parcelas.
    QPushButton *montarGrade(const QString &textoBotao, const char *nomeBotao, const QString &tituloDocumento);
    // O pedido com o que é comum às duas janelas.
    PedidoParcelas pedidoComum() const;

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    DataSet &tabela;
    QVBoxLayout *raiz;
    QHBoxLayout *topo;
};
