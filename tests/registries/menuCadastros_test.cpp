// The main window's registry items open the real registry windows.
#include "core/PrincipalTeste.h"
#include "frmOrvanel.h"
#include <QAction>

namespace {

class MenuCadastros : public PrincipalTeste {};

TEST_F(MenuCadastros, CadaItemAbreASuaJanela)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel principal;
    const std::pair<const char *, const char *> casos[] = {
        {"mnuPlanoContas", "TcadPlanoContas"},         {"mnuCentrosCusto", "TcadCentrosCusto"},
        {"mnuFormasRecebimento", "TcadFormasRecebimento"}, {"mnuPrazosRecebimento", "TcadPrazosRecebimento"},
        {"mnuTiposRecebimento", "TcadTiposRecebimento"}, {"mnuFormasPagamento", "TcadFormasPagamento"},
        {"mnuPrazosPagamento", "TcadPrazosPagamento"},   {"mnuTiposPagamento", "TcadTiposPagamento"},
        {"mnuIndices", "TcadIndices"},                   {"mnuFinanciamentos", "TcadFinanciamentos"},
        {"mnuAlineas", "TcadAlineas"},                   {"mnuTiposDocumentos", "TcadTiposDocumentos"},
        {"mnuMensagens", "TcadMensagens"},
    };
    for (const auto &[item, classe] : casos) {
        QString aberta;
        naProximaModal([&aberta](QWidget *w) {
            aberta = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        respostas.clear();
        principal.Item(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(aberta, QString::fromLatin1(classe)) << item;
        EXPECT_TRUE(respostas.texts().isEmpty()) << item << ": " << respostas.texts().join('|').toStdString();
    }
    EXPECT_EQ(orvanel->tblPlanoContas.sql(),
              "SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO, TX_TITULO");
}

}
