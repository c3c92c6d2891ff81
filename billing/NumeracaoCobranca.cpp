#include "NumeracaoCobranca.h"
#include "ChavesCarimbos.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"

QString ProximoDocumento(TdtmOrvanel &modulo, ContaDocumento tipo, const QVariant &idPlanoConta, bool somenteAutomatica)
{
    const bool bancaria = tipo == ContaDocumento::Bancaria;
    const QString tabela = bancaria ? QStringLiteral("ORV_CONTASBANCARIAS") : QStringLiteral("ORV_CONTASCAIXA");
    static const QString numero = QStringLiteral(
        "CAST(CAST(IIF(TRIM(COALESCE(CD_DOCUMENTO, '')) SIMILAR TO '[0-9]+', TRIM(CD_DOCUMENTO), '0') AS BIGINT) + 1 "
        "AS VARCHAR(10))");
    const QString sql =
        QStringLiteral("UPDATE %1 SET CD_DOCUMENTO = LPAD(%2, MAXVALUE(5, CHAR_LENGTH(%2)), '0'), "
                       "ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_PLANOCONTA = ?%3 ROWS 1 RETURNING CD_DOCUMENTO")
            .arg(tabela, numero, somenteAutomatica ? QStringLiteral(" AND TP_DOCUMENTO = 'A'") : QString());
    QString documento;
    const bool ok = Chaves::RepetirNoLado(modulo.conexao(), [&](Connection &lado) -> std::optional<DbError> {
        const Chaves::ExecucaoLado r =
            Chaves::ExecutarNoLado(lado, sql, {modulo.IdUsuarioCarimbo(), Relogio::Agora(), idPlanoConta});
        if (!r.ok) return r.erro;
        documento = r.temLinha ? r.valor.toString() : QString();
        return std::nullopt;
    });
    if (!ok) return {};

    // a conta aberta na tela mostra o número que agora guarda
    DataSet &contas = bancaria ? modulo.tblContasBancarias : modulo.tblContasCaixa;
    if (!documento.isEmpty() && contas.isActive() && contas.state() == DataSetState::Browse
        && contas.fieldByName(QStringLiteral("ID_PLANOCONTA")).value() == idPlanoConta)
        contas.refreshRecord();
    return documento;
}
