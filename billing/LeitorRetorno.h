#pragma once
// Leitura dos arquivos de retorno de cobrança (CNAB 400 e CNAB 240).
//
// O leitor não conhece janela nem banco de dados: recebe os bytes do arquivo,
// o código de layout da conta (CD_COBRANCA), o tipo de numeração da conta
// (TP_NUMERACAO) e as opções de leitura, e devolve as linhas de tblRetorno
// como valores, ou o primeiro erro com o número da linha do arquivo.
//
// Os arquivos dos bancos são lidos em Windows-1252.  O tamanho da primeira
// linha decide o formato (240 ou 400 caracteres).  Há programas que gravam o
// arquivo sem os brancos do fim das linhas: uma primeira linha mais curta que
// o registro é aceita quando é um header reconhecível (CNAB 400 começando por
// "02RETORNO", CNAB 240 com lote "0000" e tipo "0"), e as linhas curtas são
// completadas com brancos.  Brancos depois do fim do registro são
// descartados; uma linha mais longa que o registro com outros caracteres é um
// erro.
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

struct ResultadoRetorno {
    int formato = 0;                    // 240 ou 400
    int registros = 0;                  // registros de detalhe lidos
    QList<LinhaRetorno> linhas;         // os registros que as opções mantêm
    std::optional<ErroRetorno> erro;    // com erro, linhas fica vazia
    // Agência, conta e convênio (código da empresa) que o header do arquivo
    // traz, como estão no arquivo; vazios quando o header do layout não os traz.
    QString agencia;
    QString conta;
    QString convenio;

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
    // do header não são os da conta bancária escolhida (comparados como
    // números).  Vazia quando conferem, ou quando o arquivo ou a conta não os
    // informam.
    static QString OutraConta(const ResultadoRetorno& arquivo, const QString& agencia, const QString& conta,
                              const QString& convenio = {});

    // Layouts cujo detalhe o leitor conhece, para o formato 240 ou 400.
    static bool LayoutLido(const QString& layout, int formato);
};
