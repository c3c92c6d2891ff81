#pragma once
// Movimento Bancário: as folhas diárias de uma conta bancária (ORV_BANCARIO)
// com dois saldos: o bancário, que conta os cheques próprios quando são
// compensados, e o disponível, que os conta quando são emitidos.  Os títulos
// entram no dia pela data de débito (pagamentos) e de crédito (recebimentos).
// Um pagamento ou uma transferência paga com cheque próprio conta uma vez só,
// pelo cheque.
//
// Quem abre (a janela principal) já escolheu a conta em tblContasBancarias e
// criou o primeiro dia.  A janela troca o SQL do plano de contas do
// dtmOrvanel e o devolve ao fechar.
#include "ListaCompartilhada.h"
#include "mstCadastro.h"
#include "DataNovaFolha.h"
#include "money/Currency.h"
#include "report/ReportModel.h"

#include <QDate>
#include <QList>
#include <memory>
#include <vector>

class DataPipeline;
class DataSet;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBRadioGroup;
class QAction;
class QGroupBox;
class QMenuBar;
class QPushButton;

class TmovBancario : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovBancario(QWidget *parent = nullptr);
    ~TmovBancario() override;

    QGroupBox *grpCabecalho;
    DBDateEdit *edtDataMovimento;
    DBCurrencyEdit *edtSaldoAnterior, *edtSaldoAtual, *edtDisponivelAnterior, *edtDisponivelAtual, *edtRecebimentos,
        *edtPagamentos, *edtTransferencias, *edtEmitidos, *edtCompensados;
    DBRadioGroup *rdgSituacao;

    QWidget *tabRecebimentos, *tabPagamentos, *tabTransferencias, *tabCheques;
    DBGrid *grdRecebimentos, *grdPagamentos, *grdTransferencias, *grdEmitidos, *grdCompensados;
    QPushButton *btnBaixarRecebimento, *btnAdicionarRecebimento, *btnRemoverRecebimento, *btnVisualizarRecebimento;
    QPushButton *btnBaixarPagamento, *btnAdicionarPagamento, *btnRemoverPagamento, *btnVisualizarPagamento;
    QPushButton *btnAdicionarTransferencia, *btnRemoverTransferencia;
    QPushButton *btnCheques;
    QPushButton *btnImprimir;

    QMenuBar *mnuPrincipal;
    QAction *mnuEncerrarMovimento, *mnuRecalcularSaldo, *mnuImprimirMovimento;

    // Refaz os totais e os dois saldos do dia corrente; a folha fica em edição.
    void CalcularMovimento();

    void BaixarPagamentos();
    void AdicionarRecebimento();
    void AdicionarPagamento();
    void RemoverRecebimento();
    void RemoverPagamento();
    void VisualizarRecebimento();
    void VisualizarPagamento();
    void AdicionarTransferencia();
    void RemoverTransferencia();
    void Cheques();

    void EncerrarMovimento();
    void RecalcularSaldo();
    void ImprimirMovimento();

    static Report LayoutMovimentoBancario();
    QList<DataPipeline *> PipelinesRelatorio();

    // O dia útil seguinte (sábados e domingos pulados).
    static QDate ProximoDiaUtil(const QDate &dia);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void btnNovoClick() override;
    void btnConfirmarClick() override;
    QString NomeRegistro() const override;
    void btnCancelarClick() override;

private:
    void atualizarEdicao();
    void atualizarCores();
    void GravarInclusao();
    void EditarDia();
    void AtualizarVisao(DataSet &visao);
    void AbrirTitulo(const QString &classe, DataSet &visao, bool novo, const QString &chave, DataSet &titulos);
    void Reabrir(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos);
    // The day being added becomes `data`: the account's balances at its start
    // and that day's lists (false when the balances could not be read).
    bool AbrirDia(const QDate &data);
    DataNovaFolha m_dataNovaFolha;

    QString m_sqlPlanoContas;
    bool m_planoContasAtivo = false, m_devolvido = false;
    std::vector<std::unique_ptr<DataPipeline>> m_pipelines;
    // the title lists this window narrows or points at one title, given back on closing
    std::vector<std::unique_ptr<ListaCompartilhada>> m_listas;
};
