#pragma once
// Os valores que os escritores de remessa gravam: os da execução (conta
// bancária, data do arquivo, número da remessa), fixados uma vez antes do
// header, e os de cada título, formados de novo para cada título a partir das
// colunas da seleção.  Nada aqui lê o banco: a janela de remessa preenche as
// estruturas, e testes e medições as preenchem à mão.
#include "money/Currency.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

struct ValoresRemessa {
    QString codigo;        // CD_COBRANCA da conta
    QString tpRemessa;     // TP_REMESSA da conta ("240"/"400" no Banco do Brasil)

    // já formados (DefinirConta faz isso a partir das colunas da conta)
    QString nomeBeneficiario;               // TX_TITULAR sem acentos, maiúsculo
    QString tipoBeneficiario = QStringLiteral("2");   // sempre CNPJ
    QString cnpjBeneficiario;               // só os dígitos de TX_CNPJ
    QString agencia, agenciaDv;             // aparados
    QString conta, contaDv;                 // como guardados
    QString convenio, contrato, variacao;   // como guardados
    QDate dataArquivo;                      // data do servidor
    QTime horaArquivo;                      // relógio da estação
    int numeroRemessa = 0;                  // NR_REMESSA depois do incremento

    void DefinirConta(const QString &titular, const QString &cnpj, const QString &codAgencia,
                      const QString &codAgenciaDv, const QString &codConta, const QString &codContaDv,
                      const QString &codConvenio, const QString &codContrato, const QString &codVariacao);

    QString TipoBeneficiario2() const { return QStringLiteral("0") + tipoBeneficiario; }   // "02"
    QString DataArquivo6() const;
    QString DataArquivo8() const;
    QString HoraArquivo6() const;
    QString NumeroRemessa() const { return QString::number(numeroRemessa); }
    QString VariacaoAparada() const { return variacao.trimmed(); }
};

struct ValoresTitulo {
    int idRecebimento = 0;
    QString documento;           // CD_CREDITO como guardado
    QDate vencimento;
    Currency valor;              // VL_DOCUMENTO
    Currency juros;              // VL_BOLETO_JUROS (por dia)
    Currency multa;              // VL_BOLETO_MULTA
    Currency descontoFixo;       // VL_BOLETO_DESCONTO_FIXO
    double percentualMulta = 0;  // PR_BOLETO_MULTA
    int idCliente = 0;
    QString nome;                // TX_NOME como guardado
    QString tipoCliente;         // TP_CLIENTE: "F" pessoa física
    QString cpf, cnpj;
    QString endereco, numero, complemento;   // endereço de cobrança
    QString bairro, cidade, estado, cep;
    QStringList mensagens;       // linhas de TL_MENSAGENS

    // Linhas do memorando de mensagens, sem quebra automática.
    void DefinirMensagens(const QString &texto);

    // ---- formados ----
    QString DigitoDocumento() const;          // Modulo11 do documento
    QString Vencimento6() const;
    QString Vencimento8() const;
    QString DataMulta6() const;               // vencimento + 1 dia
    QString Valor() const { return Centavos(valor); }
    QString Juros() const { return Centavos(juros); }
    QString Multa() const { return Centavos(multa); }
    QString DescontoFixo() const { return Centavos(descontoFixo); }
    QString PercentualMulta() const;          // por cento com duas decimais implícitas
    QString LimiteDesconto6() const;          // vencimento quando há desconto fixo, senão "000000"
    QString NumeroCliente() const;            // ID_CLIENTE em 10 dígitos
    QString Nome() const;                     // sem acentos, maiúsculo
    bool PessoaFisica() const { return tipoCliente == QLatin1String("F"); }
    QString TipoSacado2() const { return PessoaFisica() ? QStringLiteral("01") : QStringLiteral("02"); }
    QString TipoSacado1() const { return PessoaFisica() ? QStringLiteral("1") : QStringLiteral("2"); }
    QString DocumentoSacado() const;          // dígitos do CPF ou do CNPJ
    // Endereço de cobrança para um campo de `largura` posições: a rua é
    // encurtada para que rua, branco, número e complemento caibam; número e
    // complemento nunca são encurtados.
    QString Endereco(int largura) const;
    QString Bairro() const;
    QString Cidade() const;
    QString Estado() const;
    QString Cep() const;                      // só os dígitos
    QString CepPrefixo() const { return Cep().left(5); }
    QString CepSufixo() const { return Cep().mid(5, 3); }
    // Linha k (a partir de 0) das mensagens; vazia depois do fim.
    QString Mensagem(int k) const { return k < mensagens.size() ? mensagens.at(k) : QString(); }

    // Valor em centavos, como dígitos (arredondado ao centavo; negativo leva "-").
    static QString Centavos(Currency valor);
    // Sem acentos e em maiúsculas.
    static QString Maiusculo(const QString &texto);
};
