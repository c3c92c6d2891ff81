#pragma once
// The supplier registry over the same started system as the client registry
// tests (configuration with the suppliers' chart root "2.1.01", the
// postal-code service of the test's own), with helpers to drive the window.
#include "ClientesTeste.h"
#include "registries/cadFornecedores.h"

class FornecedoresTeste : public ClientesTeste {
protected:
    void TearDown() override
    {
        fecharFornecedores();
        ClientesTeste::TearDown();
    }

    TcadFornecedores &abrirFornecedores()
    {
        forn = new TcadFornecedores(nullptr);
        forn->show();
        QCoreApplication::processEvents();
        return *forn;
    }
    void fecharFornecedores()
    {
        if (!forn) return;
        DataSet *ds = forn->dtsDB();
        if (ds && ds->isEditing()) ds->cancel();
        forn->close();
        delete forn.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DataSet &fornecedores() { return modulos.orvanel->tblFornecedores; }
    QVariant campoF(const char *nome) { return fornecedores().fieldByName(QLatin1String(nome)).value(); }
    void definirF(const char *nome, const QVariant &v) { fornecedores().fieldByName(QLatin1String(nome)).setValue(v); }

    // A supplier written straight to the table (key `id`).
    void inserir(int id, const QString &nome, const QString &situacao = QStringLiteral("A"),
                 const QVariant &cpf = {}, const QVariant &cnpj = {}, const QVariant &descricao = {})
    {
        exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, CD_FORNECEDOR, TP_SITUACAO, TX_CPF, TX_CNPJ, "
             "TL_DESCRICAO) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {id, nome, QString::number(id), situacao, cpf, cnpj, descricao});
    }
    // A supplier posted through the window.
    int cadastrarF(const QString &nome)
    {
        forn->navPrincipal->click(NavButton::Insert);
        definirF("TX_NOME", nome);
        EXPECT_TRUE(forn->navPrincipal->click(NavButton::Post));
        respostas.clear();
        return campoF("ID_FORNECEDOR").toInt();
    }
    // Names of the rows the supplier list shows, in order.
    QStringList nomes()
    {
        QStringList r;
        DataSet &ds = fornecedores();
        for (ds.first(); !ds.eof(); ds.next()) r << ds.fieldByName(QStringLiteral("TX_NOME")).asString();
        return r;
    }

    QPointer<TcadFornecedores> forn;
};
