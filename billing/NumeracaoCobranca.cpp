#include "NumeracaoCobranca.h"
#include "ChavesCarimbos.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"

QString ProximoDocumento(TdtmOrvanel &modulo, ContaDocumento tipo, const QVariant &idPlanoConta, bool somenteAutomatica)
{
    const bool bancaria = tipo == ContaDocumento::Bancaria;
    const Chaves::ContadorConta contador{bancaria ? "ORV_CONTASBANCARIAS" : "ORV_CONTASCAIXA", "ID_PLANOCONTA",
                                         "CD_DOCUMENTO", somenteAutomatica ? "TP_DOCUMENTO" : nullptr, 5};
    bool ok = false;
    const QString documento =
        Chaves::ProximoNumeroConta(modulo.conexao(), contador, idPlanoConta, modulo.IdUsuarioCarimbo(), &ok);
    if (!ok) return {};

    // a conta aberta na tela mostra o número que agora guarda
    DataSet &contas = bancaria ? modulo.tblContasBancarias : modulo.tblContasCaixa;
    if (!documento.isEmpty() && contas.isActive() && contas.state() == DataSetState::Browse
        && contas.fieldByName(QStringLiteral("ID_PLANOCONTA")).value() == idPlanoConta)
        contas.refreshRecord();
    return documento;
}
