#pragma once
// The financial data module over a started system, with a small chart of
// accounts (two clients, two suppliers, a revenue account, a bank account
// that numbers its boletos from 00041 with the form "BOLETO", a cash
// account), a cost centre and the forms, types and terms the windows of
// titles choose from; helpers to write titles straight to the database.
#include "core/FormasBase.h"

#include "Relogio.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

class TitulosTeste : public FormasBaseTeste {
protected:
    void prepararBanco() override
    {
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 10), QTime(9, 0)); });
        Connection &c = db.connection();
        const char *const linhas[] = {
            "INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_MULTA, PR_JUROS, PR_DESCONTO_DIA, PR_DESCONTO_FIXO) "
            "VALUES (1, 0, 0, 0, 0)",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (10, 'CLIENTE A', 'A', 'A', 'D', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (11, 'CLIENTE B', 'A', 'A', 'D', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (20, 'FORNECEDOR X', 'A', 'P', 'C', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (21, 'FORNECEDOR Y', 'A', 'P', 'C', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (30, 'VENDAS', 'A', 'R', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (50, 'BANCO X', 'A', 'A', 'S', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (51, 'CAIXA LOJA', 'A', 'A', 'S', 'A')",
            "INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'LOJA', 'A')",
            "INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (2, 'FABRICA', 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (1, 'BOLETO', 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (2, 'CARTAO', 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (3, 'DINHEIRO', 'A')",
            "INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (7, 'TED', 'A')",
            "INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (8, 'CHEQUE', 'A')",
            "INSERT INTO ORV_TIPOSPAGAMENTO (ID_TIPOPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (4, 'FORNECEDORES', 'A')",
            "INSERT INTO ORV_TIPOSRECEBIMENTO (ID_TIPORECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (5, 'BALCAO', 'A')",
            "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, ID_FORMARECEBIMENTO, "
            "TP_DOCUMENTO, CD_DOCUMENTO, VL_COBRANCA, VL_SALDO_DISPONIVEL, TP_SITUACAO) "
            "VALUES (1, 'BANCO X', 50, 1, 'A', '00041', 1.5, 1000, 'A')",
            "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO, TP_SITUACAO) "
            "VALUES (1, 'CAIXA LOJA', 51, 300, 'A')",
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, DT_NASCIMENTO) "
            "VALUES (900, 'CLIENTE A LTDA', 10, '1980-03-15')",
        };
        for (const char *sql : linhas) ASSERT_TRUE(c.exec(QString::fromUtf8(sql))) << sql;
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        if (HasFatalFailure()) return;
        sistema->IdUsuario = 7;
        orvanel = std::make_unique<TdtmOrvanel>();
        respostas.setDefaultAnswer(DialogAnswer::yes());
    }
    void TearDown() override
    {
        if (janela) {
            janela->close();
            delete janela.data();
        }
        liberar();
        orvanel.reset();
        Relogio::DefinirParaTestes({});
        FormasBaseTeste::TearDown();
    }

    template <class T> T *abrir()
    {
        auto *j = new T;
        janela = j;
        j->show();
        return j;
    }
    void fechar()
    {
        if (!janela) return;
        janela->close();
        delete janela.data();
        liberar();
    }

    // A payable written straight to the database.
    void pagamento(int id, const char *documento, double valor, const QDate &vencimento, int fornecedor = 20,
                   const char *conferido = "N", const QVariant &pago = {}, const char *tipo = "R",
                   const QDate &lancamento = QDate(2024, 5, 1), const char *liberado = "N")
    {
        ASSERT_TRUE(principal().exec(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
            "CD_CREDITO, DT_LANCAMENTO, DT_VENCIMENTO, VL_DOCUMENTO, VL_PAGAMENTO, DT_PAGAMENTO, TP_CONFERIDO, "
            "TP_APROVADO, TP_LIBERADO) VALUES (?, ?, ?, 'ORV', ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)",
            {id, tipo, pago.isValid() ? "B" : "A", fornecedor, documento, lancamento, vencimento, valor, pago,
             pago.isValid() ? QVariant(vencimento) : QVariant(), conferido, liberado}));
    }
    // A receivable written straight to the database.
    void recebimento(int id, const char *documento, double valor, const QDate &vencimento, int cliente = 10,
                     const QVariant &recebido = {}, const char *situacao = "A", const char *tipo = "R",
                     const char *lancamento = "ORV")
    {
        ASSERT_TRUE(principal().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_DEBITO, "
            "CD_CREDITO, CD_DEBITO, DT_LANCAMENTO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, "
            "TP_CONFERIDO) VALUES (?, ?, ?, ?, ?, ?, ?, '2024-05-01', ?, ?, ?, ?, 'N')",
            {id, tipo, situacao, lancamento, cliente, documento, documento, vencimento, valor, recebido,
             recebido.isValid() ? QVariant(vencimento) : QVariant()}));
    }
    QVariant valor(const QString &sql, const QVariantList &v = {}) { return principal().scalar(sql, v); }

    std::unique_ptr<TdtmOrvanel> orvanel;
    QPointer<QDialog> janela;
};
