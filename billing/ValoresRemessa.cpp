#include "ValoresRemessa.h"
#include "FuncoesBoleto.h"
#include "FuncoesGerais.h"
#include "text/Cp1252.h"
#include <QRegularExpression>
#include <cmath>

void ValoresRemessa::DefinirConta(const QString &titular, const QString &cnpj, const QString &codAgencia,
                                  const QString &codAgenciaDv, const QString &codConta, const QString &codContaDv,
                                  const QString &codConvenio, const QString &codContrato, const QString &codVariacao)
{
    nomeBeneficiario = ValoresTitulo::Maiusculo(titular);
    tipoBeneficiario = QStringLiteral("2");
    cnpjBeneficiario = SomenteNumeros(cnpj);
    agencia = codAgencia.trimmed();
    agenciaDv = codAgenciaDv.trimmed();
    conta = codConta;
    contaDv = codContaDv;
    convenio = codConvenio;
    contrato = codContrato;
    variacao = codVariacao;
}

QString ValoresRemessa::DataArquivo6() const { return DataDDMMAA(dataArquivo); }
QString ValoresRemessa::DataArquivo8() const { return DataDDMMAAAA(dataArquivo); }
QString ValoresRemessa::HoraArquivo6() const { return horaArquivo.toString(QStringLiteral("HHmmss")); }

// ------------------------------------------------------------------ título

void ValoresTitulo::DefinirMensagens(const QString &texto)
{
    if (texto.isEmpty()) {
        mensagens.clear();
        return;
    }
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    mensagens = texto.split(quebra);
    // um texto que termina em quebra de linha não tem uma linha vazia a mais
    if (!mensagens.isEmpty() && mensagens.constLast().isEmpty()) mensagens.removeLast();
}

QString ValoresTitulo::DigitoDocumento() const
{
    try {
        return Modulo11(documento);
    } catch (const ErroConversao &) {
        return QString();   // documento com não dígitos: recusado antes, nas verificações
    }
}

QString ValoresTitulo::Vencimento6() const { return DataDDMMAA(vencimento); }
QString ValoresTitulo::Vencimento8() const { return DataDDMMAAAA(vencimento); }
QString ValoresTitulo::DataMulta6() const { return DataDDMMAA(vencimento.isNull() ? vencimento : vencimento.addDays(1)); }

QString ValoresTitulo::PercentualMulta() const
{
    const double centesimos = std::round(percentualMulta * 100.0);
    return QString::number(static_cast<long long>(centesimos));
}

QString ValoresTitulo::LimiteDesconto6() const
{
    return descontoFixo > Currency() ? Vencimento6() : QStringLiteral("000000");
}

QString ValoresTitulo::NumeroCliente() const { return QString::number(idCliente).rightJustified(10, u'0'); }
QString ValoresTitulo::Nome() const { return Maiusculo(nome); }
QString ValoresTitulo::DocumentoSacado() const { return SomenteNumeros(PessoaFisica() ? cpf : cnpj); }

QString ValoresTitulo::Endereco(int largura) const
{
    const QString numeroComplemento = (numero.trimmed() + u' ' + complemento.trimmed()).trimmed();
    const qsizetype cabe = numeroComplemento.isEmpty() ? largura : largura - 1 - numeroComplemento.size();
    const QString rua = cabe >= 1 ? endereco.trimmed().left(cabe).trimmed() : QString();
    QString texto;
    if (rua.isEmpty()) texto = numeroComplemento;
    else if (numeroComplemento.isEmpty()) texto = rua;
    else texto = rua + u' ' + numeroComplemento;
    return Maiusculo(texto);
}

QString ValoresTitulo::Bairro() const { return Maiusculo(bairro); }
QString ValoresTitulo::Cidade() const { return Maiusculo(cidade); }
QString ValoresTitulo::Estado() const { return Maiusculo(estado); }
QString ValoresTitulo::Cep() const { return SomenteNumeros(cep); }

QString ValoresTitulo::Centavos(Currency valor) { return QString::number(valor.cents()); }

QString ValoresTitulo::Maiusculo(const QString &texto)
{
    // o que não é letra latina vira letra latina antes de subir para maiúscula
    return transliterateForBankFile(RemoverAcentos(texto)).toUpper();
}
