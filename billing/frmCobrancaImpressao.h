#pragma once
// Impressão de Cobrança: os recebimentos em aberto que têm número de
// documento (CD_CREDITO) viram boletos, formulários, carnês, recibos,
// duplicatas ou o comprovante de entrega.
//
// O menu mostra a janela para a seleção do usuário (TipoSelecao "S"); a
// janela de recebimentos e a cobrança telefônica a criam, preenchem os
// campos do pedido e chamam btnVisualizarClick sem mostrá-la:
//
//   TfrmCobrancaImpressao frm(this);
//   frm.TipoSelecao = "F"; frm.TipoDocumento = "C"; frm.IdRecebimento = id;
//   frm.btnVisualizarClick();
//
// O relatório sai do primeiro título: a conta de crédito dele diz se é
// recibo (conta de caixa) ou, pelo TP_COBRANCA da conta bancária, formulário,
// boleto ou carnê.  Os campos do banco (código de barras, linha digitável,
// nosso número) de cada linha vêm da conta bancária do próprio título e são
// conferidos antes da visualização: um título que não pode ter boleto
// impede a impressão, com a lista dos títulos recusados.
#include "mstMaster.h"
#include "CamposBoleto.h"
#include "Extenso.h"
#include "db/DataSet.h"
#include "report/ReportModel.h"
#include <QHash>
#include <QVariantMap>
#include <memory>

class CallbackPipeline;
class DataPipeline;
class DataSetPipeline;
class DBLookupCombo;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmCobrancaImpressao : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaImpressao(QWidget *parent = nullptr);
    ~TfrmCobrancaImpressao() override;

    // ---- pedido (preenchido por quem abre; tudo começa vazio ou zero) ----
    QString TipoSelecao;    // "F": IdRecebimento ou IdLancamento; "S": a seleção da janela
    QString TipoDocumento;  // "C": cobrança (pela conta); "D": duplicata
    QString TipoAcao;       // "I" ou vazio: imprimir
    int IdRecebimento = 0;
    int IdLancamento = 0;   // usado só com IdRecebimento 0
    QString TpLancamento;

    // ---- controles ----
    QCheckBox *chkClientes;
    DBLookupCombo *edtClientes;
    DBLookupCombo *edtContaCorrente;
    QCheckBox *chkCentrosCusto;
    DBLookupCombo *edtCentrosCusto;
    DBLookupCombo *edtFormaRecebimento;
    QLineEdit *edtDataInicial;
    QLineEdit *edtDataFinal;
    QCheckBox *chkContraApresentacao;
    QCheckBox *chkComprovante;
    QPushButton *btnVisualizar;

    DataSet qryCobranca;

    // "Visualizar": monta a consulta e imprime.
    void btnVisualizarClick();
    // Monta e abre a consulta, imprime e fecha a consulta.
    void MontarConsultaCobranca();
    // Escolhe e mostra o relatório da consulta aberta.
    void ImprimirCobranca();

    // A consulta como foi montada na última vez (texto e valores ligados).
    QString SqlConsulta() const { return qryCobranca.sql(); }

    // Os campos do banco de uma linha da consulta, da conta do próprio título.
    CamposBoleto CamposDaLinha(DataSet &linha);

    // Pipelines dos layouts: "Cobranca" (a consulta) e "ContasBancarias"
    // (a conta bancária do título da linha corrente).
    DataPipeline &pplCobranca();
    DataPipeline &pplContasBancarias();

protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
    // Mostra o layout.  Com guardarLayout, pela visualização do sistema (o
    // layout guardado com o nome do relatório, ou o embutido gravado na
    // primeira vez); sem, o layout embutido numa visualização simples.
    virtual void Exibir(Report &layout, bool guardarLayout);

private:
    void qryCobrancaCalcFields(DataSet &d);
    void criarCampos();
    void LerContas();
    QVariantMap ContaDoTitulo(const QVariant &idPlanoConta) const;
    QVariantMap Cliente(const QVariant &idCliente);
    bool ConferirBoletos();
    QString TitulosIncompletos(const QString &pedido, const QVariantMap &parametros);
    // Por que o pedido não tem nenhum título para imprimir: a conta e o
    // período escolhidos e os títulos do período em outras contas (seleção
    // da janela), ou a situação dos títulos pedidos (pedido de outra janela).
    QString MotivoSemCobrancas(const QString &pedido, const QVariantMap &parametros);
    void chkClientesClick();
    void chkCentrosCustoClick();
    void edtContaCorrenteEnter();
    void edtContaCorrenteExit();
    void edtCentrosCustoExit();
    bool eventFilter(QObject *o, QEvent *e) override;

    QHash<qint64, QVariantMap> m_contas;    // contas bancárias por ID_PLANOCONTA
    QHash<qint64, QVariantMap> m_clientes;  // dados do sacado por ID_CLIENTE
    DataSet m_centrosCusto;                 // todos os centros de custo, para TX_CENTROCUSTO
    DataSet m_contasBoleto;                 // as contas bancárias ativas (linhas do plano), para edtContaCorrente
    TExtenso m_extenso;
    std::unique_ptr<DataSetPipeline> m_pplCobranca;
    std::unique_ptr<CallbackPipeline> m_pplContasBancarias;
    bool m_inicializada = false;
    QString m_filtroContasCorrente;
    bool m_contasCorrenteFiltradas = false;
};
