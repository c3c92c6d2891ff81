// The cash day and the bank day with another user at work: "Encerrar
// Movimento" works out the day's totals again inside the transaction that
// closes the sheet and writes the account's balance, and "Remover" of a
// transfer deletes it only while it holds what the day's list showed.  A
// refusal by the database half-way changes nothing.
#include "core/PrincipalTeste.h"
#include "db/Connection.h"
#include "movements/movBancario.h"
#include "movements/movCaixa.h"
#include "movements/SeletorBaixaCaixa.h"
#include "movements/TransferenciaDia.h"
#include "support/Digitacao.h"
#include "support/Modais.h"
#include "support/Recomeco.h"
#include "support/VezDoOutro.h"
#include "ui/DBEdit.h"
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {
const QDate Dia1(2026, 3, 10);  // a Tuesday
constexpr int Caixa = 10, Banco = 11, Outro = 12, Cliente = 40;

// One of the two day sheets.
struct Folha {
    const char *nome;
    bool banco;
    const char *tabelaDia, *tabelaConta, *chaveConta, *saldoConta;
    int conta, planoConta;
};
const Folha Folhas[] = {
    {"cash day", false, "ORV_CAIXA", "ORV_CONTASCAIXA", "ID_CONTACAIXA", "VL_SALDO", 1, Caixa},
    {"bank day", true, "ORV_BANCARIO", "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "VL_SALDO_BANCARIO", 4, Banco},
};
}  // namespace

class DiasConcorrencia : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Relogio::DefinirParaTestes([] { return QDateTime(Dia1, QTime(18, 0)); });
        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{Caixa, "CAIXA GERAL", "A", "S"}, {Banco, "BANCO ITAU", "A", "S"}, {Outro, "BANCO BRADESCO", "A", "S"},
                      {Cliente, "CLIENTE Y", "A", "N"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::number(p.id), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (3, 'ESPECIE')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO) VALUES (1)"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, TP_SITUACAO, ID_PLANOCONTA, VL_SALDO, "
                           "DT_SALDO) VALUES (1, 'CAIXA GERAL', 'A', ?, 1000, ?)",
                           {Caixa, Dia1}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, VL_SALDO_BANCARIO, VL_SALDO_DISPONIVEL, DT_SALDO) "
                           "VALUES (4, 'ITAU', ?, '341', 'A', 1000, 1000, ?)",
                           {Banco, Dia1}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, "
                           "VL_SALDO_ANTERIOR, VL_SALDO_ATUAL) VALUES (900, 1, 'A', ?, 1000, 1000)",
                           {Dia1}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, "
                           "VL_SALDO_ANTERIOR, VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) "
                           "VALUES (901, 4, 'A', ?, 1000, 1000, 1000, 1000)",
                           {Dia1}));
        // the database's refusals, switched on by a row of RECUSA (made before
        // the windows prepare their statements, which keep the triggers they saw)
        ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'recusado'"));
        ASSERT_TRUE(c.exec("CREATE TABLE RECUSA (ALVO VARCHAR(20))"));
        for (const char *tabela : {"ORV_CONTASCAIXA", "ORV_CONTASBANCARIAS"})
            ASSERT_TRUE(c.execDirect(QStringLiteral("CREATE TRIGGER TR_RECUSA_%1 FOR %1 BEFORE UPDATE AS BEGIN "
                                                    "IF (EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'SALDO')) THEN "
                                                    "EXCEPTION E_RECUSA; END")
                                         .arg(QLatin1String(tabela))));
        for (const char *tabela : {"ORV_CAIXA", "ORV_BANCARIO"})
            ASSERT_TRUE(c.execDirect(QStringLiteral("CREATE TRIGGER TR_RECUSA_%1 FOR %1 BEFORE UPDATE AS BEGIN "
                                                    "IF (EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'FOLHA')) THEN "
                                                    "EXCEPTION E_RECUSA; END")
                                         .arg(QLatin1String(tabela))));
        ASSERT_TRUE(c.execDirect("CREATE TRIGGER TR_RECUSA_TRANSFERENCIA FOR ORV_TRANSFERENCIAS BEFORE DELETE AS BEGIN "
                                 "IF (EXISTS (SELECT 1 FROM RECUSA WHERE ALVO = 'TRANSFERENCIA')) THEN "
                                 "EXCEPTION E_RECUSA; END"));
        iniciarModulos();
    }
    void TearDown() override
    {
        fechar();
        PrincipalTeste::TearDown();
    }

    // The window of the sheet on its account's only day.
    TmstCadastro &abrir(const Folha &f)
    {
        fechar();
        TdtmOrvanel &o = *orvanel;
        DataSet &contas = f.banco ? o.tblContasBancarias : o.tblContasCaixa;
        EXPECT_TRUE(contas.isActive() ? contas.refresh() : contas.open());
        EXPECT_TRUE(contas.locate(QString::fromLatin1(f.chaveConta), f.conta));
        DataSet &d = dia(f);
        EXPECT_TRUE(d.isActive() ? d.refresh() : d.open());
        if (f.banco) janela = new TmovBancario;
        else janela = new TmovCaixa;
        janela->show();
        return *janela;
    }
    void fechar()
    {
        if (!janela) return;
        for (DataSet *d : {&orvanel->tblCaixa, &orvanel->tblBancario})
            if (d->isEditing()) d->cancel();
        delete janela.data();
    }
    DataSet &dia(const Folha &f) { return f.banco ? orvanel->tblBancario : orvanel->tblCaixa; }
    QVariant daFolha(const Folha &f, const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM %2 WHERE DT_MOVIMENTO = ?").arg(QLatin1String(campo), QLatin1String(f.tabelaDia)),
                     {Dia1});
    }
    double saldoConta(const Folha &f)
    {
        return valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(QLatin1String(f.saldoConta), QLatin1String(f.tabelaConta), QLatin1String(f.chaveConta)),
                     {f.conta})
            .toDouble();
    }
    // A receipt of 100,00 that another user records on the sheet's day.
    void outroRecebe(const Folha &f)
    {
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        ASSERT_TRUE(outro->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                                "ID_CONTA_DEBITO, ID_CONTA_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_VENCIMENTO, "
                                "DT_RECEBIMENTO, DT_CREDITO) VALUES (77, 'R', 'B', 'ORV', ?, ?, 100, 100, ?, ?, ?)",
                                {Cliente, f.planoConta, Dia1, Dia1, Dia1}));
    }
    // "Modificar" opens the day for changes (its pages take no clicks before), then "Remover".
    void clicarRemoverTransferencia(const Folha &f)
    {
        if (!dia(f).isEditing()) janela->btnModificar->click();
        ASSERT_TRUE(dia(f).isEditing());
        if (f.banco) static_cast<TmovBancario *>(janela.data())->btnRemoverTransferencia->click();
        else static_cast<TmovCaixa *>(janela.data())->btnRemoverTransferencia->click();
    }
    // Another copy of the program closes the sheet's day (its totals as they stand).
    void outraCopiaEncerra(const Folha &f)
    {
        std::unique_ptr<Connection> outra = db.openAnother();
        ASSERT_TRUE(outra && outra->isOpen());
        ASSERT_TRUE(outra->exec(QStringLiteral("UPDATE %1 SET TP_SITUACAO = 'F' WHERE DT_MOVIMENTO = ?")
                                    .arg(QLatin1String(f.tabelaDia)),
                                {Dia1}));
    }
    QPushButton *botao(const char *nome) { return janela->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    void encerrar(const Folha &f)
    {
        if (f.banco) static_cast<TmovBancario *>(janela.data())->mnuEncerrarMovimento->trigger();
        else static_cast<TmovCaixa *>(janela.data())->mnuEncerrarMovimento->trigger();
    }

    QPointer<TmstCadastro> janela;
};

// A receipt another user records on the day while the closing question is
// on the screen counts in the closed day and in the account's balance.
// Refused by the database half-way (the account's balance), the day stays
// open with its totals and the balance as they were; with the refusal gone
// the same closing goes through.
TEST_F(DiasConcorrencia, ClosingTheDayWorksOutItsTotalsInsideItsTransaction)
{
    const QString pergunta = QStringLiteral("O MOVIMENTO do dia 10/03/2026 será FECHADO. Confirma?");
    for (const Folha &f : Folhas) {
        SCOPED_TRACE(f.nome);
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        ASSERT_TRUE(db.connection().exec(QStringLiteral("UPDATE %1 SET TP_SITUACAO = 'A', VL_RECEBIMENTOS = 0, VL_SALDO_ATUAL = 1000")
                                             .arg(QLatin1String(f.tabelaDia))));
        abrir(f);
        ASSERT_FALSE(dia(f).isEditing());

        // refused half-way: nothing changes
        ASSERT_TRUE(db.connection().exec("INSERT INTO RECUSA VALUES ('SALDO')"));
        respostas.clear();
        respostas.answerYes();
        {
            VezDoOutro outro(respostas, pergunta, [&] { outroRecebe(f); });
            encerrar(f);
        }
        EXPECT_EQ(respostas.texts().last(),
                  QStringLiteral("O MOVIMENTO do dia 10/03/2026 não foi fechado: o movimento do dia 10/03/2026 foi "
                                 "recusado pelo banco de dados."));
        EXPECT_EQ(daFolha(f, "TP_SITUACAO").toString(), QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_SALDO_ATUAL").toDouble(), 1000);
        EXPECT_DOUBLE_EQ(saldoConta(f), 1000);
        EXPECT_FALSE(orvanel->conexao().inTransaction());
        EXPECT_EQ(dia(f).fieldByName("TP_SITUACAO").asString(), QStringLiteral("A"));

        // the program is started again; the receipt is there, the refusal gone
        ASSERT_TRUE(recomecarAposParada({&db.connection(), &orvanel->conexao()}));
        ASSERT_TRUE(db.connection().exec("DELETE FROM RECUSA"));
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        abrir(f);
        respostas.clear();
        respostas.answerYes();
        {
            VezDoOutro outro(respostas, pergunta, [&] { outroRecebe(f); });
            encerrar(f);
        }
        EXPECT_EQ(respostas.texts(), QStringList{pergunta});
        EXPECT_EQ(daFolha(f, "TP_SITUACAO").toString(), QStringLiteral("F"));
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_RECEBIMENTOS").toDouble(), 100);
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_SALDO_ATUAL").toDouble(), 1100);
        EXPECT_DOUBLE_EQ(saldoConta(f), 1100);
        EXPECT_FALSE(dia(f).isEditing());
        EXPECT_FALSE(orvanel->conexao().inTransaction());
    }
}

// "Remover" of a transfer on either day deletes it only while it holds
// what the day's list showed: another user's correction, change of account,
// later save or delete since the list was read leaves the row as that user
// left it and names the transfer; a refusal by the database deletes
// nothing; a transfer one of our cheques pays stays with its cheque.
TEST_F(DiasConcorrencia, RemovingATransferComparesTheRowWithTheList)
{
    const QString nome = QStringLiteral("a transferência de 100,00 (DEPOSITO)");
    const struct {
        const char *caso;
        const char *sql;  // another user's change after the list was read
        QString motivo;   // empty: deleted
        bool cheque = false;
    } casos[] = {
        {"unchanged", nullptr, {}},
        {"amount corrected", "UPDATE ORV_TRANSFERENCIAS SET VL_TRANSFERENCIA = 150", nome + QStringLiteral(" foi alterada por outro usuário")},
        {"other account", "UPDATE ORV_TRANSFERENCIAS SET ID_CONTA_CREDITO = 40", nome + QStringLiteral(" foi alterada por outro usuário")},
        {"saved again", "UPDATE ORV_TRANSFERENCIAS SET DT_ATUALIZACAO = '2026-03-10 17:00:00'",
         nome + QStringLiteral(" foi alterada por outro usuário")},
        {"deleted", "DELETE FROM ORV_TRANSFERENCIAS", nome + QStringLiteral(" foi alterada por outro usuário")},
        {"refused by the database", "INSERT INTO RECUSA VALUES ('TRANSFERENCIA')",
         nome + QStringLiteral(" foi recusada pelo banco de dados")},
        {"paid by our cheque", nullptr, nome + QStringLiteral(" é paga pelo cheque 000121"), true},
    };
    for (const Folha &f : Folhas)
        for (const auto &k : casos) {
            SCOPED_TRACE(std::string(f.nome) + ": " + k.caso);
            Connection &c = db.connection();
            ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));  // first: the refusal of the case before stops deletes
            ASSERT_TRUE(c.exec("DELETE FROM ORV_TRANSFERENCIAS"));
            ASSERT_TRUE(c.exec("DELETE FROM ORV_CHEQUES"));
            ASSERT_TRUE(c.exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, DT_VENCIMENTO, "
                               "VL_CHEQUE, TP_SITUACAO) VALUES (5, 4, '000121', ?, ?, 100, 'E')",
                               {Dia1, Dia1}));
            ASSERT_TRUE(c.exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, TX_DESCRICAO, "
                               "VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_FORMAPAGAMENTO, ID_CHEQUE, ID_USUARIO, "
                               "DT_ATUALIZACAO) VALUES (500, ?, 'DEPOSITO', 100, ?, ?, 3, ?, 1, '2026-03-10 09:00:00')",
                               {Dia1, f.planoConta, Outro, k.cheque ? QVariant(5) : QVariant()}));
            abrir(f);
            ASSERT_EQ((f.banco ? orvanel->tblBancarioTransferencias : orvanel->tblCaixaTransferencias).recordCount(), 1);
            if (k.sql) {
                std::unique_ptr<Connection> outro = db.openAnother();
                ASSERT_TRUE(outro && outro->isOpen());
                ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql)));
            }
            const auto linha = [&] {
                QVariantList r;
                Query q(c);
                if (q.exec("SELECT * FROM ORV_TRANSFERENCIAS") && q.next())
                    for (int i = 0; i < q.columnCount(); ++i) r << q.value(i);
                return r;
            };
            const QVariantList antes = linha();
            respostas.clear();
            clicarRemoverTransferencia(f);
            EXPECT_FALSE(orvanel->conexao().inTransaction());
            if (k.motivo.isEmpty()) {
                EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'/').toStdString();
                EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), 0);
                EXPECT_DOUBLE_EQ(dia(f).fieldByName("VL_TRANSFERENCIAS").asFloat(), 0);
            } else {
                ASSERT_FALSE(respostas.texts().isEmpty());
                EXPECT_EQ(respostas.texts().last(), QStringLiteral("A transferência não foi apagada: ") + k.motivo + u'.');
                EXPECT_EQ(linha(), antes);
            }
            ASSERT_TRUE(recomecarAposParada({&db.connection(), &orvanel->conexao()}));
        }
}

// Two copies have the day open.  While this copy's transfer dialog (or its
// settlement picker) is on the screen, the other copy closes the day.  The
// write, asked inside its own transaction whether the sheet is still open in
// the database, is refused naming the day: the closed day keeps its rows,
// totals and the account's balance.  With the day open the same write goes.
TEST_F(DiasConcorrencia, AWriteIntoADayAnotherCopyClosedIsRefused)
{
    const QString fechado = QStringLiteral("o movimento do dia 10/03/2026 está fechado.");
    for (const Folha &f : Folhas)
        for (const bool outraFecha : {true, false}) {
            SCOPED_TRACE(std::string(f.nome) + (outraFecha ? ": closed by the other copy" : ": open"));
            Connection &c = db.connection();
            ASSERT_TRUE(c.exec("DELETE FROM ORV_TRANSFERENCIAS"));
            ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
            ASSERT_TRUE(c.exec("DELETE FROM ORV_PAGAMENTOS"));
            ASSERT_TRUE(c.exec(QStringLiteral("UPDATE %1 SET TP_SITUACAO = 'A'").arg(QLatin1String(f.tabelaDia))));
            // an open title for the day's picker: a receivable on the cash
            // day, a payable on the bank day
            if (f.banco)
                ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                                   "ID_CONTA_CREDITO, CD_CREDITO, VL_DOCUMENTO, DT_VENCIMENTO) "
                                   "VALUES (70, 'R', 'A', 'ORV', ?, 'NF-70', 30, ?)",
                                   {Cliente, Dia1}));
            else
                ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                                   "ID_CONTA_DEBITO, CD_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO) "
                                   "VALUES (70, 'R', 'A', 'ORV', ?, 'NF-70', 30, ?)",
                                   {Cliente, Dia1}));
            abrir(f);
            janela->btnModificar->click();
            ASSERT_TRUE(dia(f).isEditing());

            // a transfer of 5,00 to the other bank
            respostas.clear();
            bool confirmada = true;
            Modais::quandoAbrir<TTransferenciaDia>([&](TTransferenciaDia &d) {
                if (outraFecha) outraCopiaEncerra(f);
                orvanel->tblTransferencias.fieldByName("ID_CONTA_CREDITO").setValue(Outro);
                Digitacao::digitar(d.edtValor, QStringLiteral("5,00"));
                confirmada = d.Confirmar();
                if (!confirmada) d.reject();
            });
            botao("btnAdicionarTransferencia")->click();
            EXPECT_EQ(confirmada, !outraFecha);
            EXPECT_EQ(contar(QStringLiteral("ORV_TRANSFERENCIAS")), outraFecha ? 0 : 1);
            if (outraFecha) {
                ASSERT_FALSE(respostas.texts().isEmpty());
                EXPECT_EQ(respostas.texts().last(), QStringLiteral("A transferência não foi gravada: ") + fechado);
            }

            // the open title settled from the day's picker
            respostas.clear();
            respostas.answerYes();
            bool baixado = true;
            Modais::quandoAbrir<TSeletorBaixaCaixa>([&](TSeletorBaixaCaixa &s) {
                ASSERT_TRUE(s.Titulos().locate(QString::fromLatin1(f.banco ? "ID_PAGAMENTO" : "ID_RECEBIMENTO"), 70));
                baixado = s.Baixar();
                s.reject();
            });
            botao(f.banco ? "btnBaixarPagamento" : "btnBaixarRecebimento")->click();
            EXPECT_EQ(baixado, !outraFecha);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_%2 = 70 AND TP_SITUACAO = 'B'")
                                .arg(QLatin1String(f.banco ? "ORV_PAGAMENTOS" : "ORV_RECEBIMENTOS"),
                                     QLatin1String(f.banco ? "PAGAMENTO" : "RECEBIMENTO")))
                          .toInt(),
                      outraFecha ? 0 : 1);
            if (outraFecha) {
                ASSERT_FALSE(respostas.texts().isEmpty());
                EXPECT_EQ(respostas.texts().last(), QStringLiteral("O título não foi baixado: ") + fechado);
                EXPECT_EQ(daFolha(f, "TP_SITUACAO").toString(), QStringLiteral("F"));
                EXPECT_DOUBLE_EQ(saldoConta(f), 1000);
            }
            EXPECT_FALSE(orvanel->conexao().inTransaction());
        }
}

// The cash day's "Confirmar" while the database refuses the account's
// balance: nothing is written, the day stays in edit, and the user is told
// which record and why.
TEST_F(DiasConcorrencia, ARefusedConfirmationIsNeverSilent)
{
    for (const Folha &f : Folhas) {
        SCOPED_TRACE(f.nome);
        ASSERT_TRUE(db.connection().exec("DELETE FROM RECUSA"));
        abrir(f);
        janela->btnModificar->click();
        ASSERT_TRUE(dia(f).isEditing());
        dia(f).fieldByName("VL_SALDO_ANTERIOR").setValue(1010.0);
        ASSERT_TRUE(db.connection().exec("INSERT INTO RECUSA VALUES ('SALDO')"));
        respostas.clear();
        janela->btnConfirmar->click();
        ASSERT_FALSE(respostas.texts().isEmpty()) << "a refusal with no message";
        EXPECT_EQ(respostas.texts().last(),
                  QStringLiteral("Não foi gravado: o movimento do dia 10/03/2026 foi recusado pelo banco de dados."));
        EXPECT_TRUE(dia(f).isEditing());
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_SALDO_ANTERIOR").toDouble(), 1000);
        EXPECT_DOUBLE_EQ(saldoConta(f), 1000);
        EXPECT_FALSE(orvanel->conexao().inTransaction());
        ASSERT_TRUE(recomecarAposParada({&db.connection(), &orvanel->conexao()}));
    }
}

// Opening the window brings the latest sheet's totals up to date, and writes
// the sheet only when they changed: a sheet that already holds them keeps
// its stamp, so another user who read it (and is changing it) can still save
// it.  Once another user's receipt changed the day, the next opening writes
// the new totals.
TEST_F(DiasConcorrencia, OpeningTheWindowWritesTheSheetOnlyWhenItsTotalsChanged)
{
    for (const Folha &f : Folhas) {
        SCOPED_TRACE(f.nome);
        Relogio::DefinirParaTestes([] { return QDateTime(Dia1, QTime(18, 0)); });
        abrir(f);  // the sheet as made had no totals: they are written
        fechar();
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_RECEBIMENTOS").toDouble(), 0);
        const QVariant carimbo = daFolha(f, "DT_ATUALIZACAO");
        ASSERT_EQ(carimbo.toDateTime(), QDateTime(Dia1, QTime(18, 0)));

        // another user reads the sheet and starts changing it
        std::unique_ptr<Connection> outra = db.openAnother();
        ASSERT_TRUE(outra && outra->isOpen());
        DataSet deOutro(outra.get());
        deOutro.setSql(QStringLiteral("SELECT * FROM %1 WHERE DT_MOVIMENTO = :DIA").arg(QLatin1String(f.tabelaDia)));
        deOutro.setUpdateTable(QString::fromLatin1(f.tabelaDia));
        deOutro.setKeyFields(QStringLiteral("ID_MOVIMENTO"));
        deOutro.setParam(QStringLiteral("DIA"), Dia1);
        ASSERT_TRUE(deOutro.open());
        ASSERT_TRUE(deOutro.edit());
        deOutro.fieldByName(QStringLiteral("ID_USUARIO")).setAsInteger(9);

        Relogio::DefinirParaTestes([] { return QDateTime(Dia1, QTime(18, 5)); });
        abrir(f);  // nothing changed on the day
        fechar();
        EXPECT_EQ(daFolha(f, "DT_ATUALIZACAO"), carimbo);
        EXPECT_TRUE(deOutro.post());
        EXPECT_EQ(daFolha(f, "ID_USUARIO").toInt(), 9);

        outroRecebe(f);
        abrir(f);
        fechar();
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_RECEBIMENTOS").toDouble(), 100);
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_SALDO_ATUAL").toDouble(), 1100);
        EXPECT_EQ(daFolha(f, "DT_ATUALIZACAO").toDateTime(), QDateTime(Dia1, QTime(18, 5)));
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 77"));
    }
}

// The totals the opening brings up to date, refused by the database: the
// user is told, the sheet keeps what it held and is left out of edit, no
// transaction stays open; with the refusal gone the next opening writes them.
TEST_F(DiasConcorrencia, AnOpeningWhoseTotalsTheDatabaseRefusesWritesNothingAndSaysSo)
{
    for (const Folha &f : Folhas) {
        SCOPED_TRACE(f.nome);
        ASSERT_TRUE(db.connection().exec("INSERT INTO RECUSA VALUES ('FOLHA')"));
        respostas.clear();
        abrir(f);
        EXPECT_FALSE(respostas.texts().isEmpty()) << "a refusal with no message";
        EXPECT_FALSE(dia(f).isEditing());
        EXPECT_TRUE(daFolha(f, "VL_RECEBIMENTOS").isNull());
        EXPECT_TRUE(daFolha(f, "DT_ATUALIZACAO").isNull());
        EXPECT_FALSE(orvanel->conexao().inTransaction());
        fechar();
        ASSERT_TRUE(recomecarAposParada({&db.connection(), &orvanel->conexao()}));

        ASSERT_TRUE(db.connection().exec("DELETE FROM RECUSA"));
        abrir(f);
        fechar();
        EXPECT_DOUBLE_EQ(daFolha(f, "VL_RECEBIMENTOS").toDouble(), 0);
        EXPECT_FALSE(daFolha(f, "DT_ATUALIZACAO").isNull());
    }
}
