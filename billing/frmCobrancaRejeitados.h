#pragma once
// "Títulos Rejeitados": os recebimentos em aberto que o retorno do banco
// marcou com a ocorrência "03".  A janela passa todos eles para outra conta
// de crédito (para que uma remessa dessa conta, com "Remessa de Títulos
// Rejeitados", os envie) ou tira um título da lista.
//
// A lista é lida quando a janela aparece (tmrInicio) e depois de cada ação.
// Cada escrita leva o carimbo de usuário e hora e só muda um título que, no
// banco e dentro da transação, ainda está em aberto e rejeitado; a troca de
// conta é uma unidade: uma recusa do banco desfaz todas as trocas, e os
// títulos que já não cabem na lista ficam como estão e são nomeados.  A conta de destino é sempre a
// escolhida pelo usuário em edtContaCorrente, nunca a linha em que uma lista
// compartilhada esteja parada.
#include "db/DataSet.h"
#include "mstMaster.h"

class DBGrid;
class DBLookupCombo;
class QPushButton;
class QTimer;

class TfrmCobrancaRejeitados : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaRejeitados(QWidget *parent = nullptr);
    ~TfrmCobrancaRejeitados() override;

    // ID_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, CD_CREDITO,
    // VL_DOCUMENTO, DT_VENCIMENTO, TP_OCORRENCIA, DT_OCORRENCIA e
    // TX_CONTA_CREDITO (a conta bancária do ID_CONTA_CREDITO).
    DataSet tblRejeitados;

    DBGrid *grdRejeitados;
    DBLookupCombo *edtContaCorrente;   // valor: ID_PLANOCONTA da conta bancária
    QPushButton *Button1;              // "Trocar Conta de Crédito"
    QPushButton *Button2;              // "Desmarcar Rejeitado"
    QTimer *tmrInicio;

    // Primeiro tique do temporizador: carrega a lista.
    void tmrInicioTimer();
    // "Trocar Conta de Crédito": todos os títulos listados para a conta
    // escolhida, depois de confirmado.  Falso quando nada mudou.
    bool Button1Click();
    // "Desmarcar Rejeitado": o título corrente sai da lista, depois de
    // confirmado.  Falso quando nada mudou.
    bool Button2Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // "A1": the document of the list's current title (its key when it has none).
    QString documentoAtual();
};
