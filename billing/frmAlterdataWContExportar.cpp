#include "frmAlterdataWContExportar.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmSistema.h"
#include "money/Currency.h"
#include "relPadrao.h"
#include "text/Cp1252.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace ExportacaoWCont {

namespace {

const QString HistoricoTransferencia = QStringLiteral("Transferencia Conta Corrente");
const QString SemCodigoDebito = QStringLiteral(" - Conta de débito sem o código reduzido.");
const QString SemCodigoCredito = QStringLiteral(" - Conta de crédito sem o código reduzido.");

struct Conta {
    QString codigo;          // CD_PLANOCONTA, trimmed
    QString classificacao;   // CD_CLASSIFICACAO
    QString titulo;          // TX_TITULO, trimmed
};

// The chart and the cost centres, read once for the run.
struct Cadastros {
    QHash<qint64, Conta> contas;
    QHash<qint64, QString> centros;

    const Conta *conta(const QVariant &id) const
    {
        if (id.isNull()) return nullptr;
        auto i = contas.constFind(id.toLongLong());
        return i == contas.constEnd() ? nullptr : &*i;
    }
    QString codigo(const QVariant &id) const
    {
        const Conta *c = conta(id);
        return c ? c->codigo : QString();
    }
    QString titulo(const QVariant &id) const
    {
        const Conta *c = conta(id);
        return c ? c->titulo : QString();
    }
    QString centro(const QVariant &id) const { return id.isNull() ? QString() : centros.value(id.toLongLong()); }
};

QString aspas(const QString &campo)
{
    QString t = campo;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString data(const QVariant &v) { return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")); }

// A row of the period, as read.
struct Titulo {
    qint64 chave = 0;
    QVariant data;
    double valor = 0;
    QVariant debito, credito;   // chart rows of the two sides the file writes
    QVariant centro;
    QString historico;          // as logged (the file has it upper-cased)
};

} // namespace

QString NomeArquivo(const QString &pasta, const QDate &inicio, const QDate &fim, const QString &sufixo)
{
    QString p = pasta;
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
    return p + inicio.toString(QStringLiteral("yyyy-MM-dd")) + u'-' + fim.toString(QStringLiteral("yyyy-MM-dd")) + sufixo;
}

QString Maiusculas(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return t;
}

QString Valor(double valor) { return Currency::fromDouble(valor).toString(2, false); }

QString Linha(const QString &debito, const QString &credito, const QDate &dia, double valor, const QString &centro,
              const QString &historico, qint64 chave)
{
    const QStringList campos = {aspas(QString()),
                                aspas(debito),
                                aspas(credito),
                                aspas(dia.toString(QStringLiteral("dd/MM/yyyy"))),
                                aspas(Valor(valor)),
                                aspas(centro),
                                aspas(Maiusculas(historico)),
                                aspas(QString()),
                                QString::number(chave)};
    return campos.join(u',');
}

Resultado Exportar(Connection &conexao, const Opcoes &o)
{
    Resultado r;
    QStringList &log = r.log;
    const QStringList sufixos = {QStringLiteral("_wcont_baixas.txt"), QStringLiteral("_wcont_recebimentos.txt"),
                                 QStringLiteral("_wcont_transferencias.txt")};
    for (const QString &s : sufixos) r.arquivos << NomeArquivo(o.pasta, o.inicio, o.fim, s);

    // the three files are opened first: a folder that cannot take them
    // stops the run before anything is read or marked
    std::vector<std::unique_ptr<QSaveFile>> arquivos;
    for (const QString &nome : r.arquivos) {
        auto f = std::make_unique<QSaveFile>(nome);
        if (!f->open(QIODevice::WriteOnly)) {
            r.erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(nome), f->errorString());
            return r;
        }
        arquivos.push_back(std::move(f));
    }

    log << QStringLiteral("Inicializando a Exportação") << QString();

    Cadastros cad;
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_PLANOCONTA, CD_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO FROM ORV_PLANOCONTAS")))
            return r;
        while (q.next())
            cad.contas.insert(q.value(0).toLongLong(), Conta{q.value(1).toString().trimmed(), q.value(2).toString(),
                                                              q.value(3).toString().trimmed()});
        if (!q.exec(QStringLiteral("SELECT ID_CENTROCUSTO, CD_CENTROCUSTO FROM ORV_CENTROSCUSTO"))) return r;
        while (q.next()) cad.centros.insert(q.value(0).toLongLong(), q.value(1).toString().trimmed());
    }

    // the period: from the start day to the whole end day
    const QVariantList periodo = {QDateTime(o.inicio, QTime(0, 0)), QDateTime(o.fim.addDays(1), QTime(0, 0))};
    auto selecao = [&o](const char *marca) {
        return o.somenteNaoExportados ? QStringLiteral(" AND %1 IS DISTINCT FROM 'S'").arg(QLatin1String(marca)) : QString();
    };
    const QString contabilizar = o.somenteContabilizados ? QStringLiteral(" AND TP_CONTABILIZAR = 'S'") : QString();

    // A missing reduced code is logged by the account's classification; an
    // account that is not in the chart leaves its field empty unlogged.
    auto erros = [&](const QVariant &debito, const QVariant &credito) {
        if (const Conta *c = cad.conta(debito); c && c->codigo.isEmpty())
            log << QStringLiteral("   Erro: ") + c->classificacao + SemCodigoDebito;
        if (const Conta *c = cad.conta(credito); c && c->codigo.isEmpty())
            log << QStringLiteral("   Erro: ") + c->classificacao + SemCodigoCredito;
    };

    QByteArray saida[3];
    auto escrever = [&](int arquivo, const Titulo &t, const QVariant &centro) {
        saida[arquivo] += encodeCp1252(Linha(cad.codigo(t.debito), cad.codigo(t.credito), t.data.toDateTime().date(), t.valor,
                                             cad.centro(centro), t.historico, t.chave))
                          + "\r\n";
    };
    // the first five columns of each selection: key, date, value, debit and credit accounts
    auto lido = [](const Query &q) {
        Titulo t;
        t.chave = q.value(0).toLongLong();
        t.data = q.value(1);
        t.valor = q.value(2).toDouble();
        t.debito = q.value(3);
        t.credito = q.value(4);
        return t;
    };
    // one line in the file, one in the log, and the accounts' missing codes
    auto lancar = [&](int arquivo, const Titulo &t, const QVariant &centro, const QString &rotulo) {
        escrever(arquivo, t, centro);
        log << rotulo + data(t.data) + QStringLiteral(" - ") + Valor(t.valor) + QStringLiteral(" - ") + t.historico;
        erros(t.debito, t.credito);
    };
    QList<qint64> marcarPagamentos, marcarRecebimentos, marcarTransferencias;

    // ---- payments
    log << QString() << QStringLiteral("Exportando BAIXAS") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_PAGAMENTO, DT_PAGAMENTO, VL_PAGAMENTO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, "
                                   "ID_CONTA_CREDITO, ID_CENTROCUSTO, DT_VENCIMENTO, DT_LANCAMENTO, CD_CREDITO, TX_DESCRICAO "
                                   "FROM ORV_PAGAMENTOS WHERE DT_PAGAMENTO >= ? AND DT_PAGAMENTO < ? AND VL_PAGAMENTO > 0")
                        + selecao("TP_EXPORTADO_BAIXA") + contabilizar
                        + QStringLiteral(" ORDER BY DT_PAGAMENTO, ID_PAGAMENTO"),
                    periodo))
            return r;
        Query custos(conexao);
        while (q.next()) {
            Titulo t = lido(q);
            // the cost centre goes only with a payable entered on its due day
            const bool comCentro = !q.value(7).isNull() && q.value(7).toDateTime().date() == q.value(8).toDateTime().date();
            const QVariant centro = q.value(6);
            t.historico = cad.titulo(q.value(5)) + QStringLiteral(" - Pago Doc. Nº ") + q.value(9).toString()
                          + QStringLiteral(" - ") + q.value(10).toString();

            if (!custos.exec(QStringLiteral("SELECT ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO FROM ORV_PAGAMENTOS_CUSTOS "
                                            "WHERE ID_PAGAMENTO = ? ORDER BY ID_CUSTO"),
                             {t.chave}))
                return r;
            bool rateado = false;
            while (custos.next()) {
                rateado = true;
                Titulo parte = t;
                parte.debito = custos.value(0);
                parte.valor = custos.value(2).toDouble();
                lancar(0, parte, comCentro ? custos.value(1) : QVariant(), QStringLiteral("Baixa Rateada: "));
            }
            if (!rateado) {
                lancar(0, t, comCentro ? centro : QVariant(), QStringLiteral("Baixa: "));
            }
            marcarPagamentos << t.chave;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    // ---- receipts
    log << QString() << QStringLiteral("Exportando Recebimentos") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_RECEBIMENTO, DT_RECEBIMENTO, VL_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, "
                                   "CD_DEBITO FROM ORV_RECEBIMENTOS WHERE DT_RECEBIMENTO >= ? AND DT_RECEBIMENTO < ? "
                                   "AND VL_RECEBIMENTO > 0")
                        + selecao("TP_EXPORTADO_BAIXA") + contabilizar
                        + QStringLiteral(" ORDER BY DT_RECEBIMENTO, ID_RECEBIMENTO"),
                    periodo))
            return r;
        while (q.next()) {
            Titulo t = lido(q);
            t.historico = cad.titulo(t.credito) + QStringLiteral(" Rcto Doc. Nº ") + q.value(5).toString();
            lancar(1, t, QVariant(), QStringLiteral("Recebimento: "));
            marcarRecebimentos << t.chave;
        }
    }

    // ---- transfers
    log << QString() << QStringLiteral("Exportando Tranferências") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_CREDITO, "
                                   "ID_CONTA_DEBITO FROM ORV_TRANSFERENCIAS WHERE DT_TRANSFERENCIA >= ? "
                                   "AND DT_TRANSFERENCIA < ? AND VL_TRANSFERENCIA > 0")
                        + selecao("TP_EXPORTADO")
                        + QStringLiteral(" ORDER BY DT_TRANSFERENCIA, ID_TRANSFERENCIA"),
                    periodo))
            return r;
        while (q.next()) {
            Titulo t = lido(q);
            t.historico = HistoricoTransferencia;
            lancar(2, t, QVariant(), QStringLiteral("Transferência: "));
            marcarTransferencias << t.chave;
        }
    }

    // ---- marks and files together
    if (!conexao.beginTransaction()) return r;
    // a settlement is marked exported only while the title still holds it
    // (another user may have reopened or deleted it since it was read):
    // otherwise the export stops and nothing is marked or written
    auto marcar = [&](const QString &sql, const QList<qint64> &chaves) {
        for (qint64 chave : chaves) {
            if (!conexao.exec(sql, {o.agora, o.idUsuario, o.agora, chave})) return false;
            if (conexao.rowsAffected() == 0) {
                r.erro = QStringLiteral("O título %1 foi alterado por outro usuário durante a exportação. "
                                        "Exporte novamente.")
                             .arg(chave);
                return false;
            }
        }
        return true;
    };
    bool ok = marcar(QStringLiteral("UPDATE ORV_PAGAMENTOS SET TP_EXPORTADO_BAIXA = 'S', DT_EXPORTACAO_BAIXA = ?, "
                                    "ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = ? AND VL_PAGAMENTO > 0 "
                                    "AND DT_PAGAMENTO IS NOT NULL"),
                     marcarPagamentos)
              && marcar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_EXPORTADO_BAIXA = 'S', DT_EXPORTACAO_BAIXA = ?, "
                                       "ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_RECEBIMENTO = ? AND DT_RECEBIMENTO IS NOT NULL"),
                        marcarRecebimentos)
              && marcar(QStringLiteral("UPDATE ORV_TRANSFERENCIAS SET TP_EXPORTADO = 'S', DT_EXPORTACAO = ?, "
                                       "ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_TRANSFERENCIA = ?"),
                        marcarTransferencias);
    for (size_t i = 0; ok && i < arquivos.size(); ++i) {
        QSaveFile &f = *arquivos[i];
        if (f.write(saida[i]) != saida[i].size() || !f.commit()) {
            r.erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
            ok = false;
        }
    }
    if (!ok || !conexao.commit()) {
        if (conexao.inTransaction()) conexao.rollback();
        return r;
    }

    log << QString() << QStringLiteral("Fim da Exportação");
    r.baixas = int(marcarPagamentos.size());
    r.recebimentos = int(marcarRecebimentos.size());
    r.transferencias = int(marcarTransferencias.size());
    r.ok = true;
    return r;
}

} // namespace ExportacaoWCont

// ---- the window ---------------------------------------------------------------------------

TfrmAlterdataWContExportar::TfrmAlterdataWContExportar(QWidget *parent, Connection *conexao)
    : TmstMaster(QStringLiteral("frmAlterdataWContExportar"), parent),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase())
{
    setWindowTitle(QStringLiteral("Alterdata Exportação WCONT - Compras, Pagamentos e Recebimentos"));
    resize(620, 520);
    auto *corpo = new QVBoxLayout(pnlCorpo);

    auto *linha = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral(" Período "), pnlCorpo);
    auto *lp = new QHBoxLayout(periodo);
    edtDataInicial = new CaixaData(periodo);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new CaixaData(periodo);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    lp->addWidget(edtDataInicial);
    lp->addWidget(new QLabel(QStringLiteral("até"), periodo));
    lp->addWidget(edtDataFinal);
    linha->addWidget(periodo);

    auto opcoes = [this, linha](const QString &titulo, QRadioButton *&primeira, QRadioButton *&segunda, const char *nome1,
                                const char *nome2, const QString &texto2) {
        auto *g = new QGroupBox(titulo, pnlCorpo);
        auto *l = new QHBoxLayout(g);
        primeira = new QRadioButton(QStringLiteral("Todos"), g);
        primeira->setObjectName(QString::fromLatin1(nome1));
        segunda = new QRadioButton(texto2, g);
        segunda->setObjectName(QString::fromLatin1(nome2));
        primeira->setChecked(true);
        l->addWidget(primeira);
        l->addWidget(segunda);
        linha->addWidget(g);
    };
    opcoes(QStringLiteral(" Seleção "), rdbSelecaoTodos, rdbSelecaoNaoExportados, "rdbSelecaoTodos", "rdbSelecaoNaoExportados",
           QStringLiteral("Não Exportados"));
    opcoes(QStringLiteral(" Exportar "), rdbExportarTodos, rdbExportarContabilizados, "rdbExportarTodos",
           "rdbExportarContabilizados", QStringLiteral("Contabilizados"));
    corpo->addLayout(linha);

    auto *destino = new QGroupBox(QStringLiteral(" Local de Destino "), pnlCorpo);
    auto *ld = new QHBoxLayout(destino);
    edtDestino = new QLineEdit(QDir::homePath(), destino);
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    btnDestino = new QToolButton(destino);
    btnDestino->setObjectName(QStringLiteral("btnDestino"));
    btnDestino->setText(QStringLiteral("..."));
    ld->addWidget(edtDestino, 1);
    ld->addWidget(btnDestino);
    corpo->addWidget(destino);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnExportar = new QPushButton(QStringLiteral("Exportar"), pnlCorpo);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    botoes->addWidget(btnExportar);
    corpo->addLayout(botoes);

    memLog = new QPlainTextEdit(pnlCorpo);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    corpo->addWidget(memLog, 1);

    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnDestino, &QToolButton::clicked, this, [this] { btnDestinoClick(); });
}

TfrmAlterdataWContExportar::~TfrmAlterdataWContExportar() = default;

void TfrmAlterdataWContExportar::btnDestinoClick()
{
    const QString pasta = Dialogs::existingDirectory(QStringLiteral("Selecione a pasta:"), edtDestino->text());
    if (!pasta.isEmpty()) edtDestino->setText(QDir::toNativeSeparators(pasta));
}

bool TfrmAlterdataWContExportar::btnExportarClick()
{
    ExportacaoWCont::Opcoes o;
    o.inicio = edtDataInicial->Data();
    o.fim = edtDataFinal->Data();
    if (!o.inicio.isValid() || !o.fim.isValid()) {
        Dialogs::warning(QStringLiteral("Informe as duas datas do período."));
        (o.inicio.isValid() ? edtDataFinal : edtDataInicial)->setFocus();
        return false;
    }
    if (o.fim < o.inicio) {
        Dialogs::warning(QStringLiteral("A data final do período é anterior à inicial."));
        edtDataFinal->setFocus();
        return false;
    }
    o.pasta = QDir::fromNativeSeparators(edtDestino->text().trimmed());
    if (o.pasta.isEmpty() || !QDir(o.pasta).exists()) {
        Dialogs::warning(QStringLiteral("A pasta de destino \"%1\" não existe.").arg(edtDestino->text()));
        edtDestino->setFocus();
        return false;
    }
    o.somenteNaoExportados = rdbSelecaoNaoExportados->isChecked();
    o.somenteContabilizados = rdbExportarContabilizados->isChecked();
    o.agora = Relogio::Agora();
    o.idUsuario = dtmSistema ? dtmSistema->IdUsuario : 0;

    memLog->clear();
    ExportacaoWCont::Resultado r;
    {
        BusyCursor ampulheta;
        btnExportar->setEnabled(false);
        r = ExportacaoWCont::Exportar(m_conexao, o);
        btnExportar->setEnabled(true);
    }
    for (const QString &l : r.log) memLog->appendPlainText(l);
    if (!r.ok && !r.erro.isEmpty()) Dialogs::error(r.erro);
    return r.ok;
}
