#pragma once
// Start-up of the data modules that follow the system data module: the
// client-relations module, the financial module, the retail module, the
// work-orders module and the subscription module, in that order.  Each module
// is linked to those it reads, and each creation handler runs (seed rows and
// data fixes, at every start, before the login).
#include <QObject>
#include <functional>

class Connection;
class TdtmMirelda;
class TdtmOrvanel;
class TdtmPelmora;
class TdtmVistane;
class TdtmTembrin;

struct ModulosEdicao {
    TdtmMirelda *mirelda = nullptr;
    TdtmOrvanel *orvanel = nullptr;
    TdtmPelmora *pelmora = nullptr;
    TdtmVistane *vistane = nullptr;
    TdtmTembrin *tembrin = nullptr;
};

// On the system data module's connection and current user; the modules are
// owned by `dono` and become the global instances.
ModulosEdicao CriarModulosEdicao(QObject *dono);
// On any connection; `idUsuario` gives the user of the record stamps.
ModulosEdicao CriarModulosEdicao(Connection &conexao, std::function<int()> idUsuario, QObject *dono);
