/*
 * Builds the daily movement report: for each current account, its opening balance, then the
 * settled payments, receipts and transfers of the period, and then the totals and the closing
 * balance. Calcular runs its statements in a fixed order. First come the accounts and their
 * balances, which SaldoConta replaces when there is a start date, then payments, receipts and
 * transfers. Each movement row reaches its account through an id-to-position index, and rows for
 * accounts outside the list are dropped. Pipelines turns the Resultado into one master table of
 * accounts with four linked detail tables, which Layout reads. The window gathers the filters,
 * runs Calcular and previews the result.
 */
#include "relMovimentoDiario.h"
#include "Direitos.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "SaldoConta.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/Cursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace MovimentoDiario {

// Linear search by id; the pointer points into contas, so it stays valid only while that list is
// unchanged, and it is null when no account has the id.
const Conta *Resultado::conta(int id) const
{
    for (const Conta &c : contas)
        if (c.id == id) return &c;
    return nullptr;
}

namespace {

bool Ativo(const QVariant &v) { return v.isValid() && !v.isNull(); }

// The opening balance of the account's cash or bank day: that of the start
// date, or without one the account's first day.  A bank day opens with its
// available balance (our cheques issued and not yet cleared already out), as
// the payments listed count them on the day they were made.
void SaldoDoDia(const QString &dias, const QString &contas, const QString &chave, SqlRelatorio &sql, const QDate &inicio)
{
    // A bank day opens with its available balance and falls back to the plain previous balance
    // when that is null; a cash day has only the plain one.
    const QString saldo = dias == QLatin1String("ORV_BANCARIO") ? QStringLiteral("COALESCE(X.VL_DISPONIVEL_ANTERIOR, X.VL_SALDO_ANTERIOR)")
                                                                : QStringLiteral("X.VL_SALDO_ANTERIOR");
    // This is a correlated subquery on the outer P.ID_PLANOCONTA, so it only works inside a SELECT
    // over ORV_PLANOCONTAS aliased P; %1 is the day table, %2 its accounts table, %3 their join
    // key, %4 the balance expression.
    sql.Texto(QStringLiteral("(SELECT FIRST 1 %4 FROM %1 X JOIN %2 K ON K.%3 = X.%3 "
                             "WHERE K.ID_PLANOCONTA = P.ID_PLANOCONTA").arg(dias, contas, chave, saldo));
    // With a start date only sheets dated on that day qualify, from midnight to the next midnight,
    // so the subquery is null when the account has no sheet that day.
    if (inicio.isValid()) {
        sql.Igual(QStringLiteral(" AND X.DT_MOVIMENTO >= "), QDateTime(inicio, QTime(0, 0)));
        sql.Igual(QStringLiteral(" AND X.DT_MOVIMENTO < "), QDateTime(inicio.addDays(1), QTime(0, 0)));
    }
    // Closes the parenthesis opened above; the ordering makes FIRST 1 take the earliest sheet,
    // which without a start date is the account's first sheet ever.
    sql.Texto(QStringLiteral(" ORDER BY X.DT_MOVIMENTO, X.ID_MOVIMENTO)"));
}

// The day a settled title moved its account, as the day sheets count it: a
// cash account by the receipt or payment date; a bank by the credit or debit
// date, a payment made with one of our cheques by its payment date (the day
// the cheque was issued).
const QString DiaRecebimento = QStringLiteral(
    "IIF(EXISTS (SELECT 1 FROM ORV_CONTASCAIXA X WHERE X.ID_PLANOCONTA = ORV_RECEBIMENTOS.ID_CONTA_CREDITO), "
    "ORV_RECEBIMENTOS.DT_RECEBIMENTO, ORV_RECEBIMENTOS.DT_CREDITO)");
// A payment by one of our cheques takes the payment date even from a bank account. The SELECT and
// the period filter both use this expression, so the listed day and the filtered day always agree.
const QString DiaPagamento = QStringLiteral(
    "IIF(ORV_PAGAMENTOS.ID_CHEQUE IS NOT NULL OR EXISTS (SELECT 1 FROM ORV_CONTASCAIXA X WHERE X.ID_PLANOCONTA = "
    "ORV_PAGAMENTOS.ID_CONTA_DEBITO), ORV_PAGAMENTOS.DT_PAGAMENTO, ORV_PAGAMENTOS.DT_DEBITO)");

// Adds the cost and accounting options and the chosen cost centre to a statement, always qualified
// by the given table name.
void Opcoes(SqlRelatorio &sql, const QString &tabela, const Filtros &f)
{
    sql.SimNao(tabela + QStringLiteral(".TP_CUSTO"), f.custo);
    sql.SimNao(tabela + QStringLiteral(".TP_CONTABILIZAR"), f.contabilizado);
    if (Ativo(f.centroCusto)) sql.Igual(QStringLiteral(" AND %1.ID_CENTROCUSTO = ").arg(tabela), f.centroCusto);
}

} // namespace

Resultado Calcular(Connection &conexao, const Filtros &filtros)
{
    Resultado r;
    // a period without an end ends today
    Filtros f = filtros;
    // The start may stay invalid (an open start), but the end is always set, so every period
    // filter below has an upper bound.
    if (!f.fim.isValid()) f.fim = Relogio::Hoje();
    // Maps an account id to its position in r.contas, and each payment, receipt or transfer row
    // finds its account through it.
    QHash<int, int> indice;

    // ---- the accounts, inactive ones too, with their opening balances
    {
        // Columns 2 and 3 are the cash and bank opening subqueries built by SaldoDoDia.
        SqlRelatorio sql(QStringLiteral("SELECT P.ID_PLANOCONTA, P.TX_TITULO, "));
        SaldoDoDia(QStringLiteral("ORV_CAIXA"), QStringLiteral("ORV_CONTASCAIXA"), QStringLiteral("ID_CONTACAIXA"), sql, f.inicio);
        sql.Texto(QStringLiteral(" AS VL_CAIXA, "));
        SaldoDoDia(QStringLiteral("ORV_BANCARIO"), QStringLiteral("ORV_CONTASBANCARIAS"), QStringLiteral("ID_CONTABANCARIA"), sql, f.inicio);
        sql.Texto(QStringLiteral(" AS VL_BANCO FROM ORV_PLANOCONTAS P WHERE P.TP_CONTACORRENTE = 'S'"));
        // With one account chosen, the list holds only that account, so movements of any other
        // account find no index entry and are dropped.
        if (Ativo(f.contaCorrente)) sql.Igual(QStringLiteral(" AND P.ID_PLANOCONTA = "), f.contaCorrente);
        sql.Texto(QStringLiteral(" ORDER BY P.TX_TITULO"));
        DataSet q(&conexao);
        sql.Aplicar(q);
        // If the account query fails, the result has no accounts and ok is false, and no other
        // query runs.
        if (!q.open()) {
            r.ok = false;
            return r;
        }
        for (q.first(); !q.eof(); q.next()) {
            Conta c;
            c.id = q.field(0).asInteger();
            c.titulo = q.field(1).asString();
            // The opening balance stays an invalid variant when neither day table has a balance;
            // otherwise the two are added, e.g. cash 150.00 and bank 2,000.00 give 2,150.00.
            if (!q.field(2).isNull() || !q.field(3).isNull())
                c.saldoInicial = (q.field(2).asCurrency() + q.field(3).asCurrency()).toDouble();
            // The id is inserted before the append, so the stored position is exactly the index
            // the account takes.
            indice.insert(c.id, int(r.contas.size()));
            r.contas << c;
        }
    }
    // With a first day, each account opens with its balance at the start of
    // that day, as its day sheets have it (whether or not a sheet is dated
    // on it); without one, with the opening of its first sheet.
    if (f.inicio.isValid() && !r.contas.isEmpty()) {
        QList<qint64> ids;
        for (const Conta &c : std::as_const(r.contas)) ids << c.id;
        bool lido = true;
        // On a read failure lido turns false and Calcular stops with ok false, keeping the
        // accounts read so far.
        const QHash<qint64, SaldoConta::Saldo> saldos = SaldoConta::NoInicioDoDia(conexao, f.inicio, ids, &lido);
        if (!lido) {
            r.ok = false;
            return r;
        }
        for (Conta &c : r.contas) {
            const auto it = saldos.constFind(c.id);
            // This overwrites the subquery value. An account missing from the returned hash ends
            // with no opening balance, and the available balance is the one used.
            c.saldoInicial = it == saldos.constEnd() ? QVariant() : QVariant(it->disponivel.toDouble());
        }
    }
    // Only accounts with a known opening balance add to saldoAnterior; the others count as
    // nothing.
    for (const Conta &c : std::as_const(r.contas))
        if (c.saldoInicial.isValid()) r.saldoAnterior += Currency::fromDouble(c.saldoInicial.toDouble());

    // Runs one statement and hands each row to linha. A failure sets ok to false and skips the
    // rows, but Calcular still goes on to the next statement.
    const auto ler = [&](SqlRelatorio &sql, const std::function<void(DataSet &)> &linha) {
        DataSet q(&conexao);
        sql.Aplicar(q);
        if (!q.open()) {
            r.ok = false;
            return;
        }
        for (q.first(); !q.eof(); q.next()) linha(q);
    };

    // ---- payments made from the accounts (settled real titles)
    {
        // Payments must have a payment date and a non-null counting day. With a cost centre, the
        // FROM clause is the text PagamentosPorCusto builds for the listed columns, aliased
        // ORV_PAGAMENTOS, so the rest of the statement refers to it unchanged.
        SqlRelatorio sql(QStringLiteral(
            "SELECT ORV_PAGAMENTOS.ID_CONTA_DEBITO, %2 AS DT_PAGAMENTO, F.TX_TITULO AS TX_FAVORECIDO, ORV_PAGAMENTOS.TX_DESCRICAO, "
            "FP.TX_DESCRICAO AS TX_FORMA_CREDITO, ORV_PAGAMENTOS.VL_PAGAMENTO FROM %1 "
            "LEFT JOIN ORV_PLANOCONTAS F ON F.ID_PLANOCONTA = ORV_PAGAMENTOS.ID_CONTA_CREDITO "
            "LEFT JOIN ORV_FORMASPAGAMENTO FP ON FP.ID_FORMAPAGAMENTO = ORV_PAGAMENTOS.ID_FORMA_CREDITO "
            "WHERE ORV_PAGAMENTOS.TP_PAGAMENTO = 'R' AND ORV_PAGAMENTOS.DT_PAGAMENTO IS NOT NULL AND %2 IS NOT NULL")
                             // with one cost centre a split payable shows its line in that centre
                             .arg(Ativo(f.centroCusto)
                                      ? PagamentosPorCusto({QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("DT_PAGAMENTO"),
                                                            QStringLiteral("DT_DEBITO"), QStringLiteral("ID_CHEQUE"),
                                                            QStringLiteral("TX_DESCRICAO"), QStringLiteral("ID_CONTA_CREDITO"),
                                                            QStringLiteral("ID_FORMA_CREDITO"), QStringLiteral("TP_PAGAMENTO"),
                                                            QStringLiteral("TP_CUSTO"), QStringLiteral("TP_CONTABILIZAR")})
                                            + QStringLiteral(" ORV_PAGAMENTOS")
                                      : QStringLiteral("ORV_PAGAMENTOS"))
                             .arg(DiaPagamento));
        if (Ativo(f.contaCorrente)) sql.Igual(QStringLiteral(" AND ORV_PAGAMENTOS.ID_CONTA_DEBITO = "), f.contaCorrente);
        // The period is applied to the counting day, not the raw payment date, so a title enters
        // the report on the day it moved the account.
        sql.Periodo(DiaPagamento, f.inicio, f.fim);
        Opcoes(sql, QStringLiteral("ORV_PAGAMENTOS"), f);
        // Column 2 is the counting day, so each account's payments come out in date order.
        sql.Texto(QStringLiteral(" ORDER BY ORV_PAGAMENTOS.ID_CONTA_DEBITO, 2"));
        ler(sql, [&](DataSet &q) {
            const auto it = indice.constFind(q.field(0).asInteger());
            // Skips payments with no debit account or one outside the report's accounts.
            if (q.field(0).isNull() || it == indice.constEnd()) return;
            Conta &c = r.contas[*it];
            // Payments and receipts leave the second name empty; only transfers carry two account
            // names.
            c.pagamentos << Lancamento{q.field(1).asDate(), q.field(2).asString(), QString(), q.field(3).asString(),
                                       q.field(4).asString(), q.field(5).asCurrency()};
            c.totalPagamentos += q.field(5).asCurrency();
        });
    }

    // ---- receipts into the accounts
    {
        // Receipts have no split by cost centre; Opcoes filters them directly on
        // ORV_RECEBIMENTOS.ID_CENTROCUSTO.
        SqlRelatorio sql(QStringLiteral(
            "SELECT ORV_RECEBIMENTOS.ID_CONTA_CREDITO, %1 AS DT_RECEBIMENTO, C.TX_TITULO AS TX_CLIENTE, ORV_RECEBIMENTOS.TX_DESCRICAO, "
            "FR.TX_DESCRICAO AS TX_FORMA_DEBITO, ORV_RECEBIMENTOS.VL_RECEBIMENTO FROM ORV_RECEBIMENTOS "
            "LEFT JOIN ORV_PLANOCONTAS C ON C.ID_PLANOCONTA = ORV_RECEBIMENTOS.ID_CONTA_DEBITO "
            "LEFT JOIN ORV_FORMASRECEBIMENTO FR ON FR.ID_FORMARECEBIMENTO = ORV_RECEBIMENTOS.ID_FORMA_DEBITO "
            "WHERE ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R' AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NOT NULL AND %1 IS NOT NULL")
                             .arg(DiaRecebimento));
        if (Ativo(f.contaCorrente)) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = "), f.contaCorrente);
        sql.Periodo(DiaRecebimento, f.inicio, f.fim);
        Opcoes(sql, QStringLiteral("ORV_RECEBIMENTOS"), f);
        sql.Texto(QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.ID_CONTA_CREDITO, 2"));
        ler(sql, [&](DataSet &q) {
            const auto it = indice.constFind(q.field(0).asInteger());
            if (q.field(0).isNull() || it == indice.constEnd()) return;
            Conta &c = r.contas[*it];
            c.recebimentos << Lancamento{q.field(1).asDate(), q.field(2).asString(), QString(), q.field(3).asString(),
                                         q.field(4).asString(), q.field(5).asCurrency()};
            c.totalRecebimentos += q.field(5).asCurrency();
        });
    }

    // ---- transfers: out of the debit account, into the credit account (no options)
    {
        // Transfers ignore the account, cost and centre filters in the statement; WHERE 1 = 1 lets
        // Periodo append its conditions with AND.
        SqlRelatorio sql(QStringLiteral(
            "SELECT T.ID_CONTA_DEBITO, T.ID_CONTA_CREDITO, T.DT_TRANSFERENCIA, D.TX_TITULO AS TX_CONTA_DEBITO, C.TX_TITULO AS TX_CONTA_CREDITO, T.TX_DESCRICAO, "
            "T.VL_TRANSFERENCIA FROM ORV_TRANSFERENCIAS T "
            "LEFT JOIN ORV_PLANOCONTAS D ON D.ID_PLANOCONTA = T.ID_CONTA_DEBITO "
            "LEFT JOIN ORV_PLANOCONTAS C ON C.ID_PLANOCONTA = T.ID_CONTA_CREDITO WHERE 1 = 1"));
        sql.Periodo(QStringLiteral("T.DT_TRANSFERENCIA"), f.inicio, f.fim);
        sql.Texto(QStringLiteral(" ORDER BY T.DT_TRANSFERENCIA, T.ID_TRANSFERENCIA"));
        ler(sql, [&](DataSet &q) {
            const Lancamento l{q.field(2).asDate(), q.field(3).asString(), q.field(4).asString(), q.field(5).asString(),
                               QString(), q.field(6).asCurrency()};
            // One row can touch two listed accounts: 500.00 from A to B adds 500.00 to A's debits
            // and to B's credits. With a single account chosen, only its own side is kept.
            if (!q.field(0).isNull() && indice.contains(q.field(0).asInteger())) {
                Conta &c = r.contas[indice.value(q.field(0).asInteger())];
                c.debitos << l;
                c.totalDebitos += l.valor;
            }
            if (!q.field(1).isNull() && indice.contains(q.field(1).asInteger())) {
                Conta &c = r.contas[indice.value(q.field(1).asInteger())];
                c.creditos << l;
                c.totalCreditos += l.valor;
            }
        });
    }

    // Report totals are the sums over all accounts, including those without a known opening
    // balance.
    for (const Conta &c : r.contas) {
        r.pagamentos += c.totalPagamentos;
        r.recebimentos += c.totalRecebimentos;
        r.creditos += c.totalCreditos;
        r.debitos += c.totalDebitos;
    }
    // For example, an opening balance of 1,000.00 with payments of 300.00, receipts of 450.00,
    // credits of 200.00 and debits of 200.00 closes at 1,150.00.
    r.saldoAtual = r.saldoAnterior - r.pagamentos + r.recebimentos + r.creditos - r.debitos;
    return r;
}

// ---- pipelines and layout --------------------------------------------------------------------

Pipelines::Pipelines()
    : contas(QStringLiteral("Contas"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"), QStringLiteral("VL_SALDO_INICIAL")}),
      pagamentos(QStringLiteral("Pagamentos"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("DT_PAGAMENTO"), QStringLiteral("TX_FAVORECIDO"),
                                                QStringLiteral("TX_DESCRICAO"), QStringLiteral("TX_FORMA_CREDITO"), QStringLiteral("VL_PAGAMENTO")}),
      recebimentos(QStringLiteral("Recebimentos"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("TX_CLIENTE"),
                                                    QStringLiteral("TX_DESCRICAO"), QStringLiteral("TX_FORMA_DEBITO"), QStringLiteral("VL_RECEBIMENTO")}),
      creditos(QStringLiteral("Creditos"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("DT_TRANSFERENCIA"), QStringLiteral("TX_CONTA_DEBITO"),
                                            QStringLiteral("TX_CONTA_CREDITO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_TRANSFERENCIA")}),
      debitos(QStringLiteral("Debitos"), {QStringLiteral("ID_PLANOCONTA"), QStringLiteral("DT_TRANSFERENCIA"), QStringLiteral("TX_CONTA_DEBITO"),
                                          QStringLiteral("TX_CONTA_CREDITO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("VL_TRANSFERENCIA")})
{
    // Each detail table follows the current row of Contas by ID_PLANOCONTA, so every account's
    // band lists only its own movements.
    for (TablePipeline *p : {&pagamentos, &recebimentos, &creditos, &debitos})
        p->setMasterLink(&contas, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("ID_PLANOCONTA"));
}

// The window appends Configuracao after these five.
QList<DataPipeline *> Pipelines::Lista() { return {&contas, &pagamentos, &recebimentos, &creditos, &debitos}; }

void Pipelines::Preencher(const Resultado &r)
{
    // Clearing first keeps a second run from adding its rows after those of the previous one.
    for (TablePipeline *p : {&contas, &pagamentos, &recebimentos, &creditos, &debitos}) p->clear();
    for (const Conta &c : r.contas) {
        // The opening balance goes in as the stored variant, so an account without one gets an
        // invalid value rather than zero.
        contas.addRow({c.id, c.titulo, c.saldoInicial});
        for (const Lancamento &l : c.pagamentos) pagamentos.addRow({c.id, l.data, l.nome, l.descricao, l.forma, l.valor.toDouble()});
        for (const Lancamento &l : c.recebimentos) recebimentos.addRow({c.id, l.data, l.nome, l.descricao, l.forma, l.valor.toDouble()});
        // Credits and debits both carry the debit account name in the first text field and the
        // credit account name in the second, matching the column order declared in the
        // constructor.
        for (const Lancamento &l : c.creditos) creditos.addRow({c.id, l.data, l.nome, l.nome2, l.descricao, l.valor.toDouble()});
        for (const Lancamento &l : c.debitos) debitos.addRow({c.id, l.data, l.nome, l.nome2, l.descricao, l.valor.toDouble()});
    }
}

Report Layout()
{
    Report r(QStringLiteral("Relatório de Movimento Diário"));
    r.paper = Paper::a4(Orientation::Landscape);
    // The main section runs over Contas, so the detail band and its subreports repeat once per
    // account.
    r.main.pipeline = QStringLiteral("Contas");
    const double w = LarguraUtil(r);
    const QString valor = QStringLiteral("#,0.00;-#,0.00");

    // The page header draws the title, company, configuration title and period, with a rule at
    // height 20.
    Band &c = r.main.addBand(BandType::PageHeader, 22);
    c.addLabel(QStringLiteral("Movimento Diário"), {0, 0, w * 0.6, 6}).setName(QStringLiteral("lblTitulo")).setBold().setFontSize(12);
    c.addLabel(QStringLiteral("Sistema Brivasol"), {w * 0.6, 1, w * 0.4, 5}).setAlign(Align::Right).setFontSize(8);
    c.addField(QStringLiteral("TX_NOME"), {0, 7, w, 5}, QStringLiteral("Empresa")).setBold();
    c.addField(QStringLiteral("TX_TITULO"), {0, 13, w / 2, 5}, QStringLiteral("Configuracao")).setFontSize(9);
    c.addExpression(QStringLiteral("\"Data: \" + Configuracao.TX_PERIODO"), {w / 2, 13, w / 2, 5}).setAlign(Align::Right).setFontSize(9);
    c.addLine({0, 20, w, 0});

    // One detail band per account shows its name and opening balance, with the four movement lists
    // as subreports below.
    Band &d = r.main.addBand(BandType::Detail, 7);
    d.addExpression(QStringLiteral("\"Conta: \" + TX_TITULO"), {0, 0.5, w * 0.6, 5}).setBold().setFontSize(9);
    d.addLabel(QStringLiteral("Saldo Inicial:"), {w * 0.6, 0.5, 30, 5}).setBold().setFontSize(9);
    d.addField(QStringLiteral("VL_SALDO_INICIAL"), {w * 0.6 + 30, 0.5, 40, 5}).setFormat(valor).setAlign(Align::Right).setFontSize(9);

    struct Lista {
        const char *pipeline, *titulo, *total;
        const char *colunas[4][2]; // heading, field
        const char *campoValor;
    };
    const Lista listas[] = {
        {"Pagamentos", "Pagamentos", "Total de Pagamentos",
         {{"Favorecido", "TX_FAVORECIDO"}, {"Descrição", "TX_DESCRICAO"}, {"Forma de Pagamento", "TX_FORMA_CREDITO"}, {"Valor", "VL_PAGAMENTO"}},
         "VL_PAGAMENTO"},
        {"Recebimentos", "Recebimentos", "Total de Recebimentos",
         {{"Cliente", "TX_CLIENTE"}, {"Descrição", "TX_DESCRICAO"}, {"Forma de Recebimento", "TX_FORMA_DEBITO"}, {"Valor", "VL_RECEBIMENTO"}},
         "VL_RECEBIMENTO"},
        {"Creditos", "Transferências - Créditos", "Total de Créditos",
         {{"Conta de Débito", "TX_CONTA_DEBITO"}, {"Conta de Crédito", "TX_CONTA_CREDITO"}, {"Descrição", "TX_DESCRICAO"}, {"Valor", "VL_TRANSFERENCIA"}},
         "VL_TRANSFERENCIA"},
        {"Debitos", "Transferências - Débitos", "Total de Débitos",
         {{"Conta de Débito", "TX_CONTA_DEBITO"}, {"Conta de Crédito", "TX_CONTA_CREDITO"}, {"Descrição", "TX_DESCRICAO"}, {"Valor", "VL_TRANSFERENCIA"}},
         "VL_TRANSFERENCIA"},
    };
    // Column starts and widths of the four list columns: 0–78, 80–168, 170–228 and 230–260.
    const double x[] = {0, 80, 170, 230};
    const double larg[] = {78, 88, 58, 30};
    double y = 7;
    for (const Lista &l : listas) {
        Section &s = d.addSubReport(QString::fromLatin1(l.pipeline), {5, y, w - 5, 5});
        // Each subreport starts 0.1 lower than the previous one, at 7, 7.1, 7.2 and 7.3, which
        // keeps the four in list order.
        y += 0.1;
        Band &t = s.addBand(BandType::Title, 9);
        t.addLabel(QString::fromUtf8(l.titulo), {0, 0, 80, 4.5}).setBold().setFontSize(8);
        for (int k = 0; k < 4; ++k)
            t.addLabel(QString::fromUtf8(l.colunas[k][0]), {x[k], 4.5, larg[k], 4}).setFontSize(7).setBold().setAlign(k == 3 ? Align::Right : Align::Left);
        Band &det = s.addBand(BandType::Detail, 4);
        for (int k = 0; k < 4; ++k) {
            Item &it = det.addField(QString::fromLatin1(l.colunas[k][1]), {x[k], 0, larg[k], 4}).setFontSize(7);
            if (k == 3) it.setFormat(valor).setAlign(Align::Right);
        }
        Band &sum = s.addBand(BandType::Summary, 5);
        // The total's label sits under the third column and its sum under the value column.
        sum.addLabel(QString::fromUtf8(l.total), {x[2], 0.5, larg[2], 4}).setBold().setFontSize(7);
        sum.addSum(QString::fromLatin1(l.campoValor), {x[3], 0.5, larg[3], 4}).setFormat(valor).setAlign(Align::Right).setBold().setFontSize(7);
    }

    // The closing summary reads its six values from Configuracao, 5 apart starting at 3, so the
    // last ends at 33 inside the 34-high band.
    Band &resumo = r.main.addBand(BandType::Summary, 34);
    resumo.addLine({0, 1, w, 0});
    const struct { const char *rotulo, *campo; } linhas[] = {
        {"Saldo Anterior", "VL_SALDO_ANTERIOR"},
        {"Total de Recebimentos", "VL_RECEBIMENTOS"},
        {"Total de Pagamentos", "VL_PAGAMENTOS"},
        {"Total de Transferências (+)", "VL_CREDITOS"},
        {"Total de Transferências (-)", "VL_DEBITOS"},
        {"Saldo Atual", "VL_SALDO_ATUAL"},
    };
    double yr = 3;
    for (const auto &l : linhas) {
        resumo.addLabel(QString::fromUtf8(l.rotulo), {w - 110, yr, 60, 5}).setBold().setFontSize(9);
        resumo.addField(QString::fromLatin1(l.campo), {w - 50, yr, 50, 5}, QStringLiteral("Configuracao"))
            .setFormat(valor).setAlign(Align::Right).setFontSize(9);
        yr += 5;
    }
    RodapePadrao(r);
    return r;
}

} // namespace MovimentoDiario

// ---- the window ----------------------------------------------------------------------------

TrelMovimentoDiario::TrelMovimentoDiario(QWidget *owner, Connection *conexao)
    : TmstMaster(QStringLiteral("relMovimentoDiario"), owner),
      m_conexao(conexao ? *conexao : dtmSistema->IBODatabase()),
      m_tblContas(std::make_unique<DataSet>(&m_conexao)),
      m_tblCentros(std::make_unique<DataSet>(&m_conexao)),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); })),
      m_pipelines(std::make_unique<MovimentoDiario::Pipelines>())
{
    // The form stacks period, account, cost centre, option and button groups on pnlCorpo in that
    // order.
    setWindowTitle(QStringLiteral("Relatório de Movimento Diário"));
    auto *corpo = new QVBoxLayout(pnlCorpo);
    GrupoPeriodo(pnlCorpo, corpo, edtDataInicial, edtDataFinal);

    GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Conta Corrente "), QStringLiteral("Todas"), chkContaCorrente, cmbContaCorrente);
    GrupoTodos(pnlCorpo, corpo, QStringLiteral(" Centro de Custo "), QStringLiteral("Todos"), chkCentrosCusto, cmbCentrosCusto);
    // The combo offers only active accounts, while Calcular with "Todas" also includes inactive
    // ones.
    m_tblContas->setSql(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTACORRENTE = 'S' "
                                       "AND TP_SITUACAO = 'A' ORDER BY TX_TITULO"));
    // The FiltroTodos objects tie each check box to its combo; FiltrosEscolhidos reads the chosen
    // key from them.
    m_filtroConta = new FiltroTodos(chkContaCorrente, cmbContaCorrente, m_tblContas.get(), QStringLiteral("ID_PLANOCONTA"),
                                    QStringLiteral("TX_TITULO"), QStringLiteral("Conta Corrente: "), this);
    m_tblCentros->setSql(QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = 'A' "
                                        "ORDER BY TX_TITULO"));
    m_filtroCentro = new FiltroTodos(chkCentrosCusto, cmbCentrosCusto, m_tblCentros.get(), QStringLiteral("ID_CENTROCUSTO"),
                                     QStringLiteral("TX_TITULO"), QStringLiteral("Centro de Custo: "), this);

    QHBoxLayout *lo = GrupoCustoContabilizado(pnlCorpo, corpo, cmbCusto, cmbContabilizado);
    lo->addStretch();

    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });

    DatasPadrao(edtDataInicial, edtDataFinal);
}

// Defined here, where db/DataSet.h is included, so the unique_ptr members are destroyed with
// complete types.
TrelMovimentoDiario::~TrelMovimentoDiario() = default;

MovimentoDiario::Filtros TrelMovimentoDiario::FiltrosEscolhidos() const
{
    MovimentoDiario::Filtros f;
    f.inicio = edtDataInicial->Data();
    f.fim = edtDataFinal->Data();
    f.contaCorrente = m_filtroConta->Chave();
    f.centroCusto = m_filtroCentro->Chave();
    // The cost and accounting options are passed on as the combo's visible text.
    f.custo = cmbCusto->currentText();
    f.contabilizado = cmbContabilizado->currentText();
    return f;
}

QVariant TrelMovimentoDiario::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    // Field names match regardless of case. The values come from the last run, and an unknown name
    // gives an invalid variant.
    const QString nome = campo.toUpper();
    const MovimentoDiario::Resultado &r = UltimoResultado;
    if (nome == QLatin1String("TX_TITULO")) return Titulo;
    if (nome == QLatin1String("TX_PERIODO")) return Periodo;
    if (nome == QLatin1String("VL_SALDO_ANTERIOR")) return r.saldoAnterior.toDouble();
    if (nome == QLatin1String("VL_RECEBIMENTOS")) return r.recebimentos.toDouble();
    if (nome == QLatin1String("VL_PAGAMENTOS")) return r.pagamentos.toDouble();
    if (nome == QLatin1String("VL_CREDITOS")) return r.creditos.toDouble();
    if (nome == QLatin1String("VL_DEBITOS")) return r.debitos.toDouble();
    if (nome == QLatin1String("VL_SALDO_ATUAL")) return r.saldoAtual.toDouble();
    return QVariant();
}

void TrelMovimentoDiario::btnVisualizarClick()
{
    // The permission check comes before filter validation, and either failure returns without
    // running.
    if (!Direitos::PermitirJanela(QStringLiteral("TrelMovimentoDiario"))) return;
    if (!FiltrosLegiveis(this)) return;
    const MovimentoDiario::Filtros f = FiltrosEscolhidos();
    {
        // The busy cursor lasts only for the computation.
        BusyCursor ampulheta;
        UltimoResultado = MovimentoDiario::Calcular(m_conexao, f);
    }
    // A failed run shows nothing, though UltimoResultado already holds the failed result.
    if (!UltimoResultado.ok) return;
    Titulo = QStringLiteral("Centro de Custo: ") + (f.centroCusto.isValid() ? m_filtroCentro->Texto() : QStringLiteral("TODOS"));
    // an empty end is today, and the heading says so
    Periodo = TextoPeriodo(f.inicio, f.fim.isValid() ? f.fim : Relogio::Hoje());
    // The pipelines are filled before the preview so the layout reads this run's rows, with
    // Configuracao listed last.
    m_pipelines->Preencher(UltimoResultado);
    Report layout = MovimentoDiario::Layout();
    QList<DataPipeline *> pipelines = m_pipelines->Lista();
    pipelines << m_pplConfiguracao.get();
    Exibir(layout, pipelines);
}

// Kept virtual so a subclass can take the layout and pipelines instead of opening the preview.
void TrelMovimentoDiario::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}
