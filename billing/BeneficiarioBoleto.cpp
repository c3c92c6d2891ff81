/*
 * Builds a boleto's beneficiary from the account's holder and document, falling back to the firm's
 * name and CNPJ, and formats the document as a CPF or a CNPJ.
 */
#include "BeneficiarioBoleto.h"
#include "FuncoesGerais.h"

QString BeneficiarioBoleto::Identificacao() const
{
    if (documento.isEmpty()) return nome;
    return nome + QStringLiteral(" - ") + tipoDocumento + u' ' + documento;
}

QString DocumentoFormatado(const QString &documento, QString *tipo)
{
    const QString texto = documento.trimmed();
    if (texto.isEmpty()) {
        if (tipo) tipo->clear();
        return QString();
    }
    QString simbolos = texto;
    simbolos.remove(u'.').remove(u'-').remove(u'/').remove(u' ');
    // Once dots, dashes, slashes and spaces are removed, exactly 11 characters left unchanged by
    // SomenteNumeros make a CPF; any other text is formatted as a CNPJ.
    const bool cpf = simbolos.size() == 11 && SomenteNumeros(simbolos) == simbolos;
    if (tipo) *tipo = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    return cpf ? FormatarCPF(texto) : FormatarCNPJ(texto);
}

BeneficiarioBoleto Beneficiario(const QString &titularConta, const QString &documentoConta, const QString &nomeEmpresa,
                                const QString &cnpjEmpresa)
{
    BeneficiarioBoleto b;
    b.nome = titularConta.trimmed().isEmpty() ? nomeEmpresa.trimmed() : titularConta.trimmed();
    b.documento = DocumentoFormatado(documentoConta.trimmed().isEmpty() ? cnpjEmpresa : documentoConta, &b.tipoDocumento);
    return b;
}
