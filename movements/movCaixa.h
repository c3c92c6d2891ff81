#pragma once
// Movimento de Caixa: as folhas diárias de uma conta de caixa (ORV_CAIXA),
// uma por dia, com o saldo anterior, os recebimentos, os pagamentos e as
// transferências do dia e o saldo atual.  A folha não guarda movimentos: os
// totais saem dos títulos e transferências que levam a conta do caixa (a sua
// conta do plano) e a data do dia.
//
// Quem abre (a janela principal) já escolheu a conta em tblContasCaixa e
// criou o primeiro dia; a janela trabalha sobre tblCaixa e as três visões do
// dia (tblCaixaRecebimentos, tblCaixaPagamentos, tblCaixaTransferencias).
//
// Toda ação de movimento termina em CalcularMovimento(): a folha fica em
// edição com os totais novos, e "Confirmar" os grava (a regra do dtmOrvanel
// leva o saldo à conta quando o dia é o mais recente dela).
#include "mstCadastro.h"
#include "DataNovaFolha.h"
#include "money/Currency.h"
#include "report/ReportModel.h"

#include <QDate>
#include <QList>
#include <memory>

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

class TmovCaixa : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovCaixa(QWidget *parent = nullptr);
    ~TmovCaixa() override;

    // Cabeçalho
    QGroupBox *grpCabecalho;
    DBDateEdit *edtDataCaixa;
    DBCurrencyEdit *edtSaldoAnterior, *edtRecebimentos, *edtPagamentos, *edtTransferencias, *edtSaldoAtual;
    DBRadioGroup *rdgSituacao;

    // Páginas de movimento
    QWidget *tabRecebimentos, *tabPagamentos, *tabTransferencias;
    DBGrid *grdRecebimentos, *grdPagamentos, *grdTransferencias;
    QPushButton *btnBaixarRecebimento, *btnAdicionarRecebimento, *btnRemoverRecebimento, *btnVisualizarRecebimento;
    QPushButton *btnBaixarPagamento, *btnAdicionarPagamento, *btnRemoverPagamento, *btnVisualizarPagamento;
    QPushButton *btnAdicionarTransferencia, *btnRemoverTransferencia;
    QPushButton *btnImprimir;

    QMenuBar *mnuPrincipal;
    QAction *mnuEncerrarMovimento, *mnuRecalcularSaldo, *mnuImprimirMovimento;

    // Refaz os totais do dia corrente a partir das três visões; a folha fica
    // em edição, sem gravar.  Cada visão é lida de novo, salvo a que já foi
    // relida depois do relógio de leitura `relidasDesde` (zero: todas).
    void CalcularMovimento(quint64 relidasDesde = 0);
    // Os totais de um dia aberto como estão agora no banco, gravados.
    void TotaisComoEstao(quint64 relidasDesde = 0);

    // Ações das páginas (os botões chamam estas).
    void BaixarRecebimentos();
    void BaixarPagamentos();
    void AdicionarRecebimento();
    void AdicionarPagamento();
    void RemoverRecebimento();
    void RemoverPagamento();
    void VisualizarRecebimento();
    void VisualizarPagamento();
    void AdicionarTransferencia();
    void RemoverTransferencia();

    // Menu "Opções" e "Impressão".
    void EncerrarMovimento();
    void RecalcularSaldo();
    void ImprimirMovimento();

    // O leiaute "Movimento de Caixa" e as fontes de dados que ele lê
    // ("Caixa", "CaixaPagamentos", "CaixaRecebimentos", "CaixaTransferencias").
    static Report LayoutMovimentoCaixa();
    QList<DataPipeline *> PipelinesRelatorio();

protected:
    void FormShow() override;
    void FormActivate() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    QString NomeRegistro() const override;
    void btnCancelarClick() override;

private:
    void atualizarEdicao();
    void atualizarCores();
    // Um dia ainda em inclusão é gravado e volta à edição antes de um
    // seletor ou de uma janela de títulos.
    void GravarInclusao();
    void EditarDia();
    void AtualizarVisao(DataSet &visao);
    void AbrirTitulo(const QString &classe, DataSet &visao, bool novo, const QString &chave, DataSet &titulos);
    void Reabrir(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos);
    QVariant ContaDoCaixa() const;
    // A folha em inclusão passa a ser do dia `data`: o saldo do início dele e
    // as listas do dia (falso quando o saldo não pôde ser lido).
    bool AbrirDia(const QDate &data);

    std::vector<std::unique_ptr<DataPipeline>> m_pipelines;
    DataNovaFolha m_dataNovaFolha;
    // Os totais que a abertura calculou (o relógio de leitura de então; zero
    // depois da primeira ativação): a ativação que vem com ela não os calcula
    // de novo (nem relê as visões), se o usuário não apertou tecla nem botão
    // desde então e nem a folha nem as visões foram relidas.
    quint64 m_movimentosDaAbertura = 0, m_leituraDaAbertura = 0;
};
