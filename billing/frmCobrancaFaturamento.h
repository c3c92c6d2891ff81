#pragma once
// Faturamento mensal: um recebimento por cliente ativo de cobrança mensal
// (TP_COBRANCA "S") com mensalidade acima de zero, para a referência digitada
// ("mm/aaaa"), e uma linha por título no memo.
//
// - Cada cliente numera o título pelo contador da sua própria conta de crédito
//   (bancária ou de caixa), tirado como as chaves; a tarifa do boleto é a da
//   sua conta bancária.
// - Um cliente já faturado numa referência (ORV_FATURAMENTOS), enquanto o
//   título dessa referência existir, não é faturado de novo nela: o memo o
//   lista com o motivo.  Apagado o título, o cliente é faturado outra vez.
// - Uma execução que não gera título nenhum o diz no memo.
// - O dia de vencimento além do fim do mês cai no último dia do mês.
// - A referência e os dias de vencimento são conferidos antes do primeiro
//   título: um valor inválido recusa a execução inteira, sem gravar nada.
#include "mstMaster.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmCobrancaFaturamento : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaFaturamento(QWidget *parent = nullptr);

    QLineEdit *edtReferencia;
    QPushButton *Button1;        // "Gerar Faturamento"
    QPlainTextEdit *memSaida;

    // "Gerar Faturamento".  False quando a execução foi recusada ou parou
    // numa gravação recusada pelo banco (e então nada dela fica gravado).
    bool Button1Click();

    // O vencimento do dia `dia` na referência (mês e ano); o dia além do fim
    // do mês cai no último dia.  Data inválida para dia fora de 1..31.
    static QDate Vencimento(int dia, int mes, int ano);
    // "DEZEMBRO/2024".
    static QString DescricaoMes(const QDate &data);
};
