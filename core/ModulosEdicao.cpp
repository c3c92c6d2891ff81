#include "ModulosEdicao.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmSistema.h"
#include "dtmTembrin.h"
#include "dtmVistane.h"

ModulosEdicao CriarModulosEdicao(QObject *dono)
{
    return CriarModulosEdicao(dtmSistema->IBODatabase(), [] { return dtmSistema ? dtmSistema->IdUsuario : 0; }, dono);
}

ModulosEdicao CriarModulosEdicao(Connection &conexao, std::function<int()> idUsuario, QObject *dono)
{
    ModulosEdicao m;
    m.mirelda = new TdtmMirelda(conexao, idUsuario, dono);

    m.orvanel = new TdtmOrvanel(conexao, idUsuario, dono);
    m.orvanel->setObjectName(QStringLiteral("dtmOrvanel"));
    // the client-relations module was created first: its client and supplier
    // history follow the financial module's lists from now on
    m.mirelda->LigarFinanceiro(*m.orvanel);

    m.pelmora = new TdtmPelmora(conexao, *m.orvanel, idUsuario, dono);
    m.pelmora->DataModuleCreate();

    m.vistane = new TdtmVistane(conexao, *m.orvanel, idUsuario, dono);
    m.vistane->LigarVarejo(*m.pelmora);
    m.vistane->DataModuleCreate();

    m.tembrin = new TdtmTembrin(conexao, *m.orvanel, idUsuario, dono);
    m.tembrin->DataModuleCreate();
    return m;
}
