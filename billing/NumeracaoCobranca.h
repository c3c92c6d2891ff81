#pragma once
// O contador de documentos (CD_DOCUMENTO) de uma conta bancária ou de caixa,
// tirado como as chaves: um só comando, numa transação própria, confirmada na
// hora, para que dois computadores nunca recebam o mesmo número de boleto.
//
//   const QString doc = ProximoDocumento(modulo, ContaDocumento::Bancaria, idPlanoConta);
//   if (doc.isEmpty()) ... // nenhuma conta com esse ID_PLANOCONTA, ou o banco recusou
//
// O número guardado que não é número conta como zero; o novo é escrito com
// cinco dígitos ("00000").
#include <QString>
#include <QVariant>

class TdtmOrvanel;

enum class ContaDocumento { Bancaria, Caixa };

// `somenteAutomatica`: só numera a conta cujo TP_DOCUMENTO é "A".
QString ProximoDocumento(TdtmOrvanel &modulo, ContaDocumento tipo, const QVariant &idPlanoConta,
                         bool somenteAutomatica = false);
