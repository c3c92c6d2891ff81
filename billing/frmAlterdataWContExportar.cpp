#include "frmAlterdataWContExportar.h"
#include "ArquivoAoLado.h"
#include "EscritaGuardada.h"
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

// What a row held when its lines were written: the row must still hold it,
// read inside the run's transaction, to be marked.
EscritaGuardada::LinhaVista vista(const Query &q, const QString &tabela, const QString &nome)
{
    EscritaGuardada::LinhaVista v{tabela, q.columnName(0), q.value(0), {}, nome};
    for (int i = 1; i < q.columnCount(); ++i) v.vistos.append({q.columnName(i), q.value(i)});
    return v;
}

QString nomeTitulo(const char *oQue, const QVariant &documento, const QVariant &descricao, qint64 chave)
{
    const QString numero = documento.toString().trimmed(), texto = descricao.toString().trimmed();
    return QString::fromUtf8(oQue) + u' ' + (numero.isEmpty() ? QString::number(chave) : numero)
           + (texto.isEmpty() ? QString() : QStringLiteral(" (") + texto + u')');
}

} // namespace

QString NomeArquivo(const QString &pasta, const QDate &inicio, const QDate &fim, const QString &sufixo)
{
    QString p = pasta;
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
    return p + inicio.toString(QStringLiteral("yyyy-MM-dd")) + u'-' + fim.toString(QStringLiteral("yyyy-MM-dd")) + sufixo;
}

// Every letter goes up, the accented ones too ("escritório" is "ESCRITÓRIO").
QString Maiusculas(const QString &texto) { return texto.toUpper(); }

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

    // the three files are written beside their places first: a folder that
    // cannot take them stops the run before anything is read or marked
    std::vector<std::unique_ptr<ArquivoAoLado>> arquivos;
    for (const QString &nome : r.arquivos) {
        auto f = std::make_unique<ArquivoAoLado>(nome);
        if (!f->Gravar({})) {
            r.erro = f->Erro();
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
    // each row written, as it was read, with the cost split its lines came from
    struct Marca {
        EscritaGuardada::LinhaVista linha;
        QString atribuicoes;
        QList<QVariantList> rateio;
        bool pagamento = false;
    };
    QList<Marca> marcas;
    const QString marcaBaixa = QStringLiteral("TP_EXPORTADO_BAIXA = 'S', DT_EXPORTACAO_BAIXA = ?, ID_USUARIO = ?, "
                                              "DT_ATUALIZACAO = ?");
    const QString sqlRateio = QStringLiteral("SELECT ID_CUSTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO "
                                             "FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = ? ORDER BY ID_CUSTO");
    auto linhasDe = [](Query &q) {
        QList<QVariantList> linhas;
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.columnCount(); ++i) l << q.value(i);
            linhas << l;
        }
        return linhas;
    };

    // ---- payments
    log << QString() << QStringLiteral("Exportando BAIXAS") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_PAGAMENTO, DT_PAGAMENTO, VL_PAGAMENTO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, "
                                   "ID_CONTA_CREDITO, ID_CENTROCUSTO, DT_VENCIMENTO, DT_LANCAMENTO, CD_CREDITO, TX_DESCRICAO, "
                                   "TP_EXPORTADO_BAIXA, TP_CONTABILIZAR, DT_ATUALIZACAO "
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

            if (!custos.exec(sqlRateio, {t.chave})) return r;
            const QList<QVariantList> rateio = linhasDe(custos);
            for (const QVariantList &custo : rateio) {
                Titulo parte = t;
                parte.debito = custo.at(1);
                parte.valor = custo.at(3).toDouble();
                lancar(0, parte, comCentro ? custo.at(2) : QVariant(), QStringLiteral("Baixa Rateada: "));
            }
            if (rateio.isEmpty()) {
                lancar(0, t, comCentro ? centro : QVariant(), QStringLiteral("Baixa: "));
            }
            marcas << Marca{vista(q, QStringLiteral("ORV_PAGAMENTOS"), nomeTitulo("o pagamento", q.value(9), q.value(10), t.chave)),
                            marcaBaixa, rateio, true};
            ++r.baixas;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    // ---- receipts
    log << QString() << QStringLiteral("Exportando Recebimentos") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_RECEBIMENTO, DT_RECEBIMENTO, VL_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, "
                                   "CD_DEBITO, TP_EXPORTADO_BAIXA, TP_CONTABILIZAR, DT_ATUALIZACAO "
                                   "FROM ORV_RECEBIMENTOS WHERE DT_RECEBIMENTO >= ? AND DT_RECEBIMENTO < ? "
                                   "AND VL_RECEBIMENTO > 0")
                        + selecao("TP_EXPORTADO_BAIXA") + contabilizar
                        + QStringLiteral(" ORDER BY DT_RECEBIMENTO, ID_RECEBIMENTO"),
                    periodo))
            return r;
        while (q.next()) {
            Titulo t = lido(q);
            t.historico = cad.titulo(t.credito) + QStringLiteral(" Rcto Doc. Nº ") + q.value(5).toString();
            lancar(1, t, QVariant(), QStringLiteral("Recebimento: "));
            marcas << Marca{vista(q, QStringLiteral("ORV_RECEBIMENTOS"), nomeTitulo("o recebimento", q.value(5), {}, t.chave)),
                            marcaBaixa, {}, false};
            ++r.recebimentos;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    // ---- transfers
    log << QString() << QStringLiteral("Exportando Tranferências") << QString();
    {
        Query q(conexao);
        if (!q.exec(QStringLiteral("SELECT ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_CREDITO, "
                                   "ID_CONTA_DEBITO, TP_EXPORTADO, DT_ATUALIZACAO FROM ORV_TRANSFERENCIAS "
                                   "WHERE DT_TRANSFERENCIA >= ? AND DT_TRANSFERENCIA < ? AND VL_TRANSFERENCIA > 0")
                        + selecao("TP_EXPORTADO")
                        + QStringLiteral(" ORDER BY DT_TRANSFERENCIA, ID_TRANSFERENCIA"),
                    periodo))
            return r;
        while (q.next()) {
            Titulo t = lido(q);
            t.historico = HistoricoTransferencia;
            lancar(2, t, QVariant(), QStringLiteral("Transferência: "));
            marcas << Marca{vista(q, QStringLiteral("ORV_TRANSFERENCIAS"),
                                  QStringLiteral("a transferência %1 (%2)").arg(t.chave).arg(Valor(t.valor))),
                            QStringLiteral("TP_EXPORTADO = 'S', DT_EXPORTACAO = ?, ID_USUARIO = ?, DT_ATUALIZACAO = ?"), {},
                            false};
            ++r.transferencias;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    // ---- marks and files together
    // A row is marked exported only while it still holds, read and locked
    // inside the run's transaction, what its lines were written from (its
    // values, its stamp, its export mark and its cost split): a row another
    // user changed, reopened or deleted since it was read stops the run,
    // and nothing is marked and no file is left.
    EscritaGuardada g(conexao);
    for (const Marca &m : marcas) {
        if (!g.Atualizar(m.linha, m.atribuicoes, {o.agora, o.idUsuario, o.agora})) break;
        if (!m.pagamento) continue;
        const auto rateio = g.LerTodas(sqlRateio, {m.linha.chave}, m.linha.nome);
        if (!rateio) break;
        bool igual = rateio->size() == m.rateio.size();
        for (qsizetype i = 0; igual && i < rateio->size(); ++i)
            for (qsizetype k = 0; igual && k < rateio->at(i).size(); ++k)
                igual = EscritaGuardada::MesmoValor(rateio->at(i).at(k), m.rateio.at(i).at(k));
        if (!igual && !g.Alterada(m.linha.nome)) break;
    }
    if (!g.Ativa()) {
        r.erro = g.MotivoFrase() + QStringLiteral(" durante a exportação. Exporte novamente.");
        r.baixas = r.recebimentos = r.transferencias = 0;
        return r;
    }
    // the files take their places; the run's confirmation keeps them
    bool ok = true;
    for (size_t i = 0; ok && i < arquivos.size(); ++i) {
        ok = arquivos[i]->Gravar(saida[i]) && arquivos[i]->PorNoLugar();
        if (!ok) r.erro = arquivos[i]->Erro();
    }
    if (!ok || !g.Confirmar()) {
        for (auto &f : arquivos) f->Desfazer();
        if (ok) r.erro = QStringLiteral("A exportação não foi gravada: ") + g.Motivo() + QStringLiteral(". Nenhum arquivo foi gerado.");
        r.baixas = r.recebimentos = r.transferencias = 0;
        return r;
    }
    for (auto &f : arquivos) f->Manter();

    log << QString() << QStringLiteral("Fim da Exportação");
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
