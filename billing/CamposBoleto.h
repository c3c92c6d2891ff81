#pragma once
// Campos do boleto que dependem do banco: o código do banco como se imprime,
// a carteira, o nosso número impresso, o texto agência/código do cedente, o
// campo livre, o código de barras de 44 dígitos e a linha digitável, a partir
// do código de cobrança da conta bancária (CD_COBRANCA) e dos valores do título.
//
//   ContaBoleto conta{"341-109", "0293", "", "01328", "5", "", Currency()};
//   TituloBoleto titulo{"157", "157", QDate(2009, 10, 19), *Currency::fromString("29.80")};
//   const CamposBoleto c = CalcularCamposBoleto(conta, titulo);
//   if (!c.Erro.isEmpty()) ... // o título não tem boleto: a mensagem diz por quê
//
// Um código que começa por "001" e não está na tabela dá só "001-9"; qualquer
// outro código desconhecido deixa todos os campos vazios.  Um valor que não é
// só de dígitos, ou que não cabe (ou não tem) a largura que o banco pede, não
// gera boleto: os campos ficam vazios e Erro diz o título e o valor.
#include "money/Currency.h"
#include <QDate>
#include <QString>

// Os valores da conta bancária que entram no boleto.
struct ContaBoleto {
    QString CdCobranca;   // CD_COBRANCA
    QString Agencia;      // CD_AGENCIA
    QString AgenciaDv;    // CD_AGENCIA_DV
    QString Conta;        // CD_CONTA
    QString ContaDv;      // CD_CONTA_DV
    QString Convenio;     // CD_CONVENIO
    Currency Taxa;        // VL_COBRANCA, somada ao valor do código de barras
};

// Os valores do título.
struct TituloBoleto {
    QString Identificacao; // como as mensagens nomeiam o título (o número do documento)
    QString NossoNumero;   // CD_CREDITO
    QDate Vencimento;      // DT_VENCIMENTO
    Currency Valor;        // VL_DOCUMENTO
};

struct CamposBoleto {
    QString Banco;          // CD_BANCO ("341-7")
    QString Carteira;       // TX_CARTEIRA
    QString NossoNumero;    // TX_NOSSO_NUMERO
    QString AgenciaCodigo;  // TX_AGENCIA_CODIGO
    QString CampoLivre;     // as 25 posições do banco
    QString CodigoBarras;   // TX_CODIGO_BARRAS, 44 dígitos
    QString LinhaDigitavel; // TX_REPRESENTACAO
    QString Erro;           // vazio quando o boleto pôde ser montado (ou não há o que montar)
};

CamposBoleto CalcularCamposBoleto(const ContaBoleto &conta, const TituloBoleto &titulo);
