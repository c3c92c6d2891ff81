#pragma once
// The beneficiary ("Cedente") that a boleto names in every part the payer or
// the bank keeps: the bank account's holder with its CNPJ or CPF, as the bank
// registered it; where the account leaves the holder or the document blank,
// the firm's (SIS_EMPRESA) name or CNPJ stands in.  Every layout and every
// sender of boletos takes the beneficiary from here.
#include <QString>

struct BeneficiarioBoleto {
    QString nome;
    QString documento;      // formatted: 12.345.678/0001-90 or 123.456.789-09
    QString tipoDocumento;  // "CNPJ" or "CPF" (empty without a document)
    // "NOME - CNPJ 12.345.678/0001-90" (the name alone without a document)
    QString Identificacao() const;
};

BeneficiarioBoleto Beneficiario(const QString &titularConta, const QString &documentoConta, const QString &nomeEmpresa,
                                const QString &cnpjEmpresa);

// A CNPJ or CPF formatted by its length (11 digits: a CPF).
QString DocumentoFormatado(const QString &documento, QString *tipo = nullptr);
