#pragma once
// O boleto que vai por e-mail: os campos do banco pelo modelo de banco do
// código de cobrança da conta (LayoutsCobranca::ModeloBoletoEmail) e o PDF
// com o logotipo do banco.
//
// - Os códigos cujos campos a impressão já calcula (CalcularCamposBoleto)
//   usam esses mesmos campos.
// - Banestes (021-01, 021-03): o campo livre é a chave de 25 posições:
//   nosso número (8) + conta com o seu dígito (11) + tipo de cobrança (o
//   dígito da carteira do código quando é de 2 a 7 -- 2 sem registro,
//   3 caucionada, 4 a 7 com registro --, senão 2) + "021" + dois dígitos da chave (o primeiro pelo módulo 10, o
//   segundo pelo módulo 11 com pesos 2 a 7; resto 1 soma um ao primeiro e
//   refaz o segundo).  O nosso número impresso leva dois dígitos pelo
//   módulo 11 (o segundo sobre o número e o primeiro dígito).
// - Mercantil (389-03): agência (4) + nosso número (10) e seu dígito (módulo
//   11 com pesos 2 a 9 sobre agência e número; restos 0 e 1 dão 0) +
//   contrato (9) + "2" (sem desconto).
//
//   const BoletoEmail b = ComporBoletoEmail(conta, titulo);
//   if (!b.campos.Erro.isEmpty()) ... // o título não tem boleto
//   QByteArray pdf = PdfBoleto(b, &erro);
#include "CamposBoleto.h"
#include "LayoutsCobranca.h"
#include <QByteArray>
#include <QDate>
#include <QStringList>

struct ContaBoletoEmail {
    ContaBoleto conta;          // código de cobrança, agência, conta, convênio, tarifa
    QString Banco;              // CD_BANCO
    QString Contrato;           // CD_CONTRATO: código do beneficiário
    QString Descricao;          // TX_DESCRICAO da conta
    QString Beneficiario;       // nome (SIS_EMPRESA.TX_NOME)
    QString Cnpj;               // TX_CNPJ da conta
    QByteArray Logo;            // BL_LOGO da conta, ou o arquivo da pasta de logotipos
};

struct TituloBoletoEmail {
    TituloBoleto titulo;        // identificação, nosso número, vencimento, valor
    QString Documento;          // CD_CREDITO
    QDate Emissao;
    QString Pagador, DocumentoPagador, Endereco, Numero, Bairro, Cidade, Estado, Cep;
    Currency JurosDia, DescontoFixo;
    double MultaPercentual = 0;
    QStringList Mensagens, Instrucoes;
};

struct BoletoEmail {
    ContaBoletoEmail conta;
    TituloBoletoEmail titulo;
    ModeloEmail modelo = ModeloEmail::Nenhum;
    CamposBoleto campos;
};

// Os campos do banco do título, pelo modelo do código da conta.  Sem modelo,
// ou com um valor que o banco não aceita, campos.Erro diz por quê.
BoletoEmail ComporBoletoEmail(const ContaBoletoEmail &conta, const TituloBoletoEmail &titulo);

// Os dois dígitos da chave de 23 posições do Banestes.
QString DigitosChaveBanestes(const QString &chave23);

// O PDF do boleto (recibo do pagador e ficha de compensação, com o logotipo
// do banco e o código de barras).  Vazio quando não pôde ser escrito.
QByteArray PdfBoleto(const BoletoEmail &boleto, QString *erro = nullptr);
