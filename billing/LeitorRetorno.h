#pragma once
// Leitura dos arquivos de retorno de cobrança (CNAB 400 e CNAB 240).
//
// O leitor não conhece janela nem banco de dados: recebe os bytes do arquivo,
// o código de layout da conta (CD_COBRANCA), o tipo de numeração da conta
// (TP_NUMERACAO) e as opções de leitura, e devolve as linhas de tblRetorno
// como valores, ou o primeiro erro com o número da linha do arquivo.
//
// Os arquivos dos bancos são lidos em Windows-1252.  O tamanho da primeira
// linha decide o formato (240 ou 400 caracteres).  Brancos depois do fim do
// registro são descartados; uma linha mais longa que o registro com outros
// caracteres é um erro.
//
// O arquivo é conferido inteiro antes de qualquer linha valer: um registro
// partido por um CR ou LF perdido, cortado ou que falta recusa o arquivo,
// com o número da linha.
//   CNAB 400: todo registro tem 400 caracteres e o seu número sequencial
//   (colunas 395-400) é o número da linha; o último registro é o trailer
//   ("9").  No Itaú o trailer traz ainda a quantidade de detalhes (213-220)
//   e a soma dos seus valores (221-234).
//   CNAB 240: header de arquivo, lotes (header "1", registros "3" com o
//   número sequencial 9-13 contado desde 1 no lote, trailer "5" com a
//   quantidade de registros do lote em 18-23) e trailer de arquivo "9"
//   (quantidade de lotes 18-23 e de registros 24-29).  Há bancos que gravam
//   as linhas sem os brancos do fim: quando nenhuma linha do arquivo tem os
//   240 caracteres, uma linha mais curta vale se chega à última coluna que o
//   leitor usa do seu registro.
//
// Os dois formatos passam pelas mesmas provas: o header é de um retorno de
// cobrança (CNAB 400: "02RETORNO01COBRANCA"; CNAB 240: registro "0" com o
// código "2" na coluna 143) e o banco do arquivo (CNAB 400: colunas 77-79,
// "275" lido como "356"; CNAB 240: colunas 1-3) é o do código de layout.
//
// As posições de cada layout ficam numa tabela só (LeitorRetorno.cpp).
#include "money/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Uma linha de tblRetorno.
struct LinhaRetorno {
    int idRetorno = 0;
    int idRecebimento = 0;
    QString cdBoleto;
    QString cdDocumento;
    QDate dtVencimento;
    Currency vlDocumento;
    int idContaDebito = 0;
    QString txCliente;
    QDate dtCredito;
    QDate dtRecebimento;
    Currency vlRecebimento;
    Currency vlDesconto;
    Currency vlMulta;
    Currency vlJuros;
    Currency vlTarifa;
    // O banco creditou o pago menos a tarifa (Itaú): vlRecebimento já é o que
    // o pagador pagou (o crédito mais a tarifa).  A tarifa é do banco: fica na
    // linha, e a taxa do título não muda.
    bool tarifaDescontada = false;
    Currency vlDiferenca;
    QString tpSituacao;
    QString tpOcorrencia;
    QString txOcorrencia;
    QDate dtOcorrencia;
    QString txObservacao;
    QString cdRegistro;
    int linhaArquivo = 0;   // linha do arquivo onde o registro começa (1 = primeira)
    bool baixou = false;    // o processamento baixou o título com esta linha
};

struct OpcoesRetorno {
    bool registrados = false;   // "Ler Títulos Registrados": ocorrência "02"
    bool rejeitados = false;    // "Ler Títulos Rejeitados": ocorrência "03" ou "24"
    bool baixados = true;       // "Ler Títulos Baixados": valor pago acima de 0
};

struct ErroRetorno {
    int linha = 0;              // 0 quando o erro não é de uma linha
    QString mensagem;
};

// O beneficiário que um registro do arquivo traz: agência, conta e convênio
// (código da empresa ou do beneficiário), como estão no arquivo; vazios
// quando o registro do layout não os traz.
struct BeneficiarioArquivo {
    int linha = 0;   // 1: o header
    QString agencia;
    QString conta;
    QString convenio;
};

struct ResultadoRetorno {
    int formato = 0;                    // 240 ou 400
    int registros = 0;                  // registros de detalhe lidos
    QList<LinhaRetorno> linhas;         // os registros que as opções mantêm
    std::optional<ErroRetorno> erro;    // com erro, linhas fica vazia
    // O beneficiário do header (linha 1) e, dos detalhes que trazem o seu,
    // cada beneficiário diferente com a primeira linha em que aparece.
    QList<BeneficiarioArquivo> beneficiarios;

    bool ok() const { return !erro.has_value(); }
};

class LeitorRetorno {
public:
    // Mensagens do leitor.
    static const QString MsgTamanho;         // "Tamanho de registro diferente de 240 ou 400 bytes."
    static const QString MsgNaoRetorno;      // "Este arquivo não é um retorno de cobrança."
    static const QString MsgOutroBanco;      // "Este retorno de cobrança não é do BANCO selecionado."

    // Progresso da leitura de um arquivo, de 0 a 1, chamado entre as linhas.
    std::function<void(double)> progresso;

    // Lê um arquivo inteiro.  idRetorno das linhas começa em primeiroId.
    ResultadoRetorno ler(const QByteArray& bytes, const QString& layout, const QString& tpNumeracao,
                         const OpcoesRetorno& opcoes, int primeiroId = 1) const;

    // Texto da ocorrência do código para o layout ("02 - Confirmação de
    // entrada"), ou o próprio código quando o layout não tem texto para ele.
    static QString TextoOcorrencia(const QString& layout, int formato, const QString& codigo);

    // A recusa de um arquivo de outra conta: a agência, a conta ou o convênio
    // do header ou de um detalhe não são os da conta bancária escolhida
    // (comparados como números).  Vazia quando conferem, ou quando o arquivo
    // ou a conta não os informam.
    static QString OutraConta(const ResultadoRetorno& arquivo, const QString& agencia, const QString& conta,
                              const QString& convenio = {});

    // O arquivo mostrou ser da conta: além da agência, a conta ou o convênio
    // do arquivo foram comparados com os da conta bancária (e conferem, quando
    // OutraConta é vazia).  false quando o layout não traz o beneficiário em
    // posições conhecidas, ou a conta bancária não tem o campo que o arquivo
    // traz: então só o usuário pode dizer que o arquivo é da conta.
    static bool ContaConferida(const ResultadoRetorno& arquivo, const QString& agencia, const QString& conta,
                               const QString& convenio = {});

    // Layouts cujo detalhe o leitor conhece, para o formato 240 ou 400.
    static bool LayoutLido(const QString& layout, int formato);
};
