#pragma once
// The names of the remittance fields that the check of a value too long for its
// position reports, shared by the writers of every bank.
#include <QString>

namespace CamposRemessa {
inline const QString Agencia = QStringLiteral("Agência");
inline const QString Convenio = QStringLiteral("Convênio");
inline const QString Conta = QStringLiteral("Conta");
inline const QString DigitoConta = QStringLiteral("Dígito da conta");
inline const QString CnpjBeneficiario = QStringLiteral("CNPJ do beneficiário");
inline const QString Documento = QStringLiteral("Número do documento");
inline const QString Valor = QStringLiteral("Valor do título");
inline const QString Juros = QStringLiteral("Juros por dia");
inline const QString Desconto = QStringLiteral("Desconto");
inline const QString Multa = QStringLiteral("Valor da multa");
inline const QString PercMulta = QStringLiteral("Percentual de multa");
inline const QString DocSacado = QStringLiteral("CPF/CNPJ do sacado");
inline const QString Cep = QStringLiteral("CEP do sacado");
inline const QString Contrato = QStringLiteral("Contrato");
inline const QString Total = QStringLiteral("Total da remessa");
}
