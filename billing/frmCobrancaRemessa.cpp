#include "frmCobrancaRemessa.h"
#include "ArquivoAoLado.h"
#include "db/Atalhos.h"
#include "ChavesCarimbos.h"
#include "EscritaGuardada.h"
#include "EscritoresRemessa.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString FiltroRemessaAtivas = QStringLiteral("TP_SITUACAO = 'A'");
const QString SemCobrancasRemessa = QStringLiteral("Não existem cobranças para envio de remessa.");
// Quantas linhas de problemas uma mensagem de recusa mostra.
constexpr int LinhasNaMensagem = 15;

// What a title held when the run read it and wrote it into the file, and
// must still hold when it is marked: the values in the file, the account,
// the remittance mark, the settlement and the stamp of its last save.
const QStringList ColunasConferidas = {
    QStringLiteral("CD_CREDITO"),      QStringLiteral("DT_VENCIMENTO"),    QStringLiteral("VL_DOCUMENTO"),
    QStringLiteral("PR_BOLETO_MULTA"), QStringLiteral("VL_BOLETO_MULTA"),  QStringLiteral("VL_BOLETO_JUROS"),
    QStringLiteral("VL_BOLETO_DESCONTO_FIXO"), QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("ID_CONTA_CREDITO"),
    QStringLiteral("ID_REMESSA"),      QStringLiteral("TP_SITUACAO"),      QStringLiteral("DT_RECEBIMENTO"),
    QStringLiteral("ID_USUARIO"),      QStringLiteral("DT_ATUALIZACAO"),
};

// What each title of a batch is marked against, beside its key; the rest
// of ColunasConferidas is the same for every title the run selected (its
// account, open and not settled) and is compared once for the batch.
const QStringList ColunasDoTitulo = {
    QStringLiteral("CD_CREDITO"),      QStringLiteral("DT_VENCIMENTO"),   QStringLiteral("VL_DOCUMENTO"),
    QStringLiteral("PR_BOLETO_MULTA"), QStringLiteral("VL_BOLETO_MULTA"), QStringLiteral("VL_BOLETO_JUROS"),
    QStringLiteral("VL_BOLETO_DESCONTO_FIXO"), QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("ID_REMESSA"),
    QStringLiteral("ID_USUARIO"),      QStringLiteral("DT_ATUALIZACAO"),
};

// The statement that marks a batch of `n` titles with one remittance: each
// title only while it holds what was read of it.  Its values: the remittance,
// the account read, then for each title its key and ColunasDoTitulo as read.
// The account's, situation's and settlement's conditions are written (+ 0,
// || '') so that the engine finds the rows through their keys alone, not
// also through those columns' indexes, which hold most of the table.
QString MarcasDoLote(int n)
{
    static QHash<int, QString> feitas;
    QString &sql = feitas[n];
    if (sql.isEmpty()) {
        QString titulo = QStringLiteral("(ID_RECEBIMENTO = ?");
        for (const QString &c : ColunasDoTitulo) titulo += QStringLiteral(" AND %1 IS NOT DISTINCT FROM ?").arg(c);
        titulo += u')';
        sql = QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = ? WHERE ID_CONTA_CREDITO + 0 = ? "
                             "AND TP_SITUACAO || '' = 'A' AND DT_RECEBIMENTO + 0 IS NULL AND (%1)")
                  .arg(QStringList(n, titulo).join(QStringLiteral(" OR ")));
    }
    return sql;
}

// Why a title no longer holds what the run read (`lido`, in the order of
// ColunasConferidas); empty while it does.  `atual` is empty for a title
// that is gone.
QString MudancaDoTitulo(const QVariantList &lido, const QVariantList &atual)
{
    if (atual.isEmpty()) return QStringLiteral("foi apagado por outro usuário");
    const auto coluna = [](const char *nome) { return ColunasConferidas.indexOf(QString::fromLatin1(nome)); };
    const QString situacao = atual.at(coluna("TP_SITUACAO")).toString().trimmed();
    if (situacao == QLatin1String("B") || situacao == QLatin1String("X") || !atual.at(coluna("DT_RECEBIMENTO")).isNull())
        return QStringLiteral("foi baixado ou cancelado por outro usuário");
    const int remessa = coluna("ID_REMESSA");
    if (!EscritaGuardada::MesmoValor(lido.at(remessa), atual.at(remessa)))
        return atual.at(remessa).isNull() ? QStringLiteral("foi tirado da sua remessa por outro usuário")
                                          : QStringLiteral("foi posto na remessa %1 por outro usuário")
                                                .arg(atual.at(remessa).toString());
    const int conta = coluna("ID_CONTA_CREDITO");
    if (!EscritaGuardada::MesmoValor(lido.at(conta), atual.at(conta)))
        return QStringLiteral("foi passado para outra conta por outro usuário");
    for (qsizetype i = 0; i < lido.size(); ++i)
        if (!EscritaGuardada::MesmoValor(lido.at(i), atual.at(i))) return QStringLiteral("foi alterado por outro usuário");
    return QString();
}

using Atalhos::campo;

using Atalhos::texto;

Currency valorDoCampo(DataSet &d, const char *nome)
{
    const QVariant v = campo(d, nome).value();
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

bool soDigitos(const QString &s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Uma lista de problemas, cortada para caber numa caixa de mensagem.
QString linhas(const QStringList &itens)
{
    QStringList r = itens.mid(0, LinhasNaMensagem);
    if (itens.size() > LinhasNaMensagem) r << QStringLiteral("... e mais %1.").arg(itens.size() - LinhasNaMensagem);
    return r.join(QStringLiteral("\r"));
}

}  // namespace

QString TfrmCobrancaRemessa::RecusaDoBanco(const ValoresTitulo &t)
{
    QStringList motivos;
    if (t.valor.cents() <= 0) motivos << QStringLiteral("valor %1").arg(t.valor.roundedToCents().toString(2));
    const bool fisica = t.PessoaFisica();
    const QString documento = (fisica ? t.cpf : t.cnpj).trimmed();
    const QString nome = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    if (documento.isEmpty())
        motivos << QStringLiteral("sem %1").arg(nome);
    else if (!(fisica ? ValidarCPF(documento) : ValidarCNPJ(documento)))
        motivos << QStringLiteral("%1 \"%2\" inválido").arg(nome, documento.left(20));
    return motivos.join(QStringLiteral(", "));
}

TfrmCobrancaRemessa::TfrmCobrancaRemessa(QWidget *parent) : TmstMaster(QStringLiteral("frmCobrancaRemessa"), parent)
{
    setWindowTitle(QStringLiteral("Envio de Arquivo de Remessa"));
    TdtmOrvanel &o = *dtmOrvanel;
    tblCobranca.setObjectName(QStringLiteral("tblCobranca"));
    tblCobranca.setConnection(&o.conexao());
    tblCobranca.setReadOnly(true);

    if (dtmSistema) {
        dtmSistema->tblEmpresa.open();
        dtmSistema->tblUsuarios.open();
    }
    for (DataSet *d : {&o.tblClientes, &o.tblContasCaixa, &o.tblContasBancarias, &o.tblCentrosCusto,
                       &o.tblConfiguracao})
        if (!d->isActive()) d->open();

    // só as linhas ativas enquanto a janela está aberta; o filtro de antes
    // volta quando ela fecha
    for (DataSet *d : {&o.tblClientes, &o.tblContasBancarias, &o.tblCentrosCusto}) {
        m_guardadas << ListaGuardada{d, d->isFiltered(), d->filterText()};
        d->setFilterText(FiltroRemessaAtivas);
        d->setFiltered(true);
    }

    montarTela();

    // a primeira conta bancária; o vencimento do primeiro dia do mês até hoje
    if (o.tblContasBancarias.first() && !o.tblContasBancarias.isEmpty())
        edtContaCorrente->setValue(campo(o.tblContasBancarias, "ID_CONTABANCARIA").value());
    const QDate hoje = Relogio::Hoje();
    edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtDataFinal->setDate(hoje);
}

TfrmCobrancaRemessa::~TfrmCobrancaRemessa()
{
    for (const ListaGuardada &g : m_guardadas) {
        g.lista->setFilterText(g.filtro);
        g.lista->setFiltered(g.filtrada);
    }
}

void TfrmCobrancaRemessa::montarTela()
{
    TdtmOrvanel &o = *dtmOrvanel;
    resize(560, 520);
    auto *raiz = new QVBoxLayout(pnlCorpo);

    auto lookup = [](QWidget *dono, const char *nome, DataSet &lista, const char *chave, const char *textoCampo) {
        auto *c = new DBLookupCombo(dono);
        c->setObjectName(QString::fromLatin1(nome));
        c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(textoCampo));
        return c;
    };
    auto caixa = [](QWidget *dono, const char *nome, const QString &titulo) {
        auto *c = new QCheckBox(titulo, dono);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    auto grupo = [this](const QString &titulo) {
        auto *g = new QGroupBox(titulo, pnlCorpo);
        return g;
    };

    // clientes: "Todos" ou um cliente ativo
    grpClientes = grupo(QStringLiteral(" Clientes "));
    auto *lc = new QGridLayout(grpClientes);
    chkClientes = caixa(grpClientes, "chkClientes", QStringLiteral("Todos"));
    chkClientes->setChecked(true);
    edtClientes = lookup(grpClientes, "edtClientes", o.tblClientes, "ID_CLIENTE", "TX_NOME");
    lc->addWidget(chkClientes, 0, 0);
    lc->addWidget(new QLabel(QStringLiteral("Nome"), grpClientes), 0, 1);
    lc->addWidget(edtClientes, 0, 2);
    lc->setColumnStretch(2, 1);
    raiz->addWidget(grpClientes);

    grpContaCorrente = grupo(QStringLiteral(" Conta Bancária "));
    auto *lb = new QHBoxLayout(grpContaCorrente);
    edtContaCorrente = lookup(grpContaCorrente, "edtContaCorrente", o.tblContasBancarias, "ID_CONTABANCARIA",
                              "TX_DESCRICAO");
    lb->addWidget(new QLabel(QStringLiteral("Descrição"), grpContaCorrente));
    lb->addWidget(edtContaCorrente, 1);
    raiz->addWidget(grpContaCorrente);

    grpCentrosCusto = grupo(QStringLiteral(" Centros de Custo "));
    auto *lcc = new QHBoxLayout(grpCentrosCusto);
    chkCentrosCusto = caixa(grpCentrosCusto, "chkCentrosCusto", QStringLiteral("Todos"));
    chkCentrosCusto->setChecked(true);
    edtCentrosCusto = lookup(grpCentrosCusto, "edtCentrosCusto", o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
    lcc->addWidget(chkCentrosCusto);
    lcc->addWidget(edtCentrosCusto, 1);
    raiz->addWidget(grpCentrosCusto);

    auto datas = [](QGroupBox *g, DBDateEdit *&de, DBDateEdit *&ate, const char *nomeDe, const char *nomeAte) {
        auto *l = new QHBoxLayout(g);
        de = new DBDateEdit(g);
        de->setObjectName(QString::fromLatin1(nomeDe));
        ate = new DBDateEdit(g);
        ate->setObjectName(QString::fromLatin1(nomeAte));
        l->addWidget(de);
        l->addWidget(new QLabel(QStringLiteral("até"), g));
        l->addWidget(ate);
        l->addStretch();
    };
    auto *linhaDatas = new QHBoxLayout;
    grpVencimento = grupo(QStringLiteral(" Vencimento "));
    datas(grpVencimento, edtDataInicial, edtDataFinal, "edtDataInicial", "edtDataFinal");
    grpEmissao = grupo(QStringLiteral(" Emissão "));
    datas(grpEmissao, edtEmissaoInicial, edtEmissaoFinal, "edtEmissaoInicial", "edtEmissaoFinal");
    linhaDatas->addWidget(grpVencimento);
    linhaDatas->addWidget(grpEmissao);
    raiz->addLayout(linhaDatas);

    chkRejeitados = caixa(pnlCorpo, "chkRejeitados", QStringLiteral("Remessa de Títulos Rejeitados"));
    chkReenviar = caixa(pnlCorpo, "chkReenviar", QStringLiteral("Reenviar Títulos Remetidos"));
    raiz->addWidget(chkRejeitados);
    raiz->addWidget(chkReenviar);

    grpAvisos = grupo(QStringLiteral(" Avisos "));
    auto *la = new QVBoxLayout(grpAvisos);
    memSaida = new QPlainTextEdit(grpAvisos);
    memSaida->setObjectName(QStringLiteral("memSaida"));
    memSaida->setReadOnly(true);
    la->addWidget(memSaida);
    raiz->addWidget(grpAvisos, 1);

    grpProgresso = grupo(QStringLiteral(" Progresso "));
    auto *lp = new QVBoxLayout(grpProgresso);
    txtProgresso = new QLabel(grpProgresso);
    txtProgresso->setObjectName(QStringLiteral("txtProgresso"));
    ProgressBar = new QProgressBar(grpProgresso);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setVisible(false);
    lp->addWidget(txtProgresso);
    lp->addWidget(ProgressBar);
    raiz->addWidget(grpProgresso);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Button1 = new QPushButton(QStringLiteral("Salvar Arquivo"), pnlCorpo);
    Button1->setObjectName(QStringLiteral("Button1"));
    botoes->addWidget(Button1);
    raiz->addLayout(botoes);

    // entrar numa lista desmarca o seu "Todos"; cada clique num "Todos" limpa
    // a escolha da lista
    connect(edtClientes, &DBLookupCombo::entered, this, [this] { chkClientes->setChecked(false); });
    connect(edtCentrosCusto, &DBLookupCombo::entered, this, [this] { chkCentrosCusto->setChecked(false); });
    connect(chkClientes, &QCheckBox::clicked, this, [this] { edtClientes->clear(); });
    connect(chkCentrosCusto, &QCheckBox::clicked, this, [this] { edtCentrosCusto->clear(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TfrmCobrancaRemessa::habilitar(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(grpClientes), static_cast<QWidget *>(grpContaCorrente),
                       static_cast<QWidget *>(grpCentrosCusto), static_cast<QWidget *>(grpVencimento),
                       static_cast<QWidget *>(grpEmissao), static_cast<QWidget *>(chkRejeitados),
                       static_cast<QWidget *>(chkReenviar), static_cast<QWidget *>(Button1)})
        w->setEnabled(sim);
}

QVariant TfrmCobrancaRemessa::contaEscolhida() const { return edtContaCorrente->value(); }

bool TfrmCobrancaRemessa::lerData(DBDateEdit *edt, QDate *data)
{
    bool vazia = false;
    const std::optional<QDate> lida = readTypedDate(edt->text(), &vazia);
    *data = lida.value_or(QDate());
    if (vazia || lida) return true;
    Dialogs::warning(QStringLiteral("A data \"%1\" não é uma data válida.").arg(edt->text()));
    edt->setFocus();
    return false;
}

bool TfrmCobrancaRemessa::Selecionar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    QDate vi, vf, ei, ef;
    if (!lerData(edtDataInicial, &vi) || !lerData(edtDataFinal, &vf) || !lerData(edtEmissaoInicial, &ei)
        || !lerData(edtEmissaoFinal, &ef))
        return false;
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), vi, vf, edtDataFinal)
        || !ConferirPeriodo(QStringLiteral("Emissão"), ei, ef, edtEmissaoFinal))
        return false;
    // "Todos" desmarcado pede a escolha: sem ela nada é selecionado
    if (!chkClientes->isChecked() && edtClientes->value().isNull()) {
        Dialogs::warning(QStringLiteral("Escolha o cliente da remessa ou marque \"Todos\"."));
        return false;
    }
    if (!chkCentrosCusto->isChecked() && edtCentrosCusto->value().isNull()) {
        Dialogs::warning(QStringLiteral("Escolha o centro de custo da remessa ou marque \"Todos\"."));
        return false;
    }

    TdtmOrvanel &o = *dtmOrvanel;
    QVariant planoConta;
    const QVariant conta = contaEscolhida();
    if (!conta.isNull())
        planoConta = o.conexao().scalar(
            QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = ?"), {conta});

    QStringList sql = {
        QStringLiteral("SELECT ORV_RECEBIMENTOS.ID_RECEBIMENTO,"),
        QStringLiteral("ORV_CLIENTES.ID_CLIENTE, ORV_CLIENTES.TX_NOME,"),
        QStringLiteral("ORV_CLIENTES.TX_ENDERECO, ORV_CLIENTES.NR_NUMERO,"),
        QStringLiteral("ORV_CLIENTES.TX_COMPLEMENTO, ORV_CLIENTES.TX_BAIRRO,"),
        QStringLiteral("ORV_CLIENTES.TX_CIDADE, ORV_CLIENTES.TX_ESTADO,"),
        QStringLiteral("ORV_CLIENTES.TX_CEP, ORV_CLIENTES.TX_COB_ENDERECO,"),
        QStringLiteral("ORV_CLIENTES.NR_COB_NUMERO, ORV_CLIENTES.TX_COB_COMPLEMENTO,"),
        QStringLiteral("ORV_CLIENTES.TX_COB_BAIRRO, ORV_CLIENTES.TX_COB_CIDADE,"),
        QStringLiteral("ORV_CLIENTES.TX_COB_ESTADO, ORV_CLIENTES.TX_COB_CEP,"),
        QStringLiteral("ORV_CLIENTES.TP_CLIENTE, ORV_CLIENTES.TX_CNPJ,"),
        QStringLiteral("ORV_CLIENTES.TX_CPF, ORV_CLIENTES.TX_IE,"),
        QStringLiteral("ORV_RECEBIMENTOS.ID_CENTROCUSTO, ORV_RECEBIMENTOS.TX_DESCRICAO,"),
        QStringLiteral("ORV_RECEBIMENTOS.TX_REFERENCIA, ORV_RECEBIMENTOS.CD_CREDITO,"),
        QStringLiteral("ORV_RECEBIMENTOS.DT_VENCIMENTO, ORV_RECEBIMENTOS.VL_DOCUMENTO,"),
        QStringLiteral("ORV_RECEBIMENTOS.PR_BOLETO_MULTA, ORV_RECEBIMENTOS.VL_BOLETO_MULTA,"),
        QStringLiteral("ORV_RECEBIMENTOS.VL_BOLETO_JUROS,"),
        QStringLiteral("ORV_RECEBIMENTOS.VL_BOLETO_DESCONTO_FIXO,"),
        QStringLiteral("ORV_RECEBIMENTOS.NR_PARCELA, ORV_RECEBIMENTOS.NR_PARCELAS,"),
        QStringLiteral("ORV_RECEBIMENTOS.TL_MENSAGENS, ORV_RECEBIMENTOS.TL_OBSERVACAO,"),
        QStringLiteral("ORV_RECEBIMENTOS.") + ColunasConferidas.join(QStringLiteral(", ORV_RECEBIMENTOS.")),
        QStringLiteral("FROM ORV_CLIENTES, ORV_RECEBIMENTOS"),
        QStringLiteral("WHERE ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL"),
        QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = ORV_CLIENTES.ID_PLANOCONTA"),
        QStringLiteral("AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R'"),
        QStringLiteral("AND ORV_RECEBIMENTOS.TP_SITUACAO = 'A'"),
        QStringLiteral("AND ORV_RECEBIMENTOS.CD_CREDITO IS NOT NULL"),
        QStringLiteral("AND ORV_RECEBIMENTOS.CD_CREDITO <> ''"),
    };
    tblCobranca.close();
    tblCobranca.clearParams();
    // uma data de vencimento ou de emissão com hora entra pelo dia inteiro
    if (vi.isValid()) {
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.DT_VENCIMENTO >= :VENCIMENTO_INICIAL");
        tblCobranca.setParam(QStringLiteral("VENCIMENTO_INICIAL"), QDateTime(vi, QTime(0, 0)));
    }
    if (vf.isValid()) {
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.DT_VENCIMENTO < :VENCIMENTO_FINAL");
        tblCobranca.setParam(QStringLiteral("VENCIMENTO_FINAL"), QDateTime(vf.addDays(1), QTime(0, 0)));
    }
    if (ei.isValid()) {
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.DT_EMISSAO >= :EMISSAO_INICIAL");
        tblCobranca.setParam(QStringLiteral("EMISSAO_INICIAL"), QDateTime(ei, QTime(0, 0)));
    }
    if (ef.isValid()) {
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.DT_EMISSAO < :EMISSAO_FINAL");
        tblCobranca.setParam(QStringLiteral("EMISSAO_FINAL"), QDateTime(ef.addDays(1), QTime(0, 0)));
    }
    if (chkRejeitados->isChecked()) sql << QStringLiteral("AND ORV_RECEBIMENTOS.TP_OCORRENCIA = '03'");
    if (!chkReenviar->isChecked() && !chkRejeitados->isChecked())
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.ID_REMESSA IS NULL");
    // sem conta escolhida nada é selecionado
    sql << QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = :CONTA");
    tblCobranca.setParam(QStringLiteral("CONTA"), planoConta.isNull() ? QVariant(-1) : planoConta);
    if (!chkClientes->isChecked()) {
        sql << QStringLiteral("AND ORV_CLIENTES.ID_CLIENTE = :CLIENTE");
        tblCobranca.setParam(QStringLiteral("CLIENTE"), edtClientes->value());
    }
    if (!chkCentrosCusto->isChecked()) {
        sql << QStringLiteral("AND ORV_RECEBIMENTOS.ID_CENTROCUSTO = :CENTRO");
        tblCobranca.setParam(QStringLiteral("CENTRO"), edtCentrosCusto->value());
    }
    sql << QStringLiteral("ORDER BY ORV_RECEBIMENTOS.CD_CREDITO, ORV_RECEBIMENTOS.ID_RECEBIMENTO");
    tblCobranca.setSql(sql.join(u'\n'));
    return tblCobranca.open();
}

void TfrmCobrancaRemessa::Button1Click()
{
    txtProgresso->setText(QStringLiteral("Gerando o arquivo de remessa..."));
    const QVariant conta = contaEscolhida();
    if (conta.isNull()) {
        Dialogs::warning(QStringLiteral("Escolha a conta bancária da remessa."));
        return;
    }
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet c(&o.conexao());
    c.setSql(QStringLiteral("SELECT CD_BANCO, CD_CONTA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = :ID"));
    c.setParam(QStringLiteral("ID"), conta);
    QString proposto;
    if (c.open() && !c.isEmpty()) proposto = texto(c, "CD_BANCO").trimmed() + texto(c, "CD_CONTA").trimmed() + QStringLiteral(".rem");

    FileDialogOptions opcoes;
    opcoes.filter = QStringLiteral("Arquivos de Remessa (*.rem)|*.rem");
    opcoes.defaultSuffix = QStringLiteral("*.rem");
    opcoes.directory = QStringLiteral("./");
    opcoes.fileName = proposto;
    const QString arquivo = Dialogs::saveFileName(opcoes);
    if (arquivo.isEmpty()) return;
    GerarRemessa(QFileInfo(arquivo).absoluteFilePath());
}

bool TfrmCobrancaRemessa::GerarRemessa(const QString &arquivo)
{
    TdtmOrvanel &o = *dtmOrvanel;
    Connection &con = o.conexao();
    BusyCursor ampulheta;
    habilitar(false);
    struct Reabilitar {
        TfrmCobrancaRemessa *j;
        ~Reabilitar() { j->habilitar(true); }
    } reabilitar{this};

    // ---- seleção
    if (!Selecionar()) return false;
    if (tblCobranca.isEmpty()) {
        Dialogs::information(SemCobrancasRemessa);
        return false;
    }

    // ---- a conta, lida do banco, e o seu escritor
    const QVariant idConta = contaEscolhida();
    DataSet conta(&con);
    conta.setSql(QStringLiteral("SELECT * FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = :ID"));
    conta.setParam(QStringLiteral("ID"), idConta);
    if (!conta.open() || conta.isEmpty()) return false;
    ValoresRemessa r;
    r.codigo = texto(conta, "CD_COBRANCA");
    r.tpRemessa = texto(conta, "TP_REMESSA");
    const auto escritor = EscritoresRemessa::Criar(r.codigo, r.tpRemessa);
    if (!escritor) {
        if (LayoutsCobranca::Escritor(r.codigo) == EscritorRemessa::BancoBrasil)
            Dialogs::warning(QStringLiteral("O tipo de remessa \"%1\" da conta não serve ao código de cobrança \"%2\": "
                                            "use \"240\" ou \"400\".\rNenhum arquivo foi gerado.")
                                 .arg(r.tpRemessa, r.codigo));
        else
            Dialogs::warning(QStringLiteral("O código de cobrança \"%1\" da conta não tem arquivo de remessa."
                                            "\rNenhum arquivo foi gerado.")
                                 .arg(r.codigo));
        return false;
    }
    r.DefinirConta(texto(conta, "TX_TITULAR"), texto(conta, "TX_CNPJ"), texto(conta, "CD_AGENCIA"),
                   texto(conta, "CD_AGENCIA_DV"), texto(conta, "CD_CONTA"), texto(conta, "CD_CONTA_DV"),
                   texto(conta, "CD_CONVENIO"), texto(conta, "CD_CONTRATO"), texto(conta, "CD_VARIACAO"));
    r.dataArquivo = dtmSistema ? dtmSistema->DataHoraServidor().date()
                               : con.scalar(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE")).toDateTime().date();
    r.horaArquivo = Relogio::Agora().time();
    const int numeroAtual = campo(conta, "NR_REMESSA").asInteger();
    r.numeroRemessa = numeroAtual + 1;   // o número que esta remessa deve receber

    // ---- os títulos
    QList<ValoresTitulo> titulos;
    QList<QVariantList> lidos;   // what each title held, in the order of ColunasConferidas
    QStringList documentosRuins, recusados;
    QSet<int> vistos;
    for (tblCobranca.first(); !tblCobranca.eof(); tblCobranca.next()) {
        ValoresTitulo t;
        t.idRecebimento = campo(tblCobranca, "ID_RECEBIMENTO").asInteger();
        if (vistos.contains(t.idRecebimento)) continue;   // um título vai uma vez só
        vistos.insert(t.idRecebimento);
        t.documento = texto(tblCobranca, "CD_CREDITO");
        t.vencimento = campo(tblCobranca, "DT_VENCIMENTO").asDateTime().date();
        t.valor = valorDoCampo(tblCobranca, "VL_DOCUMENTO");
        t.juros = valorDoCampo(tblCobranca, "VL_BOLETO_JUROS");
        t.multa = valorDoCampo(tblCobranca, "VL_BOLETO_MULTA");
        t.descontoFixo = valorDoCampo(tblCobranca, "VL_BOLETO_DESCONTO_FIXO");
        t.percentualMulta = campo(tblCobranca, "PR_BOLETO_MULTA").asFloat();
        t.idCliente = campo(tblCobranca, "ID_CLIENTE").asInteger();
        t.nome = texto(tblCobranca, "TX_NOME");
        t.tipoCliente = texto(tblCobranca, "TP_CLIENTE");
        t.cpf = texto(tblCobranca, "TX_CPF");
        t.cnpj = texto(tblCobranca, "TX_CNPJ");
        t.endereco = texto(tblCobranca, "TX_COB_ENDERECO");
        t.numero = texto(tblCobranca, "NR_COB_NUMERO");
        t.complemento = texto(tblCobranca, "TX_COB_COMPLEMENTO");
        t.bairro = texto(tblCobranca, "TX_COB_BAIRRO");
        t.cidade = texto(tblCobranca, "TX_COB_CIDADE");
        t.estado = texto(tblCobranca, "TX_COB_ESTADO");
        t.cep = texto(tblCobranca, "TX_COB_CEP");
        t.DefinirMensagens(texto(tblCobranca, "TL_MENSAGENS"));
        if (!soDigitos(t.documento))
            documentosRuins << QStringLiteral("Título %1: documento \"%2\"").arg(t.idRecebimento).arg(t.documento);
        if (const QString motivo = RecusaDoBanco(t); !motivo.isEmpty())
            recusados << QStringLiteral("Título %1 (documento %2, %3): %4")
                             .arg(t.idRecebimento)
                             .arg(t.documento, t.nome.trimmed().left(40), motivo);
        titulos << t;
        QVariantList lido;
        for (const QString &c : ColunasConferidas) lido << tblCobranca.fieldByName(c).value();
        lidos << lido;
    }
    if (!documentosRuins.isEmpty()) {
        Dialogs::warning(QStringLiteral("O número do documento destes títulos não é só de dígitos e o banco não o "
                                        "aceita:\r")
                         + linhas(documentosRuins) + QStringLiteral("\rNenhum arquivo foi gerado."));
        return false;
    }
    if (!recusados.isEmpty()) {
        Dialogs::warning(QStringLiteral("O banco recusa estes títulos; corrija-os (ou tire-os da seleção) e gere a "
                                        "remessa de novo:\r")
                         + linhas(recusados) + QStringLiteral("\rNenhum arquivo foi gerado."));
        return false;
    }

    // ---- o arquivo, em memória; nada que não caiba é cortado
    EscritorArquivoRemessa::Resultado arq = escritor->Gerar(r, titulos);
    auto recusarProblemas = [](const QList<ProblemaRemessa> &problemas) {
        QStringList t;
        for (const ProblemaRemessa &p : problemas) t << p.Texto();
        Dialogs::warning(QStringLiteral("Estes valores não cabem nos campos do arquivo de remessa:\r") + linhas(t)
                         + QStringLiteral("\rNenhum arquivo foi gerado."));
    };
    if (!arq.problemas.isEmpty()) {
        recusarProblemas(arq.problemas);
        return false;
    }
    Currency total;
    for (const ValoresTitulo &t : titulos) total += t.valor.roundedToCents();

    ProgressBar->setVisible(true);
    ProgressBar->setMaximum(static_cast<int>(titulos.size()));
    ProgressBar->setValue(1);

    // ---- o arquivo escrito ao lado do escolhido, trancado até o fim da execução
    ArquivoAoLado copia(arquivo, QStringLiteral("arquivo de remessa"));
    auto gravar = [&copia](const QByteArray &bytes) {
        if (copia.Gravar(bytes)) return true;
        Dialogs::error(copia.Erro());
        return false;
    };
    if (!gravar(arq.bytes)) return false;

    // ---- número, remessa e marcas numa transação
    bool confirmado = false;
    auto desfazer = [&] {
        if (!confirmado) con.rollback();
        copia.Desfazer();
    };
    if (!con.beginTransaction()) {
        desfazer();
        return false;
    }
    const QVariant numero = con.scalar(QStringLiteral("UPDATE ORV_CONTASBANCARIAS SET NR_REMESSA = COALESCE(NR_REMESSA, 0) + 1 "
                                                      "WHERE ID_CONTABANCARIA = ? RETURNING NR_REMESSA"),
                                       {idConta});
    if (numero.isNull()) {
        desfazer();
        return false;
    }
    if (numero.toInt() != r.numeroRemessa) {
        // outro computador tirou um número entre a leitura e agora
        r.numeroRemessa = numero.toInt();
        arq = escritor->Gerar(r, titulos);
        if (!arq.problemas.isEmpty()) {
            desfazer();
            recusarProblemas(arq.problemas);
            return false;
        }
        if (!gravar(arq.bytes)) {
            desfazer();
            return false;
        }
    }
    const int idRemessa = Chaves::GerarCodigo(con, QStringLiteral("ORV_REMESSAS"));
    if (idRemessa <= 0
        || !con.exec(QStringLiteral("INSERT INTO ORV_REMESSAS (ID_REMESSA, ID_CONTABANCARIA, TX_ARQUIVO, VL_TOTAL, "
                                    "ID_USUARIO, DT_CRIACAO) VALUES (?, ?, ?, ?, ?, ?)"),
                     {idRemessa, idConta, arquivo, total.toDouble(), dtmSistema ? dtmSistema->IdUsuario : 0,
                      Relogio::Agora()})) {
        desfazer();
        return false;
    }
    // as marcas, um lote por instrução.  A title is marked only while it
    // still holds, inside this transaction, what the run read and wrote into
    // the file (values, account, remittance mark and stamp): the statement of
    // a batch names each title with what was read of it, and a batch that
    // marks fewer titles than it holds has one another user changed,
    // settled, sent in another remittance or moved to another account since;
    // that one is named, the run stops and nothing is kept.
    EscritaGuardada g(con);
    const QString nomeTitulo = QStringLiteral("o título %1 (documento %2)");
    const auto nome = [&](qsizetype k) {
        return nomeTitulo.arg(titulos.at(k).idRecebimento).arg(titulos.at(k).documento);
    };
    const QVariant contaLida = tblCobranca.param(QStringLiteral("CONTA"));
    // what a title of a batch is compared with, in the order of ColunasConferidas
    QList<int> colunasDoTitulo;
    for (const QString &c : ColunasDoTitulo) colunasDoTitulo << int(ColunasConferidas.indexOf(c));
    const auto valoresDoTitulo = [&](qsizetype k, QVariantList &valores) {
        valores << titulos.at(k).idRecebimento;
        for (int c : colunasDoTitulo) valores << lidos.at(k).at(c);
    };
    // Why title k was left unmarked by its batch: read again as it stands now.
    const auto nomearMudanca = [&](qsizetype k) {
        const auto atual = g.Ler(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?")
                                     .arg(ColunasConferidas.join(QStringLiteral(", "))),
                                 {titulos.at(k).idRecebimento}, nome(k));
        if (!g.Ativa()) return;
        const QString porque = MudancaDoTitulo(lidos.at(k), atual.value_or(QVariantList()));
        g.Recusar(nome(k), porque.isEmpty() ? QStringLiteral("foi alterado por outro usuário") : porque);
    };
    // 64 titles a statement: its text (some 32 kB) stays within what the
    // engine takes, and its values are bound once for the batch
    constexpr int Lote = 64;
    for (qsizetype i = 0; i < titulos.size() && g.Ativa(); i += Lote) {
        const qsizetype n = std::min<qsizetype>(Lote, titulos.size() - i);
        QVariantList valores{idRemessa, contaLida};
        for (qsizetype k = i; k < i + n; ++k) valoresDoTitulo(k, valores);
        // a refusal of the batch by the database is held back, to be told
        // for the title it refuses
        ErrorHandler *anotador = con.errorHandler();
        RecordingErrorHandler retido;
        con.setErrorHandler(&retido);
        const bool escrito = con.exec(MarcasDoLote(int(n)), valores);
        con.setErrorHandler(anotador);
        if (escrito && con.rowsAffected() != n) {
            // the titles of the batch that no longer hold what was read,
            // the first of them named
            QVariantList chaves;
            for (qsizetype k = i; k < i + n; ++k) chaves << titulos.at(k).idRecebimento;
            const auto marcados = g.LerTodas(QStringLiteral("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS "
                                                            "WHERE ID_RECEBIMENTO IN (%1) AND ID_REMESSA = ?")
                                                 .arg(QStringList(int(n), QStringLiteral("?")).join(u',')),
                                             chaves << idRemessa, nome(i));
            if (!marcados) break;
            QSet<int> jaMarcados;
            for (const QVariantList &m : *marcados) jaMarcados.insert(m.first().toInt());
            for (qsizetype k = i; k < i + n && g.Ativa(); ++k)
                if (!jaMarcados.contains(titulos.at(k).idRecebimento)) nomearMudanca(k);
            g.Recusar(nome(i), QStringLiteral("foi alterado por outro usuário"));   // when none was found
            break;
        }
        if (!escrito) {
            // The database refused the batch (a rule of its own, a title
            // another user holds): its titles are marked one at a time, each
            // statement's refusal handled as ever, so the one refused is
            // named with the database's own reason.
            for (qsizetype k = i; k < i + n; ++k) {
                QVariantList um{idRemessa, contaLida};
                valoresDoTitulo(k, um);
                if (!g.Executar(MarcasDoLote(1), um, nome(k), -1)) break;
                if (con.rowsAffected() != 1) {
                    nomearMudanca(k);
                    break;
                }
            }
            // a refusal that did not come again is told as it came
            if (g.Ativa()) {
                for (const DbError &e : retido.errors) con.reportError(e);
                g.Falhou(nome(i));
            }
            break;
        }
        ProgressBar->setValue(static_cast<int>(i + n));
        if (aoProgredir) aoProgredir(static_cast<int>(i + n));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!g.Ativa()) {
        desfazer();
        Dialogs::error(QStringLiteral("A remessa não foi gerada: ") + g.Motivo()
                       + QStringLiteral(". Selecione os títulos novamente.\rNenhum arquivo foi gerado."));
        return false;
    }

    // ---- o arquivo no lugar, depois a confirmação
    if (!copia.PorNoLugar()) {
        desfazer();
        Dialogs::error(copia.Erro());
        return false;
    }
    if (!con.commit()) {
        copia.Desfazer();
        return false;
    }
    confirmado = true;
    copia.Manter();

    // a lista compartilhada de contas mostra o número novo
    if (o.tblContasBancarias.isActive()) {
        o.tblContasBancarias.refresh();
        o.tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), idConta);
    }
    if (o.tblRemessas.isActive()) o.tblRemessas.refresh();

    memSaida->appendPlainText(QStringLiteral("Número de Títulos: ") + Currency(static_cast<int>(titulos.size())).toString(0));
    memSaida->appendPlainText(QStringLiteral("Valor Total: ") + total.toString(2));
    txtProgresso->setText(QStringLiteral("Fim da criação do arquivo de remessa."));
    return true;
}
