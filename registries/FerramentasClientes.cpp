#include "FerramentasClientes.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

void emDesenvolvimento() { Dialogs::information(S("Opção em Desenvolvimento")); }

// Copies the named fields, each cut to the width of the destination.
void copiar(DataSet &origem, DataSet &destino, std::initializer_list<const char *> campos)
{
    for (const char *c : campos) {
        const QString nome = QLatin1String(c);
        const Field &de = origem.fieldByName(nome);
        Field &para = destino.fieldByName(nome);
        QVariant v = de.value();
        if (!v.isNull() && v.typeId() == QMetaType::QString && para.size() > 0)
            v = v.toString().left(para.size());
        para.setValue(v);
    }
}

} // namespace

void FerramentasClientes::RelacaoClientes() { emDesenvolvimento(); }
void FerramentasClientes::FichaCliente(Ficha) { emDesenvolvimento(); }
void FerramentasClientes::Etiquetas(bool, QWidget *) { emDesenvolvimento(); }

bool FerramentasClientes::ConverterParaPotencial()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive() || cli.isEmpty()) return false;
    BusyCursor ampulheta;
    TdtmMirelda &m = *dtmMirelda;
    DataSet &pot = m.tblPotenciais, &potCont = m.tblPotenciaisContatos, &potHist = m.tblPotenciaisHistorico;
    Connection &c = dtmOrvanel->conexao();
    const QVariant idCliente = cli.fieldByName(QStringLiteral("ID_CLIENTE")).value();

    // the client's contacts and history read from the table, not from
    // whatever the detail datasets hold
    DataSet contatos(&c), historico(&c);
    contatos.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES_CONTATOS WHERE ID_CLIENTE = :ID ORDER BY ID_CONTATO"));
    contatos.setParam(QStringLiteral("ID"), idCliente);
    historico.setSql(QStringLiteral("SELECT * FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = :ID ORDER BY ID_HISTORICO"));
    historico.setParam(QStringLiteral("ID"), idCliente);
    if (!contatos.open() || !historico.open()) return false;

    if (!c.beginTransaction()) return false;
    auto desfazer = [&] {
        for (DataSet *d : {&potHist, &potCont, &pot})
            if (d->isEditing()) d->cancel();
        c.rollback();
        for (DataSet *d : {&pot, &potCont, &potHist})
            if (d->isActive()) d->refresh();
        return false;
    };
    for (DataSet *d : {&pot, &potCont, &potHist})
        if (!d->isActive() && !d->open()) return desfazer();
    if (!pot.append()) return desfazer();
    copiar(cli, pot, {"TX_NOME", "TX_FANTASIA", "TX_ENDERECO", "TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_PAIS",
                      "TX_CEP", "TX_CONTATO", "TX_TELEFONE", "TX_CELULAR", "TX_FAX", "TX_EMAIL", "TX_WEBSITE",
                      "TX_CNPJ", "TX_IE", "TX_CPF", "TX_CI", "ID_ATIVIDADE", "ID_SEGMENTO"});
    pot.fieldByName(QStringLiteral("TP_POTENCIAL")).setValue(cli.fieldByName(QStringLiteral("TP_CLIENTE")).value());
    if (!pot.post()) return desfazer();
    const QVariant idPotencial = pot.fieldByName(QStringLiteral("ID_POTENCIAL")).value();

    for (contatos.first(); !contatos.eof(); contatos.next()) {
        if (!potCont.append()) return desfazer();
        potCont.fieldByName(QStringLiteral("ID_POTENCIAL")).setValue(idPotencial);
        copiar(contatos, potCont, {"TX_NOME", "TX_SETOR", "TX_COMERCIAL", "TX_CELULAR", "TX_EMAIL", "DT_NASCIMENTO",
                                   "TP_IMPRESSAO", "TP_PRINCIPAL"});
        if (!potCont.post()) return desfazer();
    }
    for (historico.first(); !historico.eof(); historico.next()) {
        if (!potHist.append()) return desfazer();
        potHist.fieldByName(QStringLiteral("ID_POTENCIAL")).setValue(idPotencial);
        copiar(historico, potHist, {"DT_HISTORICO", "HR_HISTORICO", "ID_ACAO", "ID_FUNCIONARIO", "TX_CONTATO",
                                    "ID_SITUACAO", "TL_OBSERVACOES"});
        if (!potHist.post()) return desfazer();
    }
    if (!cli.edit()) return desfazer();
    cli.fieldByName(QStringLiteral("TP_SITUACAO")).setValue(QStringLiteral("I"));
    if (!cli.post()) {
        cli.cancel();
        return desfazer();
    }
    if (!c.commit()) return desfazer();
    return true;
}

int FerramentasClientes::VerificarCodigosIbge()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive()) return 0;
    BusyCursor ampulheta;
    DataSet cidades(&dtmOrvanel->conexao());
    cidades.setSql(QStringLiteral("SELECT CD_IBGE FROM CRM_CIDADES WHERE TX_NOME COLLATE UNICODE_CI_AI = :NOME"));
    int dados = 0;
    cli.disableControls();
    for (cli.first(); !cli.eof(); cli.next()) {
        const QString cidade = cli.fieldByName(QStringLiteral("TX_CIDADE")).asString().trimmed();
        if (cidade.isEmpty()) continue;
        cidades.close();
        cidades.setParam(QStringLiteral("NOME"), cidade);
        if (!cidades.open() || cidades.recordCount() != 1) continue;
        if (!cli.edit()) break;
        cli.fieldByName(QStringLiteral("CD_CIDADE")).setValue(cidades.fieldByName(QStringLiteral("CD_IBGE")).value());
        if (!cli.post()) {
            cli.cancel();
            break;
        }
        ++dados;
    }
    cli.first();
    cli.enableControls();
    return dados;
}

void FerramentasClientes::ClientesSemCodigoIbge()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    cli.setFiltered(false);
    cli.disableControls();
    cli.close();
    cli.clearParams();
    cli.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE CD_CIDADE IS NULL"));
    cli.open();
    cli.enableControls();
}
